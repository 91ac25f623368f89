// The knowledge-base window: one knowledge base in CLIPS, with the
// transcript of the session, a line to type commands and answers in, and
// the buttons office staff need («Сброс», «Запуск», «Прервать»,
// «Загрузить заново»). CLIPS runs on a thread of its own (ClipsEngine), so
// the window answers whatever CLIPS does; closing it, or (exit), ends CLIPS
// there and then.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/clips/ClipsEngine.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TranscriptView;

class ClipsWindow : public QWidget {
public:
    // `path`: the knowledge base's file name bytes; loaded at once.
    ClipsWindow(const ClipsLibrary& clips, const std::string& path);
    // CLIPS started on `path` beforehand (StartEngine), Qt or no Qt: the
    // window's program starts it first, so that the knowledge base loads
    // while Qt connects to the display and the window is built.
    ClipsWindow(std::unique_ptr<ClipsEngine> engine, const std::string& path);
    ~ClipsWindow() override;

    // CLIPS on its thread, loading the knowledge base at `path`, with no one
    // to listen yet. No Qt needed.
    static std::unique_ptr<ClipsEngine> StartEngine(const ClipsLibrary& clips, const std::string& path);
    // Shows the window once CLIPS has done what it was asked (the load), so
    // that the window's first frame already holds the load report and the
    // prompt that goes with CLIPS's state; when CLIPS is not done within
    // `patience` (a large knowledge base), the window shows all the same,
    // with what was said so far, and the rest comes as it comes.
    void ShowWhenSettled(std::chrono::milliseconds patience);

    TranscriptView* Transcript() const { return transcript_; }
    QLineEdit* Input() const { return input_; }
    QLabel* Prompt() const { return prompt_; }
    QPushButton* ResetButton() const { return reset_; }
    QPushButton* RunButton() const { return run_; }
    QPushButton* InterruptButton() const { return interrupt_; }
    QPushButton* ReloadButton() const { return reload_; }
    ClipsEngine& Engine() { return *engine_; }
    ClipsEngine::State State() const { return state_; }

    void Reset();
    void RunRules();
    void Interrupt();
    void Reload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void AddKeys();
    void Enter();
    void ShowOutput();
    void ShowState(ClipsEngine::State state);
    void CatchUp();

    const std::string path_;
    const std::string shownName_;
    TranscriptView* transcript_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLineEdit* input_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* interrupt_ = nullptr;
    QPushButton* reload_ = nullptr;
    ClipsEngine::State state_ = ClipsEngine::State::Busy;
    std::unique_ptr<ClipsEngine> engine_;  // last: its events reach the widgets above
};
