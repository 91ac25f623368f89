// The name line's completion popup, followed by ear. Qt's popup is a window
// of its own that a reader is never told of as it shows; once Down moves
// into it the reader's focus stays there after it closes, and the line is
// silent until Tab. Here a reader is told how many names match and the first
// as the popup shows, the name highlighted as Down and Up move, and the
// popup's closing, after which the focus is the line's again. Enter with the
// popup up takes the highlighted name into the line and closes the popup,
// and opens nothing: a second Enter opens, so one key never does two
// different things by how fast the popup went.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QCompleter;
class QLineEdit;
class QString;

// For as long as `completer` lives; `line` is the line it completes.
void SpeakCompletions(QCompleter* completer, QLineEdit* line);

// What a reader is told as the popup shows `count` names, `first` first.
QString CompletionsSaid(int count, const QString& first);
// What a reader is told as the popup closes.
QString CompletionsClosedSaid();
