// The shell's message box (why a file could not be opened, the knowledge-base
// launcher's boxes): Ctrl+C copies it whole, in the reference dialogs'
// format, whichever of its widgets has the keyboard.
#include "platform/classic/Application.h"
#include "platform/qt/messages/ShellMessageBox.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

namespace {

// Ctrl and the key as a keyboard would send it, to the widget with the
// keyboard (QTest types only ASCII keys).
void PressCtrl(QWidget* widget, int key)
{
    // Both events live on the stack: sendEvent delivers them before it returns and takes no
    // ownership, unlike postEvent.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

// Each test fills the clipboard with a known word, opens the box through WhileModal, sends keys
// from the callback, and compares the clipboard once the box has closed.
class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void copyPutsTheWholeBoxOnTheClipboard_data();
    void copyPutsTheWholeBoxOnTheClipboard();
    void otherKeysCopyNothing_data();
    void otherKeysCopyNothing();
};

void MessageBoxTest::copyPutsTheWholeBoxOnTheClipboard_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("no terminal") << "clips"
                                 << "Не удаётся открыть «clips»: нужно окно терминала, а ни одного не найдено."
                                 << int(Qt::Key_C);
    // 0x0421 is the Cyrillic capital Es, which a Russian layout gives on the key that carries
    // Latin C, so the shortcut has to work there too.
    QTest::newRow("Cyrillic layout")
        << "route.clp"
        << "Не удаётся открыть «route.clp»: интерпретатор CLIPS (программа clips) не найден." << 0x0421;
    // Tall enough to scroll inside the box.
    QTest::newRow("scrolling") << "long" << QString("Не найдено: /").repeated(2000) << int(Qt::Key_C);
}

void MessageBoxTest::copyPutsTheWholeBoxOnTheClipboard()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, key);
    // A known starting value keeps text left by an earlier row from passing for a fresh copy.
    QGuiApplication::clipboard()->setText("before");
    QString button;
    WhileModal<QMessageBox>([&] { ShowShellMessage(nullptr, caption.toStdString(), text.toStdString()); },
                            [&](QMessageBox* box) {
                                // The label is read from the live box because its wording depends
                                // on the translation; the '&' only marks the mnemonic and is not
                                // expected in the copy.
                                button = box->button(QMessageBox::Ok)->text().remove('&');
                                // focusWidget() is null when no child has taken the focus; the box
                                // itself then gets the key.
                                QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
                                PressCtrl(focus, key);
                                // Checked before Escape, which closes the box in any case.
                                QVERIFY2(box->isVisible(), "copying leaves the box open");
                                QTest::keyClick(focus, Qt::Key_Escape);
                            });
    const QString divider = QString(27, '-') + "\r\n";
    // With caption "clips" and a button "OK" the lines are: dashes, clips, dashes, the text,
    // dashes, "OK" and three spaces, dashes, each ended by CR LF.
    const QString expected =
        divider + caption + "\r\n" + divider + text + "\r\n" + divider + button + "   \r\n" + divider;
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void MessageBoxTest::otherKeysCopyNothing_data()
{
    QTest::addColumn<int>("modifiers");
    // Holds Ctrl and C but one modifier more, so a match on Ctrl alone would show up here.
    QTest::newRow("Ctrl+Shift+C") << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+C") << int(Qt::AltModifier);
    QTest::newRow("C alone") << int(Qt::NoModifier);
}

void MessageBoxTest::otherKeysCopyNothing()
{
    QFETCH(int, modifiers);
    QGuiApplication::clipboard()->setText("before");
    WhileModal<QMessageBox>([] { ShowShellMessage(nullptr, "clips", "текст"); },
                            [&](QMessageBox* box) {
                                QTest::keyClick(box, Qt::Key_C, Qt::KeyboardModifiers(modifiers));
                                QTest::keyClick(box, Qt::Key_Escape);
                            });
    // The starting word still being there shows that nothing was written.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

int main(int argc, char** argv)
{
    // Comes before the application object, as Qt reads its environment while that is constructed.
    SetQtTestEnvironment();
    TApplication application(argc, argv);
    MessageBoxTest test;
    return ExecTests(&test, argc, argv);
}

#include "tst_messagebox.moc"
