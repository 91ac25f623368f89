// What the knowledge-base window says, in Russian, after loading a file:
// its name, and whether CLIPS took it.
#pragma once

#include "platform/clips/KnowledgeBaseFile.h"

#include <string>

// `shownName` as the screen shows it; `accepted` whether CLIPS took every
// construct (meaningful when the file was read).
std::string LoadReport(const std::string& shownName, const KnowledgeBaseFile& file, bool accepted);
