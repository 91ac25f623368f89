// The main window as built from its layout: settings, picture, menu tree,
// scrolling and closing. Runs on the offscreen platform, where windows have
// no frame, so the outer size is the client size.
#include "platform/classic/Application.h"
#include "platform/classic/FormFont.h"
#include "platform/classic/MainMenuBar.h"
#include "platform/classic/Scaling.h"
#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/window/FormWindow.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"
#include "ui/Unit1Layout.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

FormWindow* Window() { return WindowFromHandle(Form1->Handle()); }
QWidget* Picture() { return Window()->findChild<QWidget*>("Image1"); }
QScrollArea* Scroller() { return Window()->findChild<QScrollArea*>(); }
ClassicMenuBar* Bar() { return Window()->MenuBar(); }

QImage Bitmap()
{
    QImage image;
    image.load(":/res/MEETING.bmp", "bmp");
    return image;
}

// What the client area shows, as a user would see it.
QImage ClientPixels() { return Scroller()->grab().toImage(); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowSettings();
    void menuTree();
    void menuFontBorrowsOnlyWhenItMust_data();
    void menuFontBorrowsOnlyWhenItMust();
    void eachItemRunsItsOwnHandler();
    void menuKeepsTheUsersFontSize();
    void dropDownsInTheBarsFont();
    void pictureAtNaturalSize();
    void greyBeyondThePictureWhenEnlarged();
    void scrollBarsWhenShrunk();
    void pictureFollowsTheScreenResolution();
    void embeddedPictureAndIcon();
    void f10SelectsTheMenuBar();
    void exitClosesTheWindow();
};

void MainWindowTest::init()
{
    Application->CreateForm(Form1);
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Window(), kHangMs));
}

void MainWindowTest::cleanup()
{
    delete Form1;  // the application owns it, but each test wants a new one
    Form1 = nullptr;
}

void MainWindowTest::windowSettings()
{
    FormWindow* w = Window();
    QCOMPARE(w->windowTitle(), QStringLiteral("Работа с CLIPS"));
    QCOMPARE(w->frameGeometry(), QRect(305, 187, 353, 336));
    const Qt::WindowFlags flags = w->windowFlags();
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                Qt::WindowCloseButtonHint})
        QVERIFY2(flags.testFlag(hint), "the border has a system menu and minimise, maximise and close boxes");
    // The window can be shrunk well below the picture, to a small stub: as
    // narrow as a caption, with its bar's items then each on a row of its own
    // above a client area of scroll bars.
    const QSize stub = w->minimumSizeHint();
    QVERIFY2(stub.width() < 120 && stub.height() - Bar()->heightForWidth(stub.width()) < 120,
             qPrintable(QString("%1x%2").arg(stub.width()).arg(stub.height())));
    QCOMPARE(Scroller()->viewport()->palette().color(QPalette::Window), QColor(128, 128, 128));
    const auto* classic = qobject_cast<const QProxyStyle*>(w->style());
    QVERIFY(classic);
    QCOMPARE(classic->baseStyle()->name(), QStringLiteral("windows"));
}

void MainWindowTest::menuTree()
{
    const ClassicMenuBar* bar = Bar();
    QStringList barCaptions, barNames;
    for (QAction* a : bar->actions()) {
        barCaptions << a->text();
        barNames << a->objectName();
    }
    QCOMPARE(barCaptions, (QStringList{"Файл", "Список документов", "Названия отделов", "Помощь"}));
    QCOMPARE(barNames, (QStringList{"File1", "Spisok", "Otdel", "Help"}));

    const QList<QAction*> top = bar->actions();
    QVERIFY2(top[0]->menu(), "Файл opens a drop-down");
    for (int i = 1; i < top.size(); ++i)
        QVERIFY2(!top[i]->menu(), "a bar-level command has no drop-down");
    QStringList dropDown, dropDownNames;
    for (QAction* a : top[0]->menu()->actions()) {
        dropDown << a->text();
        dropDownNames << a->objectName();
        QVERIFY2(!a->menu() && !a->isSeparator(), "no further levels and no separators");
    }
    QCOMPARE(dropDown, (QStringList{"Загрузить ЭС", "Открыть документ", "Выход"}));
    QCOMPARE(dropDownNames, (QStringList{"Load", "OpenFiles", "Exit"}));
}

void MainWindowTest::menuFontBorrowsOnlyWhenItMust_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("borrows");
    QTest::newRow("our captions") << QStringList{"Файл", "Список документов"} << "Выход" << false;
    QTest::newRow("a letter the face lacks on the bar") << QStringList{"Файл", "文件"} << "Выход" << true;
    QTest::newRow("a letter the face lacks in a drop-down") << QStringList{"Файл"} << "打开" << true;
}

void MainWindowTest::menuFontBorrowsOnlyWhenItMust()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, item);
    QFETCH(bool, borrows);
    ClassicMenuBar bar(nullptr);
    for (const QString& caption : captions)
        bar.AddCommand(caption);
    bar.AddDropDown(QStringLiteral("Меню"))->addAction(item);
    UseClassicMenuFont(&bar);
    QCOMPARE(!(bar.font().styleStrategy() & QFont::NoFontMerging), borrows);

    // The real bar's captions are all in its face.
    QVERIFY(Bar()->font().styleStrategy() & QFont::NoFontMerging);
}

void MainWindowTest::eachItemRunsItsOwnHandler()
{
    // Each Qt action clicks its own item, with that item as the sender, and
    // the item's event is bound to the handler its row names.
    QList<QAction*> commands = Bar()->actions().first()->menu()->actions();
    commands += Bar()->actions().mid(1);
    for (QAction* action : commands) {
        const auto row = std::find_if(MainMenu1Tree.begin(), MainMenu1Tree.end(),
                                      [&](const MenuRow& r) { return action->objectName() == r.name; });
        QVERIFY(row != MainMenu1Tree.end());
        TMenuItem* item = Form1->*row->field;
        TObject* sender = nullptr;
        const TNotifyEvent bound = item->OnClick;
        item->OnClick = [&](TObject* s) { sender = s; };
        action->trigger();
        item->OnClick = bound;
        QCOMPARE(sender, static_cast<TObject*>(item));
        QVERIFY(bound);
    }
}

// The bar's captions are as large as the user's text elsewhere, however
// large; when they do not fit in one row they take more, each whole and
// inside the bar, and the window keeps its outer size.
void MainWindowTest::menuKeepsTheUsersFontSize()
{
    ClassicMenuBar* bar = Bar();
    QVERIFY(QFontInfo(bar->font()).pixelSize() >= QFontInfo(QApplication::font()).pixelSize());
    for (QAction* item : bar->actions()) {
        const QRect r = bar->ItemRect(item);
        QVERIFY2(bar->rect().contains(r), qPrintable(item->text()));
        QVERIFY(r.width() > QFontMetrics(bar->font()).horizontalAdvance(item->text()));
        QCOMPARE(bar->ItemAt(r.center()), item);
    }
    QCOMPARE(bar->height(), bar->heightForWidth(bar->width()));
    QCOMPARE(bar->width(), Window()->width());
    QCOMPARE(Scroller()->geometry().top(), bar->geometry().bottom() + 1);
    QCOMPARE(Window()->frameGeometry().size(), QSize(353, 336));
    qInfo("%d dpi: %d row(s) of captions, font of %d pixels", Window()->logicalDpiY(), bar->Rows(),
          QFontInfo(bar->font()).pixelSize());
}

// Whatever fonts are installed, the drop-downs are set in the bar's face and
// size. MENU_FAMILY, where the test run sets it, is the face expected.
void MainWindowTest::dropDownsInTheBarsFont()
{
    const QFontInfo bar(Bar()->font());
    const QString expected = qEnvironmentVariable("MENU_FAMILY");
    QVERIFY2(expected.isEmpty() || bar.family() == expected,
             qPrintable(QString("the bar in %1, expected %2").arg(bar.family(), expected)));
    int dropDowns = 0;
    for (QAction* top : Bar()->actions()) {
        QMenu* dropDown = top->menu();
        if (!dropDown)
            continue;
        ++dropDowns;
        dropDown->popup(Bar()->mapToGlobal(Bar()->ItemRect(top).bottomLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(dropDown));
        for (QAction* item : dropDown->actions()) {
            // As QMenu draws an item: the item's own font over the menu's.
            const QFontInfo shown(item->font().resolve(dropDown->font()));
            QVERIFY2(shown.family() == bar.family() && shown.pixelSize() == bar.pixelSize(),
                     qPrintable(QString("the bar in %1 %2 px, «%3» in %4 %5 px")
                                    .arg(bar.family())
                                    .arg(bar.pixelSize())
                                    .arg(item->text(), shown.family())
                                    .arg(shown.pixelSize())));
        }
        dropDown->close();
    }
    QCOMPARE(dropDowns, 1);
}

void MainWindowTest::pictureAtNaturalSize()
{
    QCOMPARE(Picture()->geometry(), QRect(0, 0, 345, 281));
    const QImage shown = ClientPixels();
    const QImage bitmap = Bitmap();
    // Unstretched: the control shows the bitmap's top-left corner pixel for pixel.
    for (QPoint p : {QPoint(0, 0), QPoint(172, 140), QPoint(300, 60), QPoint(344, 280), QPoint(10, 270)})
        QCOMPARE(QColor(shown.pixel(p)), QColor(bitmap.pixel(p)));
}

void MainWindowTest::greyBeyondThePictureWhenEnlarged()
{
    Window()->resize(600, 500);
    QTRY_COMPARE(Scroller()->viewport()->size().width(), 600);
    const QImage shown = ClientPixels();
    for (QPoint p : {QPoint(346, 10), QPoint(599, 280), QPoint(10, 282), QPoint(500, 420)})
        QCOMPARE(QColor(shown.pixel(p)), QColor(128, 128, 128));
    QCOMPARE(Picture()->geometry(), QRect(0, 0, 345, 281));
    QVERIFY(!Scroller()->horizontalScrollBar()->isVisible());
    QVERIFY(!Scroller()->verticalScrollBar()->isVisible());
}

void MainWindowTest::scrollBarsWhenShrunk()
{
    Window()->resize(200, 150);
    QTRY_VERIFY(Scroller()->horizontalScrollBar()->isVisible());
    QVERIFY(Scroller()->verticalScrollBar()->isVisible());
    QScrollBar* h = Scroller()->horizontalScrollBar();
    QScrollBar* v = Scroller()->verticalScrollBar();
    QCOMPARE(h->maximum(), 345 - Scroller()->viewport()->width());
    QCOMPARE(v->maximum(), 281 - Scroller()->viewport()->height());
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    // Scrolled to the end, the viewport's bottom-right shows the picture's.
    const QImage shown = Scroller()->viewport()->grab().toImage();
    const QPoint corner(Scroller()->viewport()->width() - 1, Scroller()->viewport()->height() - 1);
    QCOMPARE(QColor(shown.pixel(corner)), QColor(Bitmap().pixel(344, 280)));
    QCOMPARE(Picture()->size(), QSize(345, 281));
}

void MainWindowTest::pictureFollowsTheScreenResolution()
{
    // Run at 96 dpi and again under QT_FONT_DPI=120: the picture control
    // follows the text height, the window's own place and size never do.
    const int dpi = ScreenPixelsPerInch();
    if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
        QCOMPARE(dpi, qEnvironmentVariableIntValue("QT_FONT_DPI"));
    const int measured = MeasureFormTextHeight(Form1Settings.Font, dpi, 96, 24);
    const TSize expected = ScaledControlSize({345, 281}, measured, 24);
    QCOMPARE(Picture()->size(), QSize(expected.Width, expected.Height));
    if (dpi == 96)
        QCOMPARE(Picture()->size(), QSize(345, 281));
    else
        QVERIFY2(dpi < 96 ? expected.Width < 345 : expected.Width > 345, qPrintable(QString::number(measured)));
    QCOMPARE(Window()->frameGeometry(), QRect(305, 187, 353, 336));
}

void MainWindowTest::embeddedPictureAndIcon()
{
    QFile file(":/res/MEETING.bmp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bmp = file.readAll();
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bmp.constData() + at); };
    const auto i32 = [&](int at) { return qFromLittleEndian<qint32>(bmp.constData() + at); };
    // The picture embedded is the one in the tree, unchanged.
    QFile drawn(QStringLiteral(CLIPSDOCS_SOURCE_DIR "/resources/MEETING.bmp"));
    QVERIFY2(drawn.open(QIODevice::ReadOnly), qPrintable(drawn.fileName()));
    QVERIFY2(bmp == drawn.readAll(), "the embedded picture differs from resources/MEETING.bmp");
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(i32(14), 40);  // information header size
    QCOMPARE(i32(18), 650);  // width
    QCOMPARE(i32(22), 588);  // height, positive: rows bottom-up
    QCOMPARE(u16(28), 24);  // bits per pixel
    QCOMPARE(i32(30), 0);  // uncompressed

    // The drawing fills the top-left 349 x 285 pixels; the rest is white.
    const QImage bitmap = Bitmap();
    QCOMPARE(bitmap.pixel(348, 284) == qRgb(255, 255, 255), false);
    for (int y = 0; y < 588; y += 7)
        for (int x = (y < 285 ? 349 : 0); x < 650; x += 7)
            QCOMPARE(bitmap.pixel(x, y), qRgb(255, 255, 255));

    QImage icon;
    QVERIFY(icon.load(":/res/MAINICON.png", "png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
    QVERIFY(!Window()->windowIcon().isNull());
}

// F10 picks out «Файл» as a lone Alt does, dropping nothing down; Enter then
// opens it. In a dialog F10 does nothing.
void MainWindowTest::f10SelectsTheMenuBar()
{
    ClassicMenuBar* bar = Bar();
    QMenu* file = Window()->findChild<QMenu*>("File1");
    QVERIFY(file);
    QTest::keyClick(Window(), Qt::Key_F10);
    QTRY_COMPARE(bar->CurrentItem(), file->menuAction());
    QVERIFY(!file->isVisible());
    QTest::keyClick(bar, Qt::Key_Return);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QTRY_VERIFY(!bar->CurrentItem());

    WhileModal<QDialog>("Help", [&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F10);
        QVERIFY(!bar->CurrentItem());
        QVERIFY(d->isVisible());
        d->close();
    });
}

void MainWindowTest::exitClosesTheWindow()
{
    QAction* exit = Window()->findChild<QAction*>("Exit");
    QVERIFY(exit);
    // The real run: the event loop, Выход chosen inside it, and the loop
    // ending by the wiring the application made when the form became its
    // main form. Should that wiring be lost, the guard ends the loop, late.
    QSignalSpy quit(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    bool guardEnded = false;
    QTimer::singleShot(0, exit, &QAction::trigger);
    QTimer::singleShot(10000, [&] {
        guardEnded = true;
        QCoreApplication::quit();
    });
    Application->Run();
    QVERIFY2(!guardEnded, "closing the main window did not end the event loop");
    QCOMPARE(quit.count(), 1);
    QVERIFY(!Window()->isVisible());
}

int main(int argc, char** argv)
{
    SetQtTestEnvironment();
    TApplication application(argc, argv);
    MainWindowTest test;
    return ExecTests(&test, argc, argv);
}

#include "tst_mainwindow.moc"
