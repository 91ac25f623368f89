// The reference texts and the message dialog that shows them: the texts to
// the byte, the dialog's caption, button, keys, clipboard copy, centring,
// wrapping, accessibility and memory over many openings.
#include "platform/classic/Application.h"
#include "platform/qt/menubar/ClassicMenuBar.h"
#include "platform/qt/messages/MessageDialog.h"
#include "platform/qt/window/FormWindow.h"
#include "reference/ReferenceTexts.h"
#include "tests/TestMain.h"
#include "tests/TestSupport.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <iconv.h>

namespace {

// The names are those of the menu commands, so one string both opens a dialog and finds the text
// expected in it. Any other name gives the help text.
const std::string& TextNamed(const QString& name)
{
    return name == "Spisok" ? SpisokText : name == "Otdel" ? OtdelText : HelpText;
}

// The text in Windows-1251, through the C library's converter.
QByteArray InCp1251(const std::string& utf8)
{
    // The target code page comes first, the source second. Each failure in here gives an empty
    // array, which then fails the comparison with the golden file.
    iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // A copy, because iconv takes a pointer to non-const input.
    std::string in = utf8;
    // Large enough for any text: Windows-1251 uses one byte for a character and UTF-8 at least
    // one, so the result is never longer than the input.
    QByteArray out(static_cast<qsizetype>(in.size()), '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t left = in.size(), room = static_cast<size_t>(out.size());
    // Moves both pointers on and counts both sizes down, so that afterwards `left` is the input
    // not converted and `room` the output not used.
    const size_t done = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    // A character the code page lacks or a broken UTF-8 sequence gives -1; input left over means
    // the text was not converted to its end.
    if (done == static_cast<size_t>(-1) || left != 0)
        return {};
    // Cuts off the unused tail: two Cyrillic letters are 4 bytes in UTF-8, 2 are written, `room`
    // is 2, and 2 bytes remain.
    out.truncate(out.size() - static_cast<qsizetype>(room));
    return out;
}

// The first label found, or null. dialogShowsTheText holds the dialog to one label and one button,
// which the other tests rely on when they take the first.
QLabel* TextOf(MessageDialog* d) { return d->findChild<QLabel*>(); }
QList<QPushButton*> ButtonsOf(MessageDialog* d) { return d->findChildren<QPushButton*>(); }

}  // namespace

// One main window serves all the tests. Each opens a dialog from it through WhileModal, whose
// function runs while the dialog is up and has to end by closing it. Checks inside that function
// leave only the function when they fail, so results needed later go out through captured
// variables.
class ReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void textsAreTheGoldenOnes_data();
    void textsAreTheGoldenOnes();

    void dialogShowsTheText_data();
    void dialogShowsTheText();
    void copyPutsTheWholeDialogOnTheClipboard_data();
    void copyPutsTheWholeDialogOnTheClipboard();
    void otherKeysCopyNothing_data();
    void otherKeysCopyNothing();
    void eachWayOfClosing_data();
    void eachWayOfClosing();
    void mainWindowIsBlocked();
    void centredOnTheScreen();
    void longLinesWrapAtHalfTheScreen();
    void wholeOnTheScreen_data();
    void wholeOnTheScreen();
    void textAtOneScale();
    void visibleToScreenReaders();
    void readableLineByLine_data();
    void readableLineByLine();
    void modalToScreenReaders();
    void repeatedOpeningKeepsMemory();
};

void ReferenceTest::initTestCase()
{
    Application->CreateForm(Form1);
    Form1->Show();
    // mainWindowIsBlocked sends clicks to this window at real positions, so it must be on the
    // screen before any test starts.
    QVERIFY(QTest::qWaitForWindowExposed(WindowFromHandle(Form1->Handle()), kHangMs));
}

// Runs within ExecTests, while the application object in main still lives.
void ReferenceTest::cleanupTestCase() { delete Form1; }

void ReferenceTest::textsAreTheGoldenOnes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("golden");
    QTest::newRow("documents") << "Spisok"
                               << "spisok.txt";
    QTest::newRow("routes") << "Otdel"
                            << "otdel.txt";
    QTest::newRow("help") << "Help"
                          << "help.txt";
}

// Each text, in the Cyrillic code page the expert system's files use, is
// byte for byte the golden one: every blank of its padding, its line ends,
// its Latin C among Cyrillic letters.
void ReferenceTest::textsAreTheGoldenOnes()
{
    QFETCH(QString, name);
    QFETCH(QString, golden);
    // The folder is fixed at compile time, so the test can be started from anywhere.
    QFile file(QStringLiteral(CLIPSDOCS_GOLDEN_DIR "/") + golden);
    // Opened without the Text flag, which would turn CR LF into LF and hide a difference in the
    // line ends.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray expected = file.readAll();
    const QByteArray got = InCp1251(TextNamed(name));
    // The first place where the two differ, for the message only. If one is the beginning of the
    // other, it is the length of the shorter.
    qsizetype at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at])
        ++at;
    // The byte offset also serves as a character index: Windows-1251 has one byte for each
    // character, so byte 5 of the converted text is character 5 of the QString.
    QVERIFY2(got == expected, qPrintable(QString("%1 bytes, %2 expected; they differ from byte %3 on: \"%4\"")
                                             .arg(got.size())
                                             .arg(expected.size())
                                             .arg(at)
                                             .arg(QString::fromStdString(TextNamed(name)).mid(at, 20))));
}

void ReferenceTest::dialogShowsTheText_data()
{
    // These rows also serve the copy, wholeOnTheScreen and readableLineByLine tests, so a text
    // added here goes through all four. The row names are the captions, the values the command
    // names.
    QTest::addColumn<QString>("command");
    QTest::newRow("Список документов") << "Spisok";
    QTest::newRow("Названия отделов") << "Otdel";
    QTest::newRow("Помощь") << "Help";
}

void ReferenceTest::dialogShowsTheText()
{
    QFETCH(QString, command);
    // The stored text ends its lines with CR LF, the label with LF alone.
    const QString expected = QString::fromStdString(TextNamed(command)).replace("\r\n", "\n");
    // Twice: the same text again, unchanged.
    for (int time = 0; time < 2; ++time)
        WhileModal<MessageDialog>(qPrintable(command), [&](MessageDialog* d) {
            QCOMPARE(d->windowTitle(), QString::fromStdString(Application->Title()));
            // Pins the caption to a fixed string; the comparison above would also hold if both
            // sides were wrong in the same way.
            QCOMPARE(d->windowTitle(), QStringLiteral("tst_reference"));
            QCOMPARE(TextOf(d)->text(), expected);
            // Left to guess, a label may take a text for rich text, which folds runs of blanks and
            // would ruin the padding.
            QCOMPARE(TextOf(d)->textFormat(), Qt::PlainText);
            QVERIFY(TextOf(d)->alignment() & Qt::AlignLeft);
            QCOMPARE(ButtonsOf(d).size(), 1);
            QPushButton* ok = ButtonsOf(d).constFirst();
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            // A default button is what Enter presses wherever the focus is in the dialog.
            QVERIFY(ok->isDefault());
            QCOMPARE(d->findChildren<QLabel*>().size(), 1);  // the text, and no icon beside it
            QVERIFY(d->isModal());
            QCOMPARE(d->windowModality(), Qt::ApplicationModal);
            // Last, because it closes the dialog.
            ok->click();
        });
}

void ReferenceTest::copyPutsTheWholeDialogOnTheClipboard_data() { dialogShowsTheText_data(); }

void ReferenceTest::copyPutsTheWholeDialogOnTheClipboard()
{
    QFETCH(QString, command);
    // 27 dashes and a line end. The copy is laid out as divider, caption, divider, text, divider,
    // button, divider, with three blanks after the button's name.
    const std::string divider = std::string(27, '-') + "\r\n";
    const std::string expected = divider + Application->Title() + "\r\n" + divider + TextNamed(command) + "\r\n" +
                                 divider + "OK   \r\n" + divider;
    // A known value first, so that a copy that never happens is seen instead of passing on what an
    // earlier row left there.
    QGuiApplication::clipboard()->setText("before");
    WhileModal<MessageDialog>(qPrintable(command), [&](MessageDialog* d) {
        QTest::keyClick(d, Qt::Key_C, Qt::ControlModifier);
        QVERIFY2(d->isVisible(), "copying leaves the dialog open");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Compared as bytes, so the CR LF line ends count as well, though the label shows LF alone.
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), QByteArray::fromStdString(expected));
    // The help ends with a line end of its own and the copy adds another, hence the empty line
    // before the divider. The check also keeps the blanks that pad the last line.
    if (command == "Help")
        QVERIFY(QGuiApplication::clipboard()->text().contains("документов                  \r\n\r\n---"));
}

void ReferenceTest::otherKeysCopyNothing_data()
{
    // The flags travel as an int and are turned back into KeyboardModifiers where the key is sent.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Shift+C") << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+C") << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+C") << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("C alone") << int(Qt::NoModifier);
}

void ReferenceTest::otherKeysCopyNothing()
{
    QFETCH(int, modifiers);
    // Still there at the end only if none of these keys wrote to the clipboard.
    QGuiApplication::clipboard()->setText("before");
    WhileModal<MessageDialog>("Otdel", [&](MessageDialog* d) {
        QTest::keyClick(d, Qt::Key_C, Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void ReferenceTest::eachWayOfClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Return") << "return";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("click on OK") << "click";
    QTest::newRow("space on OK") << "space";
    QTest::newRow("close box") << "close";
}

void ReferenceTest::eachWayOfClosing()
{
    QFETCH(QString, how);
    // Neither Accepted (1) nor Rejected (0), so a value still at -1 afterwards means that finished
    // was never sent.
    int result = -1;
    WhileModal<MessageDialog>("Help", [&](MessageDialog* d) {
        // With the dialog as context the connection ends with it; `result` outlives it, as
        // WhileModal returns before the variable goes out of scope.
        connect(d, &QDialog::finished, d, [&](int r) { result = r; });
        QPushButton* ok = ButtonsOf(d).constFirst();
        // Enter is the key of the number pad, hence its modifier, and Return the one of the main
        // block. Space goes to the button, the other keys to the dialog. The last branch closes
        // the native window rather than the widget, as a close box does.
        if (how == "enter")
            QTest::keyClick(d, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == "return")
            QTest::keyClick(d, Qt::Key_Return);
        else if (how == "escape")
            QTest::keyClick(d, Qt::Key_Escape);
        else if (how == "click")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == "space")
            QTest::keyClick(ok, Qt::Key_Space);
        else
            d->windowHandle()->close();
    });
    // Closed by that way itself (WhileModal checks it was, before anything
    // else closes it), and as a dialog ends: finished.
    QVERIFY2(result != -1, "the dialog finished");
}

void ReferenceTest::mainWindowIsBlocked()
{
    FormWindow* main = WindowFromHandle(Form1->Handle());
    ClassicMenuBar* bar = main->MenuBar();
    QAction* help = MenuAction("Help");
    // In the menu bar's own coordinates; mapTo turns it into the main window's, where the clicks
    // are sent.
    const QPoint onHelp = bar->ItemRect(help).center();
    // Without a dialog up, this click lands on "Помощь" and opens its text.
    bool helpOpened = false;
    WhileModal<MessageDialog>(
        [&] { QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, bar->mapTo(main, onHelp)); },
        [&](MessageDialog* d) {
            helpOpened = TextOf(d)->text().startsWith("                     Уважаемые");
            QTest::keyClick(d, Qt::Key_Escape);
        });
    // Shows that the click hits the menu item. Without this the second half would also pass for a
    // click that simply missed.
    QVERIFY(helpOpened);

    WhileModal<MessageDialog>("Spisok", [&](MessageDialog* d) {
        // A click on the main window's menu bar does not get through: the
        // dialog stays the one modal widget and no other opens. The click is
        // delivered at once, as the window system delivers it; had it got
        // through, the other dialog would be up when `watch` fires, inside it.
        QWidget* other = nullptr;
        // Fires on the first pass of an event loop, whichever loop that is: the one of a wrongly
        // opened dialog or the one this function waits in below.
        QTimer watch;
        watch.setSingleShot(true);
        connect(&watch, &QTimer::timeout, [&] {
            // Any other modal widget is one the click opened. It is closed here because its loop
            // would otherwise keep mouseClick from returning.
            if (QApplication::activeModalWidget() != d) {
                other = QApplication::activeModalWidget();
                other->close();
            }
        });
        // Started before the click: if the click opened a dialog, the next line would not return
        // until that dialog had closed.
        watch.start(0);
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, bar->mapTo(main, onHelp));
        // Runs the event loop until the timer has fired; before that, `other` being null would say
        // nothing.
        QTRY_VERIFY(!watch.isActive());
        QVERIFY2(!other, "the menu answered while the dialog was up");
        // The dialog is still the modal window after the click, so it was neither closed nor
        // replaced.
        QCOMPARE(QGuiApplication::modalWindow(), d->windowHandle());
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

void ReferenceTest::centredOnTheScreen()
{
    WhileModal<MessageDialog>("Help", [&](MessageDialog* d) {
        const QRect area = d->screen()->availableGeometry();
        // The sum of the horizontal and vertical distance, taken from the frame so that the
        // caption counts. Two pixels are allowed because halving an odd size rounds.
        const auto offCentre = [&] { return (d->frameGeometry().center() - area.center()).manhattanLength(); };
        // Retried, since a window manager may place the window some time after it is shown.
        QTRY_VERIFY2(offCentre() <= 2, qPrintable(QString("frame %1,%2 %3x%4")
                                                      .arg(d->frameGeometry().x())
                                                      .arg(d->frameGeometry().y())
                                                      .arg(d->frameGeometry().width())
                                                      .arg(d->frameGeometry().height())));
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

void ReferenceTest::longLinesWrapAtHalfTheScreen()
{
    // Meaningful on a narrow screen (the test runs again under a 640 x 480
    // X server): there the help's lines are wider than half of it.
    WhileModal<MessageDialog>("Help", [&](MessageDialog* d) {
        QLabel* label = TextOf(d);
        // Half of the whole screen, panels included, unlike the available area that the centring
        // test uses.
        const int half = d->screen()->geometry().width() / 2;
        QVERIFY(label->width() <= half);
        const QFontMetrics metrics(label->font());
        int widest = 0;
        // Each line is measured as it would be without wrapping; whether the widest exceeds half
        // the screen decides which of the two checks below applies.
        for (const QString& line : label->text().split('\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int lines = label->text().count('\n') + 1;
        // If a line is too wide, at least one wraps and the block must be taller than its own
        // lines: 30 lines at 15 pixels need more than 450. Otherwise 450 is enough.
        if (widest > half)
            QVERIFY2(label->height() > lines * metrics.lineSpacing(), "wrapped lines make the block taller");
        else
            QVERIFY(label->height() >= lines * metrics.lineSpacing());
        // Wrapping only changes where lines break: the text keeps every blank.
        QCOMPARE(label->text(), QString::fromStdString(HelpText).replace("\r\n", "\n"));
        // The button has its own place below the text instead of lying over it.
        QVERIFY(d->height() > label->height() + ButtonsOf(d).constFirst()->height());
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

void ReferenceTest::wholeOnTheScreen_data() { dialogShowsTheText_data(); }

// At any text size (the test runs again at 192 dpi on 1024 x 768): caption
// and OK on the screen, a text too tall for it scrolling, and a line no wider
// than half the screen kept on one line.
void ReferenceTest::wholeOnTheScreen()
{
    QFETCH(QString, command);
    const QString expected = QString::fromStdString(TextNamed(command)).replace("\r\n", "\n");
    WhileModal<MessageDialog>(qPrintable(command), [&](MessageDialog* d) {
        const QRect area = d->screen()->availableGeometry();
        // Writes a rectangle for the failure messages, as in "300x200 at 10,20".
        const auto shown = [](const QRect& r) {
            return QString("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        };
        // Retried, because size and place may settle only after the dialog is shown. The frame is
        // taken, so the caption has to be on the screen too.
        QTRY_VERIFY2(area.contains(d->frameGeometry()),
                     qPrintable(QString("expected the frame inside the screen's %1, saw it %2")
                                    .arg(shown(area), shown(d->frameGeometry()))));
        QPushButton* ok = ButtonsOf(d).constFirst();
        // A child's geometry is relative to its parent, so the button is mapped to screen
        // coordinates before it is compared with the screen.
        const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        QVERIFY2(ok->isVisible() && area.contains(okOnScreen),
                 qPrintable(QString("OK is %1, the screen %2").arg(shown(okOnScreen), shown(area))));
        QLabel* label = TextOf(d);
        QCOMPARE(label->text(), expected);
        // Each line that fits is one line of the block; a longer one takes
        // the lines it wraps into at the block's width.
        const QFontMetricsF metrics(label->font());
        const qreal half = d->screen()->geometry().width() / 2.0;
        int lines = 0;
        for (const QString& line : expected.split('\n')) {
            // One pixel of margin for rounding: with half a screen of 512, lines up to 511 wide
            // are taken as one line, and wider ones are laid out to be counted. An empty line has
            // width 0 and counts as one.
            if (metrics.horizontalAdvance(line) <= half - 1) {
                ++lines;
                continue;
            }
            QTextLayout layout(line, label->font());
            QTextOption option;
            // Breaks between words only, so the count follows from the same kind of breaks the
            // label makes.
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            // createLine gives an invalid line once the text is used up. Each line needs its width
            // before the next is made, since the width decides where the next one begins.
            while (layout.createLine().isValid())
                layout.lineAt(layout.lineCount() - 1).setLineWidth(label->width());
            layout.endLayout();
            lines += layout.lineCount();
        }
        const qreal spacing = metrics.lineSpacing();
        // Half a line of slack takes up rounding but not an extra line: 10 lines of 16 pixels
        // allow less than 168, and an eleventh would make 176.
        QVERIFY2(label->height() < (lines + 0.5) * spacing,
                 qPrintable(QString("expected %1 lines of %2 px (a line that fits never wraps), saw a block %3 px "
                                    "high, %4 wide, at %5 dpi")
                                .arg(lines)
                                .arg(spacing)
                                .arg(label->height())
                                .arg(label->width())
                                .arg(d->screen()->logicalDotsPerInchY())));
        // A picture for people to look at, taken only when a folder is named in ARTIFACTS; no
        // check depends on it.
        if (qEnvironmentVariableIsSet("ARTIFACTS") && QTest::qWaitForWindowExposed(d, kHangMs)) {
            // Drawn and handed to the server before the screen is taken.
            d->repaint();
            QGuiApplication::sync();
            // Window 0 is the whole screen, so the picture shows the frame and its place too. The
            // name holds the resolution, which keeps the runs at different sizes apart.
            d->screen()->grabWindow(0).save(QString("%1/reference-%2dpi-%3.png")
                                                .arg(qEnvironmentVariable("ARTIFACTS"))
                                                .arg(qEnvironmentVariable("QT_FONT_DPI", "96"), command));
        }
        // OK answers a click where it shows.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
}

// A larger text asked for both by resolution and by QT_SCALE_FACTOR is
// magnified once, by the factor named, never by the two multiplied.
void ReferenceTest::textAtOneScale()
{
    // The scale factor wins when both are set; otherwise the resolution counts, with 96 dpi as
    // one: 192 gives 2.
    const qreal named = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0;
    // With neither variable set the value is 0, which stands for no magnification.
    const qreal scale = named > 0 ? named : 1;
    WhileModal<MessageDialog>("Spisok", [&](MessageDialog* d) {
        const QFontInfo font(TextOf(d)->font());
        // The font's size is in logical pixels; the device ratio turns it into pixels of the
        // screen, so both ways of enlarging are measured alike.
        const qreal devicePixels = font.pixelSize() * d->devicePixelRatioF();
        // A point is 1/72 inch: 9 pt at 96 dpi is 12 pixels, and 24 at a scale of 2. Magnified by
        // both settings it would be 48.
        const qreal expected = font.pointSizeF() * 96 / 72 * scale;
        // The tolerance is there because the logical pixel size is a whole number, and a large
        // device ratio magnifies its rounding.
        QVERIFY2(std::abs(devicePixels - expected) <= 1.5,
                 qPrintable(QString("expected the %1 pt text %2 screen pixels high (%3 times), saw %4 (%5 logical "
                                    "pixels at %6 dpi, %7 screen pixels each)")
                                .arg(font.pointSizeF())
                                .arg(expected)
                                .arg(scale)
                                .arg(devicePixels)
                                .arg(font.pixelSize())
                                .arg(d->screen()->logicalDotsPerInchY())
                                .arg(d->devicePixelRatioF())));
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

void ReferenceTest::visibleToScreenReaders()
{
    WhileModal<MessageDialog>("Otdel", [&](MessageDialog* d) {
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QString::fromStdString(Application->Title()));
        // Both stay false if no child has the role looked for, so a missing element fails as
        // surely as a wrong name.
        bool text = false, button = false;
        for (int i = 0; i < dialog->childCount(); ++i) {
            QAccessibleInterface* child = dialog->child(i);
            // The name holds the whole text with LF line ends, just as the label has it.
            if (child->role() == QAccessible::StaticText)
                text = child->text(QAccessible::Name) == QString::fromStdString(OtdelText).replace("\r\n", "\n");
            if (child->role() == QAccessible::Button)
                button = child->text(QAccessible::Name) == "OK";
        }
        QVERIFY2(text, "the text is readable");
        QVERIFY2(button, "the OK button is readable");
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

void ReferenceTest::repeatedOpeningKeepsMemory()
{
    const char* commands[] = {"Spisok", "Otdel", "Help"};
    long settled = 0;
    // The three texts take turns, so each dialog replaces one of another size and content.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        // The first 50 openings fill caches for fonts, styles and the like; only growth after them
        // counts.
        if (cycle == 50)
            settled = ResidentKiB();
        // Set inside the dialog's function and tested outside it, so that a failure ends the test
        // itself instead of only that function.
        bool same = false;
        const char* command = commands[cycle % 3];
        WhileModal<MessageDialog>(command, [&](MessageDialog* d) {
            same = TextOf(d)->text() == QString::fromStdString(TextNamed(command)).replace("\r\n", "\n");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(same);
    }
    const long growth = ResidentKiB() - settled;
    qInfo("resident memory after 1000 dialogs: %+ld KiB since the 50th", growth);
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory in quarantine
    // 1 MiB over the last 950 dialogs, a little more than 1 KiB for each: room for noise, but not
    // for a dialog kept alive every time.
    QVERIFY2(growth < 1024, qPrintable(QString("grew by %1 KiB").arg(growth)));
#endif
}

void ReferenceTest::readableLineByLine_data() { dialogShowsTheText_data(); }

// A reader goes through the text by its Text interface: each line exactly as
// the list has it, and the characters one by one.
void ReferenceTest::readableLineByLine()
{
    QFETCH(QString, command);
    const QString text = QString::fromStdString(TextNamed(command)).replace("\r\n", "\n");
    WhileModal<MessageDialog>(qPrintable(command), [&](MessageDialog* d) {
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(TextOf(d));
        // Null if the label offers no Text interface; the check that follows stops the function
        // before it is used.
        QAccessibleTextInterface* reading = label ? label->textInterface() : nullptr;
        QVERIFY(reading);
        QCOMPARE(reading->characterCount(), int(text.size()));
        QCOMPARE(reading->text(0, reading->characterCount()), text);
        QStringList lines;
        // Each step starts where the last line ended. That `start` equals `at` shows that the
        // lines leave no gap and do not overlap.
        for (int at = 0, start = 0, end = 0; at < reading->characterCount(); at = end) {
            lines << reading->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, at);
        }
        // Joined with nothing between, since each line brings its own LF along.
        QCOMPARE(lines.join(QString()), text);
        // A last line without LF counts as well: "a\nb" and "a\nb\n" both have two lines.
        QCOMPARE(lines.size(), int(text.count(u'\n') + (text.endsWith(u'\n') ? 0 : 1)));
        // An LF may stand only at the end of a line; one further inside would mean two lines read
        // as one.
        for (const QString& line : lines)
            QVERIFY2(line.indexOf(u'\n') == -1 || line.indexOf(u'\n') == line.size() - 1, qPrintable(line));
        int start = 0, end = 0;
        QCOMPARE(reading->textAtOffset(3, QAccessible::CharBoundary, &start, &end), text.mid(3, 1));
        // The line after the one holding offset 0 is the second. value(1) gives an empty string if
        // there is none, where an index would assert.
        QCOMPARE(reading->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), lines.value(1));
        QCOMPARE(label->text(QAccessible::Name), text);  // read whole when the dialog opens
        d->close();
    });
}

// The dialog is modal to a reader, and the main window insensitive under it.
void ReferenceTest::modalToScreenReaders()
{
    // Taken once and asked for its state three times: before, while and after the dialog is up.
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(WindowFromHandle(Form1->Handle()));
    QVERIFY(main);
    QVERIFY(!main->state().disabled);
    WhileModal<MessageDialog>("Help", [&](MessageDialog* d) {
        QVERIFY(QAccessible::queryAccessibleInterface(d)->state().modal);
        QVERIFY(main->state().disabled);
        d->close();
    });
    // The window must come back once the dialog is closed; checking only the disabled state would
    // miss one that stays so.
    QVERIFY(!main->state().disabled);
}

int main(int argc, char** argv)
{
    // Must come before the application object, since Qt reads its environment settings while that
    // is constructed.
    SetQtTestEnvironment();
    TApplication application(argc, argv);
    ReferenceTest test;
    // The result is the exit status, by which a test runner tells success from failure. The test
    // object goes before the application, being made after it.
    return ExecTests(&test, argc, argv);
}

#include "tst_reference.moc"
