// The knowledge-base window's transcript: what CLIPS said and what was
// typed, read-only but selectable and copyable, bounded to its latest lines
// so that a rule printing without end costs no more memory or layout time
// than a long session.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QPlainTextEdit>

class TranscriptView : public QPlainTextEdit {
public:
    static constexpr int kLines = 10000;

    explicit TranscriptView(QWidget* parent = nullptr);

    // Appends `text` at the end, wherever the reader's cursor is, and
    // follows it unless the view was scrolled up.
    void Append(const QString& text);
    // The whole transcript to the clipboard.
    void CopyAll();
};
