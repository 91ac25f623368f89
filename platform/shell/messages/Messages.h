// The shell's own messages to the user, in Russian.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/shell/program/StartProblem.h"

#include <string>
#include <vector>

// A file name as it may stand inside a message: shown as the open dialog
// shows it (ShownName, NameText.h: bytes that are no text, control and
// invisible characters written out), the whole name isolated from the text
// around it, so that nothing in it can reorder the message, and a break
// allowed after each "/", so that a long path wraps in the box.
std::string DisplayedName(const std::string& path);
// DisplayedName in «», as a message quotes a name.
std::string Quoted(const std::string& path);

// The file name of `path`: what follows its last "/".
std::string FileNameIn(const std::string& path);

// The step at which a file the user chose failed us: looking at it (stat),
// opening it, reading it, listing a folder, starting a program.
enum class Stage { Look, Open, Read, List, Start };

// The one message for `path` failing at `stage` with errno `error`: in our
// words for the causes a user can act on (a missing file, no permission, a
// link to itself), else the system's own (g_strerror: in the user's
// language, always UTF-8, whatever the locale's encoding).
std::string FailureMessage(Stage stage, const std::string& path, int error);
// The system's words for `error`, in UTF-8.
std::string SystemReason(int error);
// For a file that is no regular file, `mode` as stat gives it: what it is.
std::string NotAFileMessage(const std::string& path, unsigned mode);
// The process that watched the terminal `terminal` (empty when not known)
// start `path` for us ended without a word.
std::string WatcherLostMessage(const std::string& path, const std::string& terminal);

// The text of the message for a failure to open `path`.
std::string NotFoundMessage(const std::string& path);
std::string FolderNotFoundMessage(const std::string& path);
std::string AccessDeniedMessage(const std::string& path);
std::string NoApplicationMessage(const std::string& path);
std::string NoClipsMessage(const std::string& path);
std::string NoTerminalMessage(const std::string& path, const std::vector<std::string>& terminals);
std::string NameTooLongMessage(const std::string& path);
std::string LinkLoopMessage(const std::string& path);
// Why the kernel would not start the program `path` (StartProblem.h).
std::string CannotStartMessage(const std::string& path, const StartProblem& problem);
std::string BadFormatMessage(const std::string& path);
std::string LaunchFailedMessage(const std::string& path, const std::string& application, int error,
                                const std::string& detail);
std::string UnknownOperationMessage(const std::string& path, const std::string& operation);
