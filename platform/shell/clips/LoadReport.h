// What the user is told, in Russian, about a knowledge base handed to CLIPS:
// which one, how it was written, why it could not be read, whether CLIPS
// took it, what to do next, and what CLIPS would read wrong, each a line or
// a few ("\n" between them, none at the end). No Qt: the terminal road and
// the knowledge-base window both tell it from here.
#pragma once

#include "platform/shell/clips/KnowledgeBaseFile.h"

#include <string>
#include <vector>

// The line before CLIPS loads the knowledge base `shownName` (as the screen
// shows it), saying how it was written when that was not plain UTF-8.
std::string LoadingLine(const std::string& shownName, const KnowledgeBaseText& text);

// In place of the load, when the file was not read: why not (the system's
// reason, or the size beside kLargestKnowledgeBase). Empty when it was read.
std::string NotReadLine(const std::string& shownName, const KnowledgeBaseFile& file);

// CLIPS's verdict on the load, its own TRUE or FALSE quoted.
std::string AcceptedLine(const std::string& shownName);
std::string RefusedLine(const std::string& shownName);

// What to type next, as the help says; in the knowledge-base window its
// buttons, which do just that, are named first.
enum class NextStep { Typed, Buttons };
std::string NextStepLine(NextStep how = NextStep::Typed);

// Files the knowledge base loads in turn that CLIPS would read wrong: each
// `windows1251` one is named; `unnamed` says some are named only when the
// rules run. Empty when there is nothing to warn of.
std::string NestedLoadsLine(const std::vector<std::string>& windows1251, bool unnamed);

// Before the CLIPS interpreter's banner, when the user started it himself:
// how to load a Windows-1251 knowledge base right. `windows1251` names the
// knowledge bases in its folder that are written so.
std::string InterpreterLine(const std::vector<std::string>& windows1251);
