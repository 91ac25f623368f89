// One CLIPS environment on a thread of its own, fed and heard from the
// knowledge-base window without holding it up: what CLIPS prints gathers in
// a bounded buffer the window takes from; what the user types is a command
// when CLIPS waits for one and the answer to (read) or (readline) when it
// waits for that; a rule that runs away, or a (read) nobody answers, is
// halted through CLIPS's own halt flag, never by ending its thread.
// (exit) ends the environment, not the program; (load) reads a file the way
// the knowledge base itself is read, relative to its folder.
// No Qt: the window's room turns the events into its own.
#pragma once

#include "platform/clips/ClipsLibrary.h"
#include "platform/clips/PendingOutput.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ClipsEngine {
public:
    enum class State {
        Idle,  // waits for a command
        Busy,  // loads, resets, runs
        Reading,  // waits for the answer to (read) or (readline)
        Ended,  // (exit), or stopped
    };
    // Called on CLIPS's thread.
    struct Events {
        std::function<void()> output;  // there is output to take
        std::function<void(State)> state;
    };

    ClipsEngine(const ClipsLibrary& clips, Events events = {});
    // Stops and waits for the thread; see WaitEnded for a bounded wait first.
    ~ClipsEngine();
    ClipsEngine(const ClipsEngine&) = delete;
    ClipsEngine& operator=(const ClipsEngine&) = delete;

    // Clears the environment and loads the knowledge base at `path` (UTF-8
    // file name bytes), saying how it went; `shownName` is its name as the
    // screen shows it.
    void Load(const std::string& path, const std::string& shownName);
    // A command, as if typed at CLIPS's prompt: "(reset)", "(run)".
    void Command(const std::string& command);
    // A line typed by the user.
    void Type(const std::string& line);
    // Halts what runs now and forgets what was asked after it.
    void Interrupt();
    // Halts and ends the environment.
    void Stop();
    // Whether the thread has ended within `timeout` of Stop.
    bool WaitEnded(std::chrono::milliseconds timeout);
    // From now on `events` are called instead of those given before: for an
    // engine started before its window could listen. What CLIPS printed
    // meanwhile waits in TakeOutput, and CurrentState says where it is.
    void Listen(Events events);
    // Waits, at most `timeout`, until CLIPS has done all it was asked so far:
    // it waits for a command or for an answer, or has ended. Whether it has.
    bool WaitSettled(std::chrono::milliseconds timeout);

    PendingOutput::Taken TakeOutput() { return output_.Take(); }
    // Busy too when work is queued that the thread has yet to begin.
    State CurrentState();

private:
    enum class Kind { Load, Command, Line };
    struct Item {
        Kind kind;
        std::string text;
        std::string shownName;
    };

    void Queue(Item item);
    void Run();
    bool SetUp();
    void Handle(const Item& item);
    void HandleLine(const std::string& line);
    void LoadKnowledgeBase(const std::string& path, const std::string& shownName);
    bool LoadFile(const std::string& name);
    bool LoadText(const std::string& path, const std::string& utf8);
    bool HaltAsked();
    void Print(const std::string& text);
    void PrintLine(const std::string& text);
    void SetState(State state);
    void TellOutput();
    int NextInputByte();

    // CLIPS's callbacks.
    static ClipsEngine& Of(void* environment);
    static int Query(void* environment, const char* logicalName);
    static int PrintTo(void* environment, const char* logicalName, const char* text);
    static int Getc(void* environment, const char* logicalName);
    static int Ungetc(void* environment, int c, const char* logicalName);
    static int ExitFunction(void* environment);
    static int LoadFunction(void* environment);

    const ClipsLibrary& clips_;
    std::mutex eventsMutex_;  // held while one is called, so that Listen returns with none under way
    Events events_;
    PendingOutput output_;
    void* environment_ = nullptr;  // CLIPS's thread's alone, but for the halt flag

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> items_;
    State state_ = State::Busy;
    bool working_ = false;  // an item is being handled
    bool interrupted_ = false;  // ... and was halted
    bool stop_ = false;
    bool ended_ = false;

    // CLIPS's thread's alone.
    std::string command_;  // a command typed over several lines so far
    std::string input_;  // the line (read) reads from
    std::size_t inputAt_ = 0;
    std::string folder_;  // the knowledge base's, for (load) of a relative name
    int loadDepth_ = 0;
    bool atLineStart_ = true;

    std::thread thread_;  // last: started once everything above is
};
