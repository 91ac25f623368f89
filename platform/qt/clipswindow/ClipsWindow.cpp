/*
 * Drives one CLIPS engine from a window: buttons, shortcuts and the input line send it commands,
 * and its output and state come back as transcript text and a prompt. The engine's callbacks touch
 * no widget; they only queue ShowOutput or ShowState on the window's thread. The text is not
 * carried by the event but fetched with TakeOutput when the queued call runs. The widgets must
 * therefore exist before Listen is called, and CatchUp fetches directly whatever no event has
 * brought yet.
 */
#include "platform/qt/clipswindow/ClipsWindow.h"

#include "platform/names/NameText.h"
#include "platform/qt/clipswindow/TranscriptView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// "/srv/kb.clp" has its last slash at 4, so the name starts at 5: "kb.clp". A path without a slash
// comes back whole.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The window's own keys, which win over the input line's: under X11 a line
// takes Ctrl+E for "to the end", as Emacs does.
const QKeyCombination kResetKey(Qt::CTRL, Qt::Key_E);
const QKeyCombination kRunKey(Qt::CTRL, Qt::Key_R);
const QKeyCombination kInterruptKey(Qt::Key_Escape);
const QKeyCombination kReloadKey(Qt::CTRL, Qt::Key_L);
const QKeyCombination kCopyAllKey(Qt::CTRL | Qt::SHIFT, Qt::Key_C);

// Key and modifiers must match exactly: Ctrl+Shift+E is not the reset key. A new window shortcut
// that the input line also knows has to be added here as well as in AddKeys.
bool WindowKey(const QKeyEvent& event)
{
    const QKeyCombination key = event.keyCombination();
    return key == kResetKey || key == kRunKey || key == kInterruptKey || key == kReloadKey || key == kCopyAllKey;
}

class InputLine : public QLineEdit {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && WindowKey(*static_cast<QKeyEvent*>(event))) {
            // Qt asks the focused widget first whether it wants a key for itself. An ignored event
            // says no, so the key goes on to the window's QShortcut; returning true keeps
            // QLineEdit from claiming it.
            event->ignore();
            return true;
        }
        return QLineEdit::event(event);
    }
};

// Bytes are turned into units of 2^20 with one decimal: 1572864 bytes read as 1.5.
QString SkippedNote(std::size_t bytes)
{
    return QStringLiteral("\n… (пропущено %1 МБ вывода CLIPS: окно хранит только последние строки)\n")
        .arg(double(bytes) / (1 << 20), 0, 'f', 1);
}

}  // namespace

ClipsWindow::ClipsWindow(const ClipsLibrary& clips, const std::string& path)
    : ClipsWindow(StartEngine(clips, path), path)
{
}

ClipsWindow::ClipsWindow(std::unique_ptr<ClipsEngine> engine, const std::string& path)
    : path_(path), shownName_(ShownName(BaseName(path))), engine_(std::move(engine))
{
    // Comes first: AddKeys connects to the transcript, and CatchUp below writes to the transcript
    // and the prompt.
    Build();
    AddKeys();
    setWindowTitle(QString::fromStdString(shownName_) + QStringLiteral(" — CLIPS"));
    ClipsEngine::Events events;
    // From CLIPS's thread to the window's.
    events.output = [this] {
        // With the window as context object, Qt discards calls still queued when the window is
        // destroyed.
        QMetaObject::invokeMethod(
            this, [this] { ShowOutput(); }, Qt::QueuedConnection);
    };
    events.state = [this](ClipsEngine::State state) {
        QMetaObject::invokeMethod(
            this, [this, state] { ShowState(state); }, Qt::QueuedConnection);
    };
    // Listening comes before catching up. The other way round, something said between the two
    // calls would neither be fetched nor announced.
    engine_->Listen(std::move(events));
    CatchUp();
}

std::unique_ptr<ClipsEngine> ClipsWindow::StartEngine(const ClipsLibrary& clips, const std::string& path)
{
    auto engine = std::make_unique<ClipsEngine>(clips);
    engine->Load(path, ShownName(BaseName(path)));
    return engine;
}

void ClipsWindow::ShowWhenSettled(std::chrono::milliseconds patience)
{
    // Whether CLIPS settled or the time ran out makes no difference here. The event loop may not
    // have run yet, so queued events cannot be relied on and CatchUp fetches for itself.
    engine_->WaitSettled(patience);
    CatchUp();
    show();
}

// What CLIPS said and where it got to before the window listened, or since
// the events last queued: shown now, without waiting for the event loop.
void ClipsWindow::CatchUp()
{
    ShowOutput();
    const ClipsEngine::State state = engine_->CurrentState();
    if (state != ClipsEngine::State::Ended)
        ShowState(state);
    else  // closes the window, which must be shown first
        QMetaObject::invokeMethod(
            this, [this] { ShowState(ClipsEngine::State::Ended); }, Qt::QueuedConnection);
}

// engine_ is declared last and so is destroyed first, while the child widgets still stand;
// QWidget's own destructor deletes those afterwards.
ClipsWindow::~ClipsWindow() = default;

void ClipsWindow::Build()
{
    auto* buttons = new QHBoxLayout;
    reset_ = new QPushButton(QStringLiteral("&Сброс"));
    run_ = new QPushButton(QStringLiteral("&Запуск"));
    interrupt_ = new QPushButton(QStringLiteral("&Прервать"));
    reload_ = new QPushButton(QStringLiteral("Загрузить за&ново"));
    reset_->setToolTip(QStringLiteral("(reset): факты базы знаний заново (Ctrl+E)"));
    run_->setToolTip(QStringLiteral("(run): правила базы знаний (Ctrl+R)"));
    interrupt_->setToolTip(QStringLiteral("Остановить то, что CLIPS делает сейчас (Esc)"));
    reload_->setToolTip(QStringLiteral("Прочитать файл базы знаний снова (Ctrl+L)"));
    for (QPushButton* button : {reset_, run_, interrupt_, reload_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    connect(reset_, &QPushButton::clicked, this, &ClipsWindow::Reset);
    connect(run_, &QPushButton::clicked, this, &ClipsWindow::RunRules);
    connect(interrupt_, &QPushButton::clicked, this, &ClipsWindow::Interrupt);
    connect(reload_, &QPushButton::clicked, this, &ClipsWindow::Reload);

    transcript_ = new TranscriptView;
    transcript_->setAccessibleName(QStringLiteral("Сеанс CLIPS"));
    prompt_ = new QLabel(QStringLiteral("CLIPS работает:"));
    input_ = new InputLine;
    prompt_->setBuddy(input_);
    connect(input_, &QLineEdit::returnPressed, this, &ClipsWindow::Enter);
    // Also fires when Enter clears the line, so the transcript is then told of an empty text.
    connect(input_, &QLineEdit::textChanged, transcript_, &TranscriptView::ShowTyping);
    auto* line = new QHBoxLayout;
    line->addWidget(prompt_);
    line->addWidget(input_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(transcript_, 1);
    layout->addLayout(line);
    transcript_->ForwardTypingTo(input_);
    setTabOrder(transcript_, input_);
    transcript_->setFocus();
    // About 80 columns of CLIPS's output by 25 lines, in the desktop's font,
    // as far as the screen has room (large text wraps then).
    const QFontMetrics metrics(transcript_->font());
    QSize size(metrics.horizontalAdvance(QString(84, u'0')), metrics.lineSpacing() * 30);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

void ClipsWindow::AddKeys()
{
    const auto key = [this](QKeySequence sequence, void (ClipsWindow::*act)()) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(kResetKey, &ClipsWindow::Reset);
    key(kRunKey, &ClipsWindow::RunRules);
    key(kInterruptKey, &ClipsWindow::Interrupt);
    key(kReloadKey, &ClipsWindow::Reload);
    // Set up apart from the others because its receiver is the transcript, while the helper above
    // takes only methods of this window.
    auto* copyAll = new QShortcut(kCopyAllKey, this);
    connect(copyAll, &QShortcut::activated, transcript_, &TranscriptView::CopyAll);
}

// «Сброс» starts the consultation over, whatever CLIPS was doing.
void ClipsWindow::Reset()
{
    // The interrupt goes ahead of the command, so that a long run does not hold the reset back.
    engine_->Interrupt();
    engine_->Command("(reset)");
}

// Unlike Reset and Reload, sends no interrupt first: work in progress is not broken off.
void ClipsWindow::RunRules() { engine_->Command("(run)"); }

void ClipsWindow::Interrupt() { engine_->Interrupt(); }

void ClipsWindow::Reload()
{
    engine_->Interrupt();
    // The same path and shown name as for the first load, so the window's title stays right.
    engine_->Load(path_, shownName_);
}

void ClipsWindow::Enter()
{
    // An empty line is sent too, since Enter alone can be an answer. The text goes over as UTF-8.
    engine_->Type(input_->text().toStdString());
    input_->clear();
}

// May run more often than there is text, as events and direct calls overlap; a call that finds
// nothing adds nothing.
void ClipsWindow::ShowOutput()
{
    const PendingOutput::Taken taken = engine_->TakeOutput();
    // The note goes in before the text, because what was dropped is older than what was kept.
    if (taken.dropped > 0)
        transcript_->Append(SkippedNote(taken.dropped));
    if (!taken.text.empty())
        transcript_->Append(QString::fromStdString(taken.text));
}

void ClipsWindow::ShowState(ClipsEngine::State state)
{
    // The state last shown, which can lag behind the engine's own while a change is still queued.
    state_ = state;
    switch (state) {
    case ClipsEngine::State::Idle:
        prompt_->setText(QStringLiteral("Команда CLIPS:"));
        break;
    case ClipsEngine::State::Reading:
        prompt_->setText(QStringLiteral("Ответ:"));
        break;
    case ClipsEngine::State::Busy:
        prompt_->setText(QStringLiteral("CLIPS работает:"));
        break;
    case ClipsEngine::State::Ended:
        // (exit): the window goes with its CLIPS.
        ShowOutput();
        // Leads to closeEvent, so an (exit) and a click on the close button end the same way.
        close();
        break;
    }
}

void ClipsWindow::closeEvent(QCloseEvent* event)
{
    // Only asks for the stop here; the program waits for CLIPS's end after the event loop has
    // finished.
    engine_->Stop();
    event->accept();
}
