// The knowledge-base window's transcript: what CLIPS said and what was
// typed, read-only but selectable and copyable, bounded to its latest lines
// so that a rule printing without end costs no more memory or layout time
// than a long session. It has the focus as a terminal has: a screen reader
// speaks the text that comes into the object with the focus, so the
// question CLIPS asks is heard as it appears, and what is typed meanwhile
// goes on to the input line.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QPlainTextEdit>

class TranscriptView : public QPlainTextEdit {
public:
    static constexpr int kLines = 10000;

    explicit TranscriptView(QWidget* parent = nullptr);

    // Appends `text` at the end (before the line being typed), wherever the
    // reader's cursor is, and follows it unless the view was scrolled up.
    void Append(const QString& text);
    // Shows `text`, the line being typed, at the end, as a terminal echoes
    // it: a reader hears each letter as it comes.
    void ShowTyping(const QString& text);
    // The whole transcript to the clipboard.
    void CopyAll();
    // What is typed while the transcript has the focus goes to `line`, as
    // what is typed into a terminal goes to the program in it: letters,
    // Backspace, Delete and Enter. The keys that go through the text stay.
    void ForwardTypingTo(QWidget* line) { typingTo_ = line; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where the line being typed begins: it is always the text's end.
    int TypingStart() const;

    QWidget* typingTo_ = nullptr;
    QString typed_;
};
