// The classic menu bar on its own: where its items go, that one row of it
// draws exactly as Qt's bar does, that it wraps at large font sizes, and how
// it answers the mouse and the keyboard.
#include "platform/qt/look/ClassicStyle.h"
#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/menubar/MenuBarLayout.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using Rects = std::vector<QRect>;
using Sizes = std::vector<QSize>;
Q_DECLARE_METATYPE(Rects)
Q_DECLARE_METATYPE(Sizes)
Q_DECLARE_METATYPE(MenuBarSpacing)

namespace {

const QStringList kCaptions{"Файл", "Список документов", "Названия отделов", "Помощь"};

// A window like ours: a drop-down and three commands on a bar, a line edit
// that has the keyboard before the bar takes it.
struct Window {
    QMainWindow window;
    ClassicMenuBar* bar = new ClassicMenuBar(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QMenu* file = nullptr;
    QList<QAction*> items;
    QList<QAction*> fileItems;

    explicit Window(const QFont& font = QFont(), int width = 351)
    {
        window.setMenuWidget(bar);
        window.setCentralWidget(edit);
        bar->setFont(font);
        file = bar->AddDropDown(kCaptions[0]);
        for (const char* caption : {"Загрузить ЭС", "Открыть документ", "Выход"})
            fileItems << file->addAction(QString::fromUtf8(caption));
        items << file->menuAction();
        for (int i = 1; i < kCaptions.size(); ++i)
            items << bar->AddCommand(kCaptions[i]);
        window.resize(width, 300);
        window.show();
        window.activateWindow();
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    QPoint Centre(int item) const { return bar->ItemRect(items[item]).center(); }
};

}  // namespace

class MenuBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void oneRowDrawsAsQtsBar();
    void wrapsAtLargeFontSizes();
    void mouse();
    void mouseAcrossOpenDropDown();
    void keyboard();
    void loneAlt_data();
    void loneAlt();
};

void MenuBarTest::initTestCase() { QApplication::setStyle(ClassicStyle::Create()); }

void MenuBarTest::layout_data()
{
    QTest::addColumn<Sizes>("items");
    QTest::addColumn<int>("width");
    QTest::addColumn<MenuBarSpacing>("spacing");
    QTest::addColumn<Rects>("expected");
    QTest::addColumn<int>("rows");
    const MenuBarSpacing none;
    QTest::newRow("nothing") << Sizes{} << 100 << none << Rects{} << 0;
    QTest::newRow("one row") << Sizes{{30, 20}, {40, 20}} << 100 << none << Rects{{0, 0, 30, 20}, {30, 0, 40, 20}} << 1;
    QTest::newRow("exactly full") << Sizes{{60, 20}, {40, 20}} << 100 << none << Rects{{0, 0, 60, 20}, {60, 0, 40, 20}}
                                  << 1;
    QTest::newRow("one past the edge wraps")
        << Sizes{{60, 20}, {41, 20}} << 100 << none << Rects{{0, 0, 60, 20}, {0, 20, 41, 20}} << 2;
    QTest::newRow("three rows, rows as high as the highest item")
        << Sizes{{60, 18}, {60, 20}, {30, 19}, {50, 20}} << 100 << none
        << Rects{{0, 0, 60, 20}, {0, 20, 60, 20}, {60, 20, 30, 20}, {0, 40, 50, 20}} << 3;
    QTest::newRow("wider than a row: a row of its own")
        << Sizes{{20, 20}, {150, 20}, {20, 20}} << 100 << none
        << Rects{{0, 0, 20, 20}, {0, 20, 150, 20}, {0, 40, 20, 20}} << 3;
    QTest::newRow("panel, margins and spacing")
        << Sizes{{30, 20}, {30, 20}, {30, 20}} << 100 << MenuBarSpacing{2, 3, 1, 4}
        << Rects{{9, 3, 30, 20}, {43, 3, 30, 20}, {9, 23, 30, 20}} << 2;
}

void MenuBarTest::layout()
{
    QFETCH(Sizes, items);
    QFETCH(int, width);
    QFETCH(MenuBarSpacing, spacing);
    QFETCH(Rects, expected);
    QFETCH(int, rows);
    const Rects got = LayOutMenuBar(items, width, spacing);
    QCOMPARE(got, expected);
    QCOMPARE(MenuBarRows(got), rows);
}

// Where everything fits, the bar is Qt's to the pixel: the same height, the
// same places, the same drawing, still, with each item under the pointer and
// with a drop-down down.
void MenuBarTest::oneRowDrawsAsQtsBar()
{
    Window ours(QFont(), 600);
    QMainWindow theirs;
    QMenuBar* qtBar = theirs.menuBar();
    qtBar->setNativeMenuBar(false);
    qtBar->addMenu(kCaptions[0]);
    for (int i = 1; i < kCaptions.size(); ++i)
        qtBar->addAction(kCaptions[i]);
    theirs.setCentralWidget(new QWidget);
    theirs.resize(ours.window.size());
    theirs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&theirs));

    QCOMPARE(ours.bar->Rows(), 1);
    QCOMPARE(ours.bar->geometry(), qtBar->geometry());
    for (int i = 0; i < kCaptions.size(); ++i)
        QCOMPARE(ours.bar->ItemRect(ours.items[i]), qtBar->actionGeometry(qtBar->actions()[i]));
    QCOMPARE(ours.bar->grab().toImage(), qtBar->grab().toImage());

    // The pointer over each item picks it out, drawn alike.
    for (int i = 0; i < kCaptions.size(); ++i) {
        for (QWidget* bar : {static_cast<QWidget*>(ours.bar), static_cast<QWidget*>(qtBar)}) {
            const QPoint at = ours.Centre(i);
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
        }
        QCOMPARE(ours.bar->CurrentItem(), ours.items[i]);
        QCOMPARE(qtBar->activeAction(), qtBar->actions()[i]);
        QCOMPARE(ours.bar->grab().toImage(), qtBar->grab().toImage());
    }
    // And «Файл» pressed, its drop-down down.
    QTest::mousePress(ours.bar, Qt::LeftButton, {}, ours.Centre(0));
    QTest::mousePress(qtBar, Qt::LeftButton, {}, ours.Centre(0));
    QTRY_VERIFY(ours.file->isVisible());
    QTRY_VERIFY(qtBar->actions()[0]->menu()->isVisible());
    QCOMPARE(ours.bar->grab().toImage(), qtBar->grab().toImage());
    ours.file->hide();
    qtBar->actions()[0]->menu()->hide();
}

// At one and a half times the size, the four captions take two rows of the
// same window: the font as given, every item inside the bar and apart from
// the others, the bar as high as its rows.
void MenuBarTest::wrapsAtLargeFontSizes()
{
    QFont large;
    large.setPixelSize(QFontInfo(QFont()).pixelSize() * 3 / 2);
    Window w(large);
    QCOMPARE(QFontInfo(w.bar->font()).pixelSize(), large.pixelSize());
    QCOMPARE(w.bar->Rows(), 2);
    const int rowHeight = w.bar->ItemRect(w.items[0]).height();
    QCOMPARE(w.bar->height(), w.bar->heightForWidth(w.bar->width()));
    QVERIFY(w.bar->height() >= 2 * rowHeight);
    QCOMPARE(w.bar->heightForWidth(2000), Window(large, 2000).bar->height());
    QVERIFY(w.bar->heightForWidth(2000) < w.bar->height());
    for (int i = 0; i < w.items.size(); ++i) {
        const QRect r = w.bar->ItemRect(w.items[i]);
        QVERIFY2(w.bar->rect().contains(r), qPrintable(kCaptions[i]));
        QCOMPARE(w.bar->ItemAt(r.center()), w.items[i]);
        for (int j = 0; j < i; ++j)
            QVERIFY(!r.intersects(w.bar->ItemRect(w.items[j])));
    }
    // The client area starts under the last row.
    QCOMPARE(w.edit->geometry().top(), w.bar->geometry().bottom() + 1);
}

// A click on a command runs it once; a press on the drop-down's caption
// drops it down, a second folds it up; nothing runs on the empty bar.
void MenuBarTest::mouse()
{
    QFont large;
    large.setPixelSize(QFontInfo(QFont()).pixelSize() * 3 / 2);
    Window w(large);
    for (int i = 1; i < w.items.size(); ++i) {
        QSignalSpy ran(w.items[i], &QAction::triggered);
        QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.Centre(i));
        QCOMPARE(ran.count(), 1);
    }
    // Pressed on a command and let go elsewhere: nothing.
    QSignalSpy help(w.items[3], &QAction::triggered);
    QTest::mousePress(w.bar, Qt::LeftButton, {}, w.Centre(3));
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, w.Centre(2));
    QCOMPARE(help.count(), 0);

    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.Centre(0));
    QTRY_VERIFY(w.file->isVisible());
    QCOMPARE(w.bar->OpenDropDown(), w.file);
    QCOMPARE(w.file->geometry().topLeft(), w.bar->mapToGlobal(w.bar->ItemRect(w.items[0]).bottomLeft()) + QPoint(0, 1));
    QTest::mouseClick(w.file, Qt::LeftButton, {}, w.file->mapFromGlobal(w.bar->mapToGlobal(w.Centre(0))));
    QTRY_VERIFY(!w.file->isVisible());
    QVERIFY(!w.bar->OpenDropDown());

    // An item of the drop-down runs, and the keyboard is where it was.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.Centre(0));
    QTRY_VERIFY(w.file->isVisible());
    QSignalSpy load(w.fileItems[0], &QAction::triggered);
    // A menu takes no release until the pointer has moved in it.
    QTest::mouseMove(w.file, w.file->actionGeometry(w.fileItems[0]).center());
    QTest::mouseClick(w.file, Qt::LeftButton, {}, w.file->actionGeometry(w.fileItems[0]).center());
    QCOMPARE(load.count(), 1);
    QTRY_VERIFY(!w.file->isVisible());
    QVERIFY(w.edit->hasFocus());
}

// With a drop-down down, pointing at another caption folds it up and picks
// that one out; a press there runs nothing until it is let go over it.
void MenuBarTest::mouseAcrossOpenDropDown()
{
    Window w;
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.Centre(0));
    QTRY_VERIFY(w.file->isVisible());
    QTest::mouseMove(w.file, w.file->mapFromGlobal(w.bar->mapToGlobal(w.Centre(1))));
    QTRY_VERIFY(!w.file->isVisible());
    QCOMPARE(w.bar->CurrentItem(), w.items[1]);
    QSignalSpy ran(w.items[1], &QAction::triggered);
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.Centre(1));
    QCOMPARE(ran.count(), 1);
}

void MenuBarTest::keyboard()
{
    QFont large;
    large.setPixelSize(QFontInfo(QFont()).pixelSize() * 3 / 2);
    Window w(large);
    QCOMPARE(w.bar->Rows(), 2);
    // F10 picks out the first item and takes the keyboard; Left and Right go
    // round all four, across the rows.
    QTest::keyClick(w.edit, Qt::Key_F10);
    QVERIFY(w.bar->InKeyboardMode());
    QVERIFY(w.bar->hasFocus());
    QCOMPARE(w.bar->CurrentItem(), w.items[0]);
    QVERIFY(!w.file->isVisible());
    for (int i : {1, 2, 3, 0}) {
        QTest::keyClick(w.bar, Qt::Key_Right);
        QCOMPARE(w.bar->CurrentItem(), w.items[i]);
    }
    QTest::keyClick(w.bar, Qt::Key_Left);
    QCOMPARE(w.bar->CurrentItem(), w.items[3]);

    // Enter on a command runs it and gives the keyboard back.
    QSignalSpy help(w.items[3], &QAction::triggered);
    QTest::keyClick(w.bar, Qt::Key_Return);
    QCOMPARE(help.count(), 1);
    QVERIFY(!w.bar->InKeyboardMode());
    QVERIFY(w.edit->hasFocus());
    QVERIFY(!w.bar->CurrentItem());

    // Down drops «Файл» down with its first item picked out; Right goes on to
    // the next caption, a command, picked out with nothing down; Left comes
    // back to «Файл» dropped down; Esc folds it up, leaving it picked out;
    // Esc again gives the keyboard back.
    QTest::keyClick(w.edit, Qt::Key_F10);
    QTest::keyClick(w.bar, Qt::Key_Down);
    QTRY_VERIFY(w.file->isVisible());
    QCOMPARE(w.file->activeAction(), w.fileItems[0]);
    QTest::keyClick(w.file, Qt::Key_Right);
    QTRY_VERIFY(!w.file->isVisible());
    QCOMPARE(w.bar->CurrentItem(), w.items[1]);
    QVERIFY(w.bar->InKeyboardMode());
    QTest::keyClick(w.bar, Qt::Key_Left);
    QCOMPARE(w.bar->CurrentItem(), w.items[0]);
    QTest::keyClick(w.bar, Qt::Key_Space);
    QTRY_VERIFY(w.file->isVisible());
    QTest::keyClick(w.file, Qt::Key_Escape);
    QTRY_VERIFY(!w.file->isVisible());
    QCOMPARE(w.bar->CurrentItem(), w.items[0]);
    QVERIFY(w.bar->InKeyboardMode());
    QTest::keyClick(w.bar, Qt::Key_Escape);
    QVERIFY(!w.bar->InKeyboardMode());
    QVERIFY(w.edit->hasFocus());

    // An item of the drop-down chosen with the keyboard runs.
    QTest::keyClick(w.edit, Qt::Key_F10);
    QTest::keyClick(w.bar, Qt::Key_Return);
    QTRY_VERIFY(w.file->isVisible());
    QSignalSpy exit(w.fileItems[2], &QAction::triggered);
    QTest::keyClick(w.file, Qt::Key_Up);
    QTest::keyClick(w.file, Qt::Key_Return);
    QCOMPARE(exit.count(), 1);
    QTRY_VERIFY(!w.file->isVisible());
    QVERIFY(!w.bar->InKeyboardMode());
    QVERIFY(w.edit->hasFocus());

    // F10 on the bar gives the keyboard back.
    QTest::keyClick(w.edit, Qt::Key_F10);
    QTest::keyClick(w.bar, Qt::Key_F10);
    QVERIFY(!w.bar->InKeyboardMode());
    QVERIFY(w.edit->hasFocus());
}

// Alt on its own picks out the first item, and again gives the keyboard
// back; Alt used with another key, or with a click between, does neither.
void MenuBarTest::loneAlt_data()
{
    QTest::addColumn<bool>("keyBetween");
    QTest::addColumn<bool>("selects");
    QTest::newRow("alone") << false << true;
    QTest::newRow("with a key between") << true << false;
}

void MenuBarTest::loneAlt()
{
    QFETCH(bool, keyBetween);
    QFETCH(bool, selects);
    Window w;
    QTest::keyPress(w.edit, Qt::Key_Alt, Qt::AltModifier);
    if (keyBetween)
        QTest::keyClick(w.edit, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(w.edit, Qt::Key_Alt);
    QCOMPARE(w.bar->InKeyboardMode(), selects);
    QCOMPARE(w.bar->CurrentItem(), selects ? w.items[0] : nullptr);
    if (!selects)
        return;
    QTest::keyPress(w.bar, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(w.bar, Qt::Key_Alt);
    QVERIFY(!w.bar->InKeyboardMode());
    QVERIFY(w.edit->hasFocus());
}

QTEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
