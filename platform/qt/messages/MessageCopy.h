// Ctrl+C in a message box copies the whole box, as the classic message boxes
// do: the reference dialogs and the shell's message box alike.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

// Caption, text and button between dividers, each piece ending in CR LF.
QString MessageClipboardText(const QString& caption, const QString& text, const QString& button);

// Whether `event` is Ctrl and the C key alone (on a Cyrillic layout that key
// gives "С").
bool IsCopyKey(const QKeyEvent* event);

// Beeps and puts `text` on the clipboard; should the clipboard not take it,
// says so in a box owned by `owner`, captioned `caption`.
void CopyMessage(QWidget* owner, const QString& caption, const QString& text);
