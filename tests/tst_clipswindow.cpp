// The knowledge-base window with the real CLIPS library: a knowledge base in
// each encoding asked and answered, the buttons and their keys, what it says
// of files it cannot load, and the bounds that keep it answering: a rule
// without end, output without end, a question nobody answers, (exit).
#include "TestMain.h"
#include "platform/clips/ClipsLibrary.h"
#include "platform/clips/PendingOutput.h"
#include "platform/qt/clipswindow/ClipsWindow.h"
#include "platform/qt/clipswindow/TerminalAccessible.h"
#include "platform/qt/clipswindow/TranscriptView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Only a hang reaches it.
const int kDeadline = 60000;

// `text` in Windows-1251: ASCII, the Cyrillic letters and the quotation marks.
QByteArray Windows1251(const QString& text)
{
    // One UTF-16 unit gives one byte. For example щ, U+0449, lies 0x39 past U+0410 and becomes
    // 0xC0 + 0x39 = 0xF9. A letter without a branch here ends the run, so that a test text cannot
    // turn into other bytes unnoticed.
    QByteArray bytes;
    for (const QChar c : text) {
        // Ё (U+0401) and ё (U+0451) lie outside the run from U+0410 to U+044F, so the arithmetic
        // for the other letters does not reach them and they need a branch of their own.
        const char16_t u = c.unicode();
        if (u < 0x80)
            bytes += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            bytes += char(0xC0 + (u - 0x410));
        else if (u == u'Ё' || u == u'ё')
            bytes += char(u == u'Ё' ? 0xA8 : 0xB8);
        else if (u == u'«' || u == u'»')
            bytes += char(u == u'«' ? 0xAB : 0xBB);
        else
            qFatal("no Windows-1251 byte for U+%04X", unsigned(u));
    }
    return bytes;
}

// Asks a question with (read), answers by rules, then asks for a line.
const char16_t* const kQuestions = uR"((deftemplate answer (slot value))
(defrule ask
   =>
   (printout t "Какая буква из ш щ ъ ы ь э ю я? ")
   (bind ?a (read))
   (assert (answer (value ?a))))
(defrule right
   (answer (value щ))
   =>
   (printout t "Верно: щ" crlf)
   (printout t "Строка? ")
   (bind ?l (readline))
   (printout t "Прочитано «" ?l "», букв " (str-length ?l) crlf))
(defrule wrong
   (answer (value ?v&~щ))
   =>
   (printout t "Не то: " ?v crlf))
)";

// The needles in the tests rely on the plain text joining the transcript's lines with "\n"; one
// needle can thus pin down several lines and their order.
QString Text(const ClipsWindow& window) { return window.Transcript()->toPlainText(); }

QString StateName(ClipsEngine::State state)
{
    // There is no default, so that a compiler can warn of a state added later without a name here.
    switch (state) {
    case ClipsEngine::State::Idle:
        return "waiting for a command";
    case ClipsEngine::State::Busy:
        return "busy";
    case ClipsEngine::State::Reading:
        return "waiting for an answer";
    case ClipsEngine::State::Ended:
        return "ended";
    }
    return {};
}

// The system's reason for `error`, in the user's language, as the window
// tells it.
QString Reason(int error) { return QString::fromUtf8(g_strerror(error)); }

QByteArray Explain(const QString& expected, const ClipsWindow& window)
{
    const QString text = Text(window);
    // The transcript goes in last: a "%1" that CLIPS printed is then never taken for a place still
    // to be filled.
    return QStringLiteral("expected %1; saw CLIPS %2, the transcript (%3 characters) ending:\n%4")
        .arg(expected, StateName(window.State()))
        .arg(text.size())
        .arg(text.right(3000))
        .toUtf8();
}

// Calls `seen` with every event `object` gets, while it lives.
class EventWatch : public QObject {
public:
    // The lambda handed over may hold references, so what it refers to has to outlive the watch.
    // Qt drops the filter by itself when the watch is destroyed.
    EventWatch(QObject* object, std::function<void(QEvent*)> seen) : seen_(std::move(seen))
    {
        object->installEventFilter(this);
    }

protected:
    // A filter runs before the object handles the event, so `seen_` finds the state the object is
    // about to act on. Returning false lets the event go on to the object; true would swallow it,
    // paint events included.
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> seen_;
};

}  // namespace

// A macro and not a function, because QVERIFY2 returns from the function it stands in: a failed
// wait has to end the test itself. The wait runs the event loop, so the window goes on working
// meanwhile. The needle may stand anywhere in the transcript, and one that is there already passes
// at once.
#define WAIT_FOR_TEXT(window, needle)                                                                                  \
    do {                                                                                                               \
        const QString wanted_ = (needle);                                                                              \
        const bool seen_ = QTest::qWaitFor([&] { return Text(window).contains(wanted_); }, kDeadline);                 \
        QVERIFY2(seen_, Explain("the transcript to say «" + wanted_ + "»", window).constData());                       \
    } while (0)

// This looks at the state now and again while events run, so it suits states that last until
// something is done about them. A state that comes and goes between two looks can be missed.
#define WAIT_FOR_STATE(window, wanted)                                                                                 \
    do {                                                                                                               \
        const bool seen_ = QTest::qWaitFor([&] { return (window).State() == (wanted); }, kDeadline);                   \
        QVERIFY2(seen_, Explain("CLIPS " + StateName(wanted), window).constData());                                    \
    } while (0)

// The tests share one folder and one loaded library, and each row opens a window of its own. The
// helpers stand above `private slots`, since QtTest would run a slot without arguments as a test.
// Files stay in the folder from one test to the next, until the object goes.
class ClipsWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Set once by initTestCase. Open can use it unchecked, since QtTest runs none of the tests
    // when initTestCase fails.
    const ClipsLibrary* clips_ = nullptr;

    // Gives back the full path. Failure ends the run with qFatal, because QVERIFY's bare return
    // does not compile in a function that returns a value. A folder within `name` has to exist
    // already: opening a QFile makes none.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        // The bytes may still be in QFile's buffer here; they reach the file when `file` is
        // destroyed on return, before the caller can open a window on it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Returns without waiting for the load, so a caller waits for a text or a state before it
    // relies on one. The window lives until the test function drops the pointer, also after it has
    // been closed.
    std::unique_ptr<ClipsWindow> Open(const QString& path)
    {
        auto window = std::make_unique<ClipsWindow>(*clips_, QFile::encodeName(path).toStdString());
        window->show();
        return window;
    }
    // The text is set whole and not key by key, so Cyrillic needs no key codes and whatever stood
    // in the line is replaced. Return then sends it as a user would.
    static void Type(ClipsWindow& window, const QString& line)
    {
        window.Input()->setText(line);
        QTest::keyClick(window.Input(), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        std::string why;
        clips_ = LoadClipsLibrary(&why);
        QVERIFY2(clips_, ("expected CLIPS's library to load, saw: " + why).c_str());
        // Done once, before a test makes a window; readersSeeATerminal counts on it when it asks
        // for the transcript's interface and expects the role of a terminal.
        InstallTranscriptAccessible();
    }

    void answersInEveryEncoding_data()
    {
        // The same rules in four forms of bytes have to lead to the same talk. `windows1251` tells
        // whether the window should also say that it converted the file.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1251");
        const QString lf = QString::fromUtf16(kQuestions);
        QString crlf = lf;
        crlf.replace("\n", "\r\n");
        QTest::newRow("Windows-1251, CR LF") << Windows1251(crlf) << true;
        QTest::newRow("Windows-1251, LF") << Windows1251(lf) << true;
        QTest::newRow("UTF-8, LF") << lf.toUtf8() << false;
        // The three bytes in front are UTF-8's mark. This row expects no note of a conversion, and
        // the first construct has to be read in spite of the mark.
        QTest::newRow("UTF-8 with its mark, CR LF") << "\xEF\xBB\xBF" + crlf.toUtf8() << false;
    }
    void answersInEveryEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1251);
        const auto window = Open(Write("doc.CLP", bytes));
        QCOMPARE(window->windowTitle(), QStringLiteral("doc.CLP — CLIPS"));
        // Waiting for the verdict comes first: the lines about the loading stand above it, so the
        // check after it can look once, without a wait of its own.
        WAIT_FOR_TEXT(*window, "CLIPS принял базу знаний «doc.CLP» (TRUE).\nДальше нажмите «Сброс», затем «Запуск» "
                               "(или введите (reset), затем (run)).\n");
        const QString loading = "Загружается база знаний «doc.CLP».\n";
        const QString note = "Она записана в Windows-1251: CLIPS получает её в UTF-8, файл остаётся как был.\n";
        // For Windows-1251 the note has to follow the loading line directly; for UTF-8 it must not
        // appear at all, which the comparison with `windows1251` covers in both directions.
        QVERIFY2(Text(*window).contains(windows1251 ? loading + note : loading) &&
                     Text(*window).contains(note) == windows1251,
                 Explain(loading + (windows1251 ? note : "(no note of Windows-1251)"), *window).constData());
        QTest::mouseClick(window->ResetButton(), Qt::LeftButton);
        // Clicked without waiting for the reset to end: the two commands have to be carried out
        // one after the other, however quickly the clicks come.
        QTest::mouseClick(window->RunButton(), Qt::LeftButton);
        WAIT_FOR_TEXT(*window, "Какая буква из ш щ ъ ы ь э ю я? ");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Reading);
        // The rule `right` compares with a щ written in the knowledge base, so it fires only if
        // the file's letter and the typed one reach CLIPS as the same bytes.
        Type(*window, "щ");
        WAIT_FOR_TEXT(*window, "Какая буква из ш щ ъ ы ь э ю я? щ\nВерно: щ\nСтрока? ");
        Type(*window, "шщъыьэюя ЁЖ");
        // Eight letters, a space and two letters make 11 characters. In UTF-8 they are 21 bytes,
        // so the number also shows that CLIPS counts characters.
        WAIT_FOR_TEXT(*window, "Прочитано «шщъыьэюя ЁЖ», букв 11");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
    }

    // The window's program starts CLIPS before its window and shows the window
    // once CLIPS is done with the load: the first frame painted already holds
    // what CLIPS said of the knowledge base and the prompt for where it got
    // to. One that does not settle in time shows all the same, busy.
    void theFirstFrameHoldsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("prompt");
        // How long the window may wait for the load: for a load that ends, as
        // long as only a hang takes.
        QTest::addColumn<int>("patience");
        QTest::newRow("taken")
            << Windows1251(QString::fromUtf16(kQuestions))
            << "CLIPS принял базу знаний «first.clp» (TRUE).\nДальше нажмите «Сброс», затем «Запуск» "
               "(или введите (reset), затем (run)).\n"
            << "Команда CLIPS:" << kDeadline;
        // The construct is never closed, so the load ends with a refusal, and the prompt for a
        // command has to be there all the same.
        QTest::newRow("refused") << QByteArray("(defrule") << "CLIPS не принял базу знаний «first.clp» (FALSE)"
                                 << "Команда CLIPS:" << kDeadline;
        // A defglobal's value is worked out while the file loads, so (read) stops CLIPS in the
        // middle of the load. That counts as settled too: the first frame has to show the question
        // and the prompt for an answer.
        QTest::newRow("a question while it loads")
            << Windows1251("(defglobal ?*x* = (progn (printout t \"Ответ на вопрос щ? \") (read)))")
            << "Загружается база знаний «first.clp».\nОна записана в Windows-1251: CLIPS получает её в UTF-8, файл "
               "остаётся как был.\nОтвет на вопрос щ? "
            << "Ответ:" << kDeadline;
        // The value never finishes, so the 100 ms run out and the window shows while CLIPS is
        // busy. The empty `said` is contained in any text, which leaves the prompt as the check
        // for this row.
        QTest::newRow("a load without end")
            << QByteArray("(defglobal ?*x* = (while TRUE do (+ 1 1)))") << QString() << "CLIPS работает:" << 100;
    }
    void theFirstFrameHoldsTheLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        QFETCH(QString, prompt);
        QFETCH(int, patience);
        const std::string path = QFile::encodeName(Write("first.clp", bytes)).toStdString();
        // The engine is started as an argument, so it is at work before the window's constructor
        // runs, the order this test is about.
        ClipsWindow window(ClipsWindow::StartEngine(*clips_, path), path);
        QString painted, paintedPrompt;
        bool paintedOnce = false;
        const auto watch = [&](QEvent* event) {
            // Later paints are passed over, so that text arriving after the first frame cannot
            // make up for what that frame lacked.
            if (event->type() == QEvent::Paint && !paintedOnce) {
                paintedOnce = true;
                painted = Text(window);
                paintedPrompt = window.Prompt()->text();
            }
        };
        // Installed before the window is shown, or the first paint could be missed. Declared after
        // the window and what the lambda refers to, so it is destroyed before them.
        EventWatch watcher(&window, watch);
        window.ShowWhenSettled(std::chrono::milliseconds(patience));
        QVERIFY2(QTest::qWaitFor([&] { return paintedOnce; }, kDeadline), "expected the window to be painted");
        QVERIFY2(painted.contains(said), qPrintable("expected the first frame to say «" + said + "», it said:\n" +
                                                    painted + "\nand later:\n" + Text(window)));
        QVERIFY2(paintedPrompt == prompt,
                 qPrintable("expected the first frame's prompt «" + prompt + "», saw «" + paintedPrompt + "»"));
        window.close();
        // In the row without end CLIPS is still in its loop here, so closing the window has to
        // break into a load as well as into a command.
        QVERIFY2(window.Engine().WaitEnded(std::chrono::milliseconds(kDeadline)),
                 Explain("CLIPS to end once its window closed", window).constData());
    }

    void keysResetRunAndReload()
    {
        const auto window = Open(Write("keys.clp", Windows1251(QString::fromUtf16(kQuestions))));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        // Ctrl+E resets and Ctrl+R runs; the wait below expects the two commands in the transcript
        // in that order, as if they had been typed.
        QTest::keyClick(window->Input(), Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(window->Input(), Qt::Key_R, Qt::ControlModifier);
        WAIT_FOR_TEXT(*window, "CLIPS> (reset)\nCLIPS> (run)\nКакая буква");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Reading);
        // Any answer but щ fires `wrong`, which asks nothing more, so this run ends without a
        // second question.
        Type(*window, "ы");
        WAIT_FOR_TEXT(*window, "Не то: ы");
        // Reloaded while a question waits: the question is given up.
        Write("keys.clp", Windows1251("(defrule again => (printout t \"Новая база: ю\" crlf))"));
        // The file on disk has changed, but CLIPS still holds the rules it loaded before: this run
        // asks the old question, and Ctrl+L then finds it waiting.
        Type(*window, "(reset)");
        Type(*window, "(run)");
        WAIT_FOR_TEXT(*window, "Какая буква из ш щ ъ ы ь э ю я? ");
        // The first run left the same question in the transcript, so it is this state that shows
        // the second run has reached its (read).
        WAIT_FOR_STATE(*window, ClipsEngine::State::Reading);
        QTest::keyClick(window->Input(), Qt::Key_L, Qt::ControlModifier);
        // One needle over three lines pins the order: the waiting question is broken off first,
        // then the load begins, and the new contents are converted as the old ones were.
        WAIT_FOR_TEXT(*window, "(прервано)\nЗагружается база знаний «keys.clp».\nОна записана в Windows-1251");
        QTest::mouseClick(window->ResetButton(), Qt::LeftButton);
        QTest::mouseClick(window->RunButton(), Qt::LeftButton);
        WAIT_FOR_TEXT(*window, "Новая база: ю");
    }

    // The transcript has the focus, as a terminal has: what is typed there
    // goes to the input line and shows at the transcript's end, letter by
    // letter, until Enter hands it to CLIPS.
    void typingIntoTheTranscript()
    {
        const auto window = Open(Write("typing.clp", Windows1251(QString::fromUtf16(kQuestions))));
        // The cast gives both sides one type, which QCOMPARE needs.
        QCOMPARE(window->focusWidget(), static_cast<QWidget*>(window->Transcript()));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        // The keys go to the transcript here and not to the input line: the shortcuts have to work
        // from either.
        QTest::keyClick(window->Transcript(), Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(window->Transcript(), Qt::Key_R, Qt::ControlModifier);
        WAIT_FOR_STATE(*window, ClipsEngine::State::Reading);
        const QString question = "Какая буква из ш щ ъ ы ь э ю я? ";
        QTest::keyClick(window->Transcript(), Qt::Key_X);
        // Looked at without a wait: a typed letter has to show as soon as its key has been
        // handled, before CLIPS has any part in it.
        QVERIFY2(Text(*window).endsWith(question + "x"), Explain("the letter typed at the end", *window).constData());
        QTest::keyClick(window->Transcript(), Qt::Key_Backspace);
        QVERIFY2(Text(*window).endsWith(question), Explain("the letter gone again", *window).constData());
        // The letter travels as the event's text, since keyClick takes a key code or a plain char
        // and neither can carry щ.
        QTest::sendKeyEvent(QTest::Click, window->Transcript(), Qt::Key_unknown, QStringLiteral("щ"), Qt::NoModifier);
        QCOMPARE(window->Input()->text(), QStringLiteral("щ"));
        QTest::keyClick(window->Transcript(), Qt::Key_Return);
        WAIT_FOR_TEXT(*window, question + "щ\nВерно: щ\nСтрока? ");
        QCOMPARE(window->Input()->text(), QString());
        // The letter was on screen before Enter, and the sent answer is shown as well. The one has
        // to take the place of the other, or the question would be followed by «щщ».
        QVERIFY2(!Text(*window).contains(question + "щщ"), Explain("the answer shown once", *window).constData());
    }

    void typedCommands()
    {
        const auto window = Open(Write("empty.clp", ""));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(+ 1 2)");
        // The needle holds the command as well as its result, so a 3 elsewhere in the transcript
        // cannot satisfy it.
        WAIT_FOR_TEXT(*window, "CLIPS> (+ 1 2)\n3\n");
        // A command over two lines is one command.
        Type(*window, "(str-cat \"шщ\"");
        // The first line leaves its parenthesis open, so CLIPS has to wait for this one. The
        // needle below has no second "CLIPS> " between them, and the result joins the letters of
        // both.
        Type(*window, "\"ъя\")");
        WAIT_FOR_TEXT(*window, "CLIPS> (str-cat \"шщ\"\n\"ъя\")\n\"шщъя\"\n");
        Type(*window, "(str-length \"шщъыьэюя\")");
        // Eight letters take 16 bytes in UTF-8, so 8 is a count of characters. The newlines on
        // both sides keep it from matching a digit within a line.
        WAIT_FOR_TEXT(*window, "\n8\n");
    }

    // Numbers read and print as the clips program's, with a point, also in
    // a locale whose decimal mark is a comma (tst_clipswindow_ru runs this
    // under Russian's, and says so in CLIPSDOCS_TEST_DECIMAL_COMMA).
    void numbersReadAsCLIPSReadsThem()
    {
        // Makes sure that the comma is really in force: under a locale with a point the checks
        // below would pass without having tried what that run is for.
        if (qEnvironmentVariableIsSet("CLIPSDOCS_TEST_DECIMAL_COMMA"))
            QVERIFY2(std::string(std::localeconv()->decimal_point) == ",",
                     ("expected the program's locale to write numbers with a comma, saw \"" +
                      std::string(std::localeconv()->decimal_point) + "\"")
                         .c_str());
        // The 1.5 is read from the file, the 0.25 below from a typed command. A reader that
        // follows a comma locale would stop at the point and make this 1, and the product would
        // not be 3.0.
        const auto window = Open(Write("rate.clp", "(defglobal ?*rate* = 1.5)\n"));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(* ?*rate* 2)");
        WAIT_FOR_TEXT(*window, "CLIPS> (* ?*rate* 2)\n3.0\n");
        Type(*window, "(+ 0.25 1)");
        WAIT_FOR_TEXT(*window, "CLIPS> (+ 0.25 1)\n1.25\n");
        // Turning a number into a string is another way out than printing a result, so it is tried
        // separately.
        Type(*window, "(str-cat 2.5)");
        WAIT_FOR_TEXT(*window, "CLIPS> (str-cat 2.5)\n\"2.5\"\n");
    }

    void loadsFurtherFilesFromItsFolder()
    {
        // Write makes no folders, so this one has to be there first.
        QDir(folder_.path()).mkpath("kb");
        // The name in (load) has no folder: it has to be found beside main.clp, wherever the test
        // itself was started. The second file is in Windows-1251 too, so it has to be converted
        // like the first.
        Write("kb/main.clp", Windows1251("(defrule start => (load \"more.clp\") (printout t \"загружено\" crlf))"));
        Write("kb/more.clp", Windows1251("(defrule more => (printout t \"ещё: ш щ ъ ы ь э ю я\" crlf))"));
        const auto window = Open(folder_.filePath("kb/main.clp"));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(reset)");
        Type(*window, "(run)");
        WAIT_FOR_TEXT(*window, "загружено");
        // The first run loaded `more` while it was under way. This reset and run start with the
        // rule in place, so its output has to come by now at the latest.
        Type(*window, "(reset)");
        Type(*window, "(run)");
        WAIT_FOR_TEXT(*window, "ещё: ш щ ъ ы ь э ю я");
        Type(*window, "(load \"nowhere.clp\")");
        // The reason is followed by FALSE, the value (load) gives back to CLIPS, so a rule can
        // tell that the load failed.
        WAIT_FOR_TEXT(*window, "Базу знаний «nowhere.clp» не удалось прочитать: " + Reason(ENOENT) + ".\nFALSE\n");
    }

    void toldWhatBecameOfTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        // Two rows use the same file: this one looks for CLIPS's own message, the next for what
        // the window adds below it.
        QTest::newRow("syntax error") << "broken.clp"
                                      << "[EXPRNPSR3] Missing function declaration for defrule.";
        QTest::newRow("syntax error, told in Russian")
            << "broken.clp"
            << "CLIPS не принял базу знаний «broken.clp» (FALSE): что ему помешало, сказано выше.";
        QTest::newRow("missing") << "missing.clp"
                                 << "Базу знаний «missing.clp» не удалось прочитать: " + Reason(ENOENT) + ".";
        QTest::newRow("a folder") << "folder.clp"
                                  << "Базу знаний «folder.clp» не удалось прочитать: " + Reason(EISDIR) + ".";
        QTest::newRow("a named pipe") << "pipe.clp"
                                      << "Базу знаний «pipe.clp» не удалось прочитать: это не обычный файл.";
        QTest::newRow("64 GiB") << "huge.clp"
                                << "База знаний «huge.clp» не загружена: файл занимает 64.0 ГБ,\nа база знаний "
                                   "читается, только если она не больше 16.0 МБ.";
        QTest::newRow("empty") << "empty.clp"
                               << "Загружается база знаний «empty.clp».\nCLIPS принял базу знаний «empty.clp» (TRUE).";
    }
    void toldWhatBecameOfTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        // The first rule lacks its last parenthesis, so the second "(defrule" is read as a
        // function call among its actions; hence the complaint about a missing function.
        Write("broken.clp", Windows1251("(defrule щ => (printout t \"ш\" crlf)\n(defrule"));
        Write("empty.clp", "");
        QDir(folder_.path()).mkpath("folder.clp");
        // From the second row on the pipe exists and this fails, which does no harm. Opening a
        // pipe to read normally waits for a writer, and none comes here, so a window that opened
        // it that way would hang.
        mkfifo(QFile::encodeName(folder_.filePath("pipe.clp")).constData(), 0600);
        QFile huge(folder_.filePath("huge.clp"));
        // Growing the file writes no data, so it takes next to no disk where the file system keeps
        // holes. The 64 is widened before the shift because 64 << 30 does not fit an int.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(64) << 30));
        huge.close();
        const auto window = Open(folder_.filePath(name));
        WAIT_FOR_TEXT(*window, said);
        // Whatever became of the file, CLIPS has to be left ready for a command.
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
    }

    void aRuleWithoutEndIsHalted()
    {
        // The rule retracts the fact that fired it and asserts it anew, so it is always due again,
        // with one fact at a time. The deffacts puts the first (x) there at the reset.
        const auto window = Open(Write("loop.clp", "(defrule loop ?f <- (x) => (retract ?f) (assert (x)))\n"
                                                   "(deffacts start (x))"));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        QTest::mouseClick(window->ResetButton(), Qt::LeftButton);
        QTest::mouseClick(window->RunButton(), Qt::LeftButton);
        // The command's echo is awaited first, so that the busy state seen next is less easily
        // that of the load or the reset.
        WAIT_FOR_TEXT(*window, "CLIPS> (run)");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Busy);
        // The window answers meanwhile: typing reaches the input line.
        QTest::keyClicks(window->Input(), "(facts)");
        QCOMPARE(window->Input()->text(), QStringLiteral("(facts)"));
        QTest::keyClick(window->Input(), Qt::Key_Escape);
        WAIT_FOR_TEXT(*window, "(прервано)");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        // And CLIPS is itself again.
        window->Input()->clear();
        Type(*window, "(* 6 7)");
        // With a newline on each side the needle matches the result and not the command's own
        // text.
        WAIT_FOR_TEXT(*window, "\n42\n");
    }

    void outputWithoutEndIsBounded()
    {
        // 100 MB in lines of 100 bytes, then a last line.
        const auto window = Open(Write("flood.clp", R"((defrule flood
   =>
   (loop-for-count (?i 1 1000000)
      (printout t "строка, которой нет конца: ш щ ъ ы ь э ю я ............................" crlf))
   (printout t "последняя строка" crlf)))"));
        // There is no (reset) here: the test counts on the rule being ready to run once it is
        // loaded.
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(run)");
        // The last line has to arrive: it is the oldest output that may be given up, not the
        // newest.
        WAIT_FOR_TEXT(*window, "последняя строка");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        const int lines = window->Transcript()->document()->blockCount();
        QVERIFY2(lines <= TranscriptView::kLines,
                 qPrintable(QString("expected at most %1 lines kept, saw %2").arg(TranscriptView::kLines).arg(lines)));
        // The oldest lines gave way, the load report first among them.
        QVERIFY2(!Text(*window).contains("База знаний «flood.clp»"),
                 Explain("the oldest lines gone", *window).constData());
    }

    // A line with no end, in pieces that cut characters in two, taken now and
    // then as the window takes it: whole characters each time, in lines of
    // a bounded length, and no more kept than the bound.
    void pendingOutputBreaksAndBounds()
    {
        // The text below is a million letters of two bytes each, 2,000,000 bytes against a bound
        // of 65,536, so part of it has to be left out.
        const std::size_t bound = 64 * 1024;
        PendingOutput pending(bound);
        std::string line;
        for (int i = 0; i < 1000000; ++i)
            line += "щ";
        // All three count bytes. `wrong` gathers what the lambda finds, because a QVERIFY2 in
        // there would return from the lambda and let the test go on.
        std::size_t given = 0, kept = 0, dropped = 0;
        QString shown, wrong;
        const auto take = [&] {
            const PendingOutput::Taken taken = pending.Take();
            const QString text = QString::fromStdString(taken.text);
            if (taken.text.size() > bound)
                wrong += QString("expected at most %1 bytes kept, saw %2; ").arg(bound).arg(taken.text.size());
            if (text.contains(QChar::ReplacementCharacter))
                wrong += "expected whole characters each time, saw one cut in two; ";
            kept += taken.text.size();
            dropped += taken.dropped;
            // The window notes what was left out on a line of its own.
            shown = (shown + (taken.dropped > 0 ? "\n" : "") + text).right(100000);
        };
        // As 4097 is odd, every other full piece ends within a letter. Between two takes come 31
        // pieces, 127,007 bytes, nearly twice the bound, so output is dropped between takes and
        // not just at the end.
        for (std::size_t at = 0, n = 1; at < line.size(); at += 4097, ++n) {
            const std::string_view piece = std::string_view(line).substr(at, 4097);
            pending.Append(piece);
            given += piece.size();
            if (n % 31 == 0)  // an odd number of bytes: the last character cut in two
                take();
        }
        pending.Append("\n");
        take();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // At least and not exactly: the final newline is not in `given`, and line breaks put in to
        // bound the lines add to `kept`. `dropped > 0` shows that the bound was really reached.
        QVERIFY2(dropped > 0 && dropped + kept >= given,
                 qPrintable(QString("expected the %1 bytes given to be kept or counted as left out, saw %2 kept and "
                                    "%3 left out")
                                .arg(given)
                                .arg(kept)
                                .arg(dropped)));
        for (const QString& piece : shown.split(u'\n')) {
            QVERIFY2(piece.toUtf8().size() <= qsizetype(PendingOutput::kLongestLine),
                     qPrintable(QString("expected lines of at most %1 bytes, saw one of %2")
                                    .arg(PendingOutput::kLongestLine)
                                    .arg(piece.toUtf8().size())));
            // Replacement characters and stray bytes would break this equality. An empty piece
            // passes, with 0 on both sides.
            QVERIFY2(piece.count(u'щ') == piece.size(), "expected nothing but «щ» in the lines");
        }
    }

    void closingEndsCLIPSWhateverItDoes_data()
    {
        QTest::addColumn<QString>("command");
        // The state is kept as an int, since a column of the enum's own type would have to be
        // known to Qt's type system.
        QTest::addColumn<int>("state");
        QTest::newRow("a question nobody answers") << "(run)" << int(ClipsEngine::State::Reading);
        QTest::newRow("a rule without end") << "(while TRUE do (+ 1 1))" << int(ClipsEngine::State::Busy);
        QTest::newRow("nothing") << "" << int(ClipsEngine::State::Idle);
    }
    void closingEndsCLIPSWhateverItDoes()
    {
        QFETCH(QString, command);
        QFETCH(int, state);
        const auto window = Open(Write("close.clp", Windows1251(QString::fromUtf16(kQuestions))));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(reset)");
        // The last row types nothing after the reset, so its window is closed while CLIPS waits
        // for a command.
        if (!command.isEmpty())
            Type(*window, command);
        // The window is closed once CLIPS is in the row's state; closing sooner could catch it in
        // the reset and try something else.
        WAIT_FOR_STATE(*window, ClipsEngine::State(state));
        window->close();
        // Closing hides the window but does not delete it here, so its engine can still be asked.
        // The wait has a limit, so a CLIPS that does not end fails the test instead of holding it
        // up.
        QVERIFY2(window->Engine().WaitEnded(std::chrono::milliseconds(kDeadline)),
                 Explain("CLIPS to end once its window closed", *window).constData());
    }

    void exitEndsOnlyTheWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("typed") << "(exit)";
        QTest::newRow("from a rule") << "(run)";
    }
    void exitEndsOnlyTheWindow()
    {
        QFETCH(QString, command);
        // The rule prints before and after (exit). Checking that «после» is absent shows that the
        // rule was broken off there and not merely that the window closed at its end.
        const auto window =
            Open(Write("exit.clp", "(defrule bye => (printout t \"до свидания\" crlf) (exit) (printout t \"после\"))"));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(reset)");
        Type(*window, command);
        const bool closed = QTest::qWaitFor([&] { return !window->isVisible(); }, kDeadline);
        QVERIFY2(closed, Explain("the window to close on (exit)", *window).constData());
        // The window going away is not enough: CLIPS itself has to have ended as well.
        QVERIFY(window->Engine().WaitEnded(std::chrono::milliseconds(kDeadline)));
        QVERIFY2(!Text(*window).contains("после"), Explain("nothing done after (exit)", *window).constData());
        // This process, which CLIPS's own (exit) would have ended, goes on.
    }

    void copiesTheWholeTranscript()
    {
        const auto window = Open(Write("copy.clp", Windows1251("(defrule say => (printout t \"щи да каша\" crlf))")));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(reset)");
        Type(*window, "(run)");
        WAIT_FOR_TEXT(*window, "щи да каша");
        // Pressed in the input line with nothing selected, so it has to take the whole transcript,
        // wherever the focus is.
        QTest::keyClick(window->Input(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), Text(*window));
        // Ctrl+C copies what is selected in the transcript.
        window->Transcript()->setFocus();
        window->Transcript()->selectAll();
        QTest::keyClick(window->Transcript(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), Text(*window));
    }

    void readersSeeATerminal()
    {
        const auto window = Open(Write("a11y.clp", Windows1251(QString::fromUtf16(kQuestions))));
        WAIT_FOR_STATE(*window, ClipsEngine::State::Idle);
        Type(*window, "(reset)");
        Type(*window, "(run)");
        WAIT_FOR_STATE(*window, ClipsEngine::State::Reading);
        // The interface belongs to Qt, which keeps it for the widget's life, so it is not deleted
        // here.
        QAccessibleInterface* terminal = QAccessible::queryAccessibleInterface(window->Transcript());
        QVERIFY(terminal);
        QCOMPARE(terminal->role(), QAccessible::Terminal);
        QCOMPARE(terminal->text(QAccessible::Name), QStringLiteral("Сеанс CLIPS"));
        QAccessibleTextInterface* text = terminal->textInterface();
        QVERIFY2(text, "expected the transcript to offer the Text interface");
        const QString all = Text(*window);
        QCOMPARE(text->characterCount(), int(all.size()));
        QCOMPARE(text->text(0, text->characterCount()), all);
        const int at = int(all.indexOf("Какая буква"));
        int start = 0, end = 0;
        // The offset lies within the line, and the call has to widen it to the whole line,
        // starting at `at`. No newline follows, as the question is the last line while CLIPS
        // waits.
        QCOMPARE(text->textAtOffset(at + 3, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("Какая буква из ш щ ъ ы ь э ю я? "));
        QCOMPARE(start, at);
        QCOMPARE(text->textAtOffset(at + 1, QAccessible::WordBoundary, &start, &end), QStringLiteral("Какая"));
        QAccessibleInterface* input = QAccessible::queryAccessibleInterface(window->Input());
        // The input line's name follows the prompt: with a question waiting it is «Ответ:», so a
        // screen reader says that an answer is wanted.
        QCOMPARE(input->text(QAccessible::Name), QStringLiteral("Ответ:"));
        QAccessibleInterface* reset = QAccessible::queryAccessibleInterface(window->ResetButton());
        QCOMPARE(reset->text(QAccessible::Name), QStringLiteral("Сброс"));
    }
};

// Written out in place of QTEST_MAIN, which would make the application with no chance to set the
// environment before it. The test is declared after the application and so is destroyed first,
// while Qt is still up.
int main(int argc, char** argv)
{
    SetQtTestEnvironment();
    QApplication application(argc, argv);
    ClipsWindowTest test;
    return ExecTests(&test, argc, argv);
}
#include "tst_clipswindow.moc"
