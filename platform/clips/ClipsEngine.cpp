#include "platform/clips/ClipsEngine.h"

#include "platform/shell/clips/KnowledgeBaseFile.h"
#include "platform/shell/clips/LoadReport.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string_view>

namespace {

// Above CLIPS's own terminal router, which would read the real stdin.
const int kRouterPriority = 40;

// Everything CLIPS prints on and reads from its terminal.
constexpr std::array<std::string_view, 10> kTerminalNames = {"t",       "stdout", "stdin",    "wprompt", "wdisplay",
                                                             "wdialog", "werror", "wwarning", "wtrace",  "wclips"};

// Each environment lives on its engine's thread, and every callback of
// CLIPS's comes on that thread.
thread_local ClipsEngine* current = nullptr;

// CLIPS's argument-count check: exactly N.
const int kExactly = 0;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool Blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// CLIPS reads and prints numbers with the C library, in the locale of the
// thread that runs it: under a locale whose decimal mark is a comma, as
// Russian's is, "1.5" would read as 1. The clips program never sets a
// locale, so its thread works in the C locale as that program does,
// whatever the rest of the program was set to.
class InTheCLocale {
public:
    InTheCLocale() : locale_(newlocale(LC_ALL_MASK, "C", locale_t(0)))
    {
        if (locale_)
            uselocale(locale_);
    }
    ~InTheCLocale()
    {
        if (!locale_)
            return;
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(locale_);
    }
    InTheCLocale(const InTheCLocale&) = delete;
    InTheCLocale& operator=(const InTheCLocale&) = delete;

private:
    locale_t locale_;
};

}  // namespace

ClipsEngine::ClipsEngine(const ClipsLibrary& clips, Events events)
    : clips_(clips), events_(std::move(events)), thread_([this] { Run(); })
{
}

ClipsEngine::~ClipsEngine()
{
    Stop();
    thread_.join();
}

void ClipsEngine::Queue(Item item)
{
    const std::lock_guard lock(mutex_);
    if (stop_)
        return;
    items_.push_back(std::move(item));
    changed_.notify_all();
}

void ClipsEngine::Load(const std::string& path, const std::string& shownName) { Queue({Kind::Load, path, shownName}); }

void ClipsEngine::Command(const std::string& command) { Queue({Kind::Command, command, {}}); }

void ClipsEngine::Type(const std::string& line) { Queue({Kind::Line, line, {}}); }

void ClipsEngine::Interrupt()
{
    const std::lock_guard lock(mutex_);
    items_.clear();
    if (working_ && environment_) {
        interrupted_ = true;
        clips_.SetHaltExecution(environment_, 1);
        clips_.EnvSetHaltRules(environment_, 1);
    }
    changed_.notify_all();
}

void ClipsEngine::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    Interrupt();
}

bool ClipsEngine::WaitEnded(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return ended_; });
}

void ClipsEngine::Listen(Events events)
{
    const std::lock_guard lock(eventsMutex_);
    events_ = std::move(events);
}

bool ClipsEngine::WaitSettled(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] {
        return ended_ || state_ == State::Reading || (state_ == State::Idle && !working_ && items_.empty());
    });
}

// Work taken or queued makes it busy already, though its thread may not
// have said so yet.
ClipsEngine::State ClipsEngine::CurrentState()
{
    const std::lock_guard lock(mutex_);
    return state_ == State::Idle && (working_ || !items_.empty()) ? State::Busy : state_;
}

void ClipsEngine::SetState(State state)
{
    {
        const std::lock_guard lock(mutex_);
        if (state_ == state)
            return;
        state_ = state;
        changed_.notify_all();
    }
    const std::lock_guard lock(eventsMutex_);
    if (events_.state)
        events_.state(state);
}

void ClipsEngine::TellOutput()
{
    const std::lock_guard lock(eventsMutex_);
    if (events_.output)
        events_.output();
}

void ClipsEngine::Print(const std::string& text)
{
    if (text.empty())
        return;
    atLineStart_ = text.back() == '\n';
    if (output_.Append(text))
        TellOutput();
}

// What we say ourselves starts a line of its own, after a question CLIPS
// left open, say.
void ClipsEngine::PrintLine(const std::string& text) { Print((atLineStart_ ? "" : "\n") + text + "\n"); }

void ClipsEngine::Run()
{
    const InTheCLocale locale;
    current = this;
    if (!SetUp()) {
        PrintLine("CLIPS не запустился: ему не хватило памяти.");
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            working_ = false;
            if (!stop_ && items_.empty()) {
                lock.unlock();
                SetState(State::Idle);
                lock.lock();
            }
            changed_.wait(lock, [this] { return stop_ || !items_.empty(); });
            if (stop_)
                break;
            item = std::move(items_.front());
            items_.pop_front();
            working_ = true;
            interrupted_ = false;
            clips_.SetHaltExecution(environment_, 0);
            clips_.EnvSetHaltRules(environment_, 0);
        }
        SetState(State::Busy);
        Handle(item);
        clips_.SetEvaluationError(environment_, 0);
        std::unique_lock lock(mutex_);
        if (interrupted_ && !stop_) {
            lock.unlock();
            PrintLine("(прервано)");
        }
    }
    if (environment_)
        clips_.DestroyEnvironment(environment_);
    {
        const std::lock_guard lock(mutex_);
        environment_ = nullptr;
    }
    SetState(State::Ended);
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool ClipsEngine::SetUp()
{
    void* environment = clips_.CreateEnvironment();
    if (!environment)
        return false;
    clips_.EnvAddRouterWithContext(environment, "clipsdocs", kRouterPriority, Query, PrintTo, Getc, Ungetc, nullptr,
                                   this);
    // CLIPS's own (exit) would end the whole program from this thread.
    clips_.EnvDefineFunction2(environment, "exit", 'v', ExitFunction, "clipsdocs_exit", "*1i");
    clips_.EnvDefineFunction2(environment, "load", 'b', LoadFunction, "clipsdocs_load", "11k");
    clips_.EnvDefineFunction2(environment, "load*", 'b', LoadFunction, "clipsdocs_load_quiet", "11k");
    const std::lock_guard lock(mutex_);
    environment_ = environment;
    return true;
}

void ClipsEngine::Handle(const Item& item)
{
    switch (item.kind) {
    case Kind::Load:
        LoadKnowledgeBase(item.text, item.shownName);
        return;
    case Kind::Command:
        command_.clear();
        PrintLine("CLIPS> " + item.text);
        clips_.RouteCommand(environment_, item.text.c_str(), 1);
        return;
    case Kind::Line:
        HandleLine(item.text);
        return;
    }
}

// A line typed at the prompt: part of a command until the command is whole.
void ClipsEngine::HandleLine(const std::string& line)
{
    PrintLine((command_.empty() ? "CLIPS> " : "") + line);
    command_ += line + "\n";
    if (Blank(command_)) {
        command_.clear();
        return;
    }
    if (clips_.CompleteCommand(command_.c_str()) == 0)
        return;
    const std::string command = std::move(command_);
    command_.clear();
    clips_.RouteCommand(environment_, command.c_str(), 1);
}

void ClipsEngine::LoadKnowledgeBase(const std::string& path, const std::string& shownName)
{
    command_.clear();
    clips_.EnvClear(environment_);
    folder_ = FolderOf(path);
    const KnowledgeBaseFile file = ReadKnowledgeBase(path);
    if (file.outcome != KnowledgeBaseFile::Outcome::Read) {
        PrintLine(NotReadLine(shownName, file));
        return;
    }
    PrintLine(LoadingLine(shownName, file.text));
    if (LoadText(path, file.text.utf8))
        PrintLine(AcceptedLine(shownName) + "\n" + NextStepLine(NextStep::Buttons));
    else
        PrintLine(RefusedLine(shownName));
}

// (load NAME) inside the knowledge base or typed: read as the knowledge base
// is, a relative name in the knowledge base's folder.
bool ClipsEngine::LoadFile(const std::string& name)
{
    const std::string path = name.empty() || name[0] == '/' ? name : folder_ + "/" + name;
    const KnowledgeBaseFile file = ReadKnowledgeBase(path);
    if (file.outcome != KnowledgeBaseFile::Outcome::Read) {
        PrintLine(NotReadLine(name, file));
        return false;
    }
    return LoadText(path, file.text.utf8);
}

// CLIPS's constructs in `utf8`, from memory, its messages naming `path`.
// Each load, nested ones too, reads from a source of its own.
bool ClipsEngine::LoadText(const std::string& path, const std::string& utf8)
{
    // CLIPS lowers its halt flag as a load begins: a halt asked for before
    // then (the window closed at once on a load without end) would be lost.
    if (HaltAsked())
        return false;
    const std::string source = "clipsdocs-load-" + std::to_string(++loadDepth_);
    clips_.OpenStringSource(environment_, source.c_str(), utf8.c_str(), 0);
    clips_.EnvSetParsingFileName(environment_, path.c_str());
    const bool accepted = clips_.LoadConstructsFromLogicalName(environment_, source.c_str()) != 0;
    clips_.CloseStringSource(environment_, source.c_str());
    --loadDepth_;
    return accepted;
}

bool ClipsEngine::HaltAsked()
{
    const std::lock_guard lock(mutex_);
    return interrupted_ || stop_;
}

ClipsEngine& ClipsEngine::Of(void*) { return *current; }

int ClipsEngine::Query(void*, const char* logicalName)
{
    return std::find(kTerminalNames.begin(), kTerminalNames.end(), std::string_view(logicalName)) !=
           kTerminalNames.end();
}

int ClipsEngine::PrintTo(void* environment, const char*, const char* text)
{
    Of(environment).Print(text);
    return 1;
}

int ClipsEngine::Getc(void* environment, const char*) { return Of(environment).NextInputByte(); }

int ClipsEngine::Ungetc(void* environment, int c, const char*)
{
    ClipsEngine& engine = Of(environment);
    if (c != EOF && engine.inputAt_ > 0)
        --engine.inputAt_;
    return c;
}

// The next byte of the line being read; when it is used up, waits for the
// user's next line, or for a halt, which reads as the input's end.
int ClipsEngine::NextInputByte()
{
    if (inputAt_ < input_.size())
        return static_cast<unsigned char>(input_[inputAt_++]);
    SetState(State::Reading);
    std::unique_lock lock(mutex_);
    const auto line = [this] {
        return std::find_if(items_.begin(), items_.end(), [](const Item& item) { return item.kind == Kind::Line; });
    };
    changed_.wait(lock, [&] { return stop_ || interrupted_ || line() != items_.end(); });
    if (stop_ || interrupted_)
        return EOF;
    const auto found = line();
    input_ = std::move(found->text) + "\n";
    items_.erase(found);
    inputAt_ = 0;
    lock.unlock();
    Print(input_);
    SetState(State::Busy);
    return static_cast<unsigned char>(input_[inputAt_++]);
}

int ClipsEngine::ExitFunction(void* environment)
{
    ClipsEngine& engine = Of(environment);
    {
        const std::lock_guard lock(engine.mutex_);
        engine.stop_ = true;
    }
    engine.clips_.SetHaltExecution(environment, 1);
    engine.clips_.EnvSetHaltRules(environment, 1);
    return 0;
}

int ClipsEngine::LoadFunction(void* environment)
{
    ClipsEngine& engine = Of(environment);
    if (engine.clips_.EnvArgCountCheck(environment, "load", kExactly, 1) == -1)
        return 0;
    const char* name = engine.clips_.EnvRtnLexeme(environment, 1);
    return name && engine.LoadFile(name) ? 1 : 0;
}
