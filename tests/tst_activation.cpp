// The focus events a window of ours still needs reach it, though those that
// would only tell screen readers a stale activation are kept from it:
// coming into the window with Tab or Shift+Tab focuses its first or last
// field. (What Orca hears as the focus goes to another program's window is
// the Orca test's, tests/x11/orca.sh.)
#include "platform/qt/look/Accessibility.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

class TestActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallAccessibility(); }

    void tabComesIn_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("field");
        QTest::newRow("Tab: the first field") << Qt::TabFocusReason << 0;
        QTest::newRow("Shift+Tab: the last field") << Qt::BacktabFocusReason << 2;
        QTest::newRow("the window activated: the field it had") << Qt::ActiveWindowFocusReason << 1;
    }
    void tabComesIn()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, field);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* fields[3];
        for (QLineEdit*& f : fields)
            layout->addWidget(f = new QLineEdit(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        fields[1]->setFocus();
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(window.windowHandle(), &in);
        const auto focused = std::find(std::begin(fields), std::end(fields), window.focusWidget()) - std::begin(fields);
        QVERIFY2(
            focused == field,
            qPrintable(QStringLiteral("expected field %1 to have the focus, field %2 has it").arg(field).arg(focused)));
    }
};

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
