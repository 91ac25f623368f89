// The three fixed texts for users of the expert system, in UTF-8 with CR LF
// between lines.
#pragma once

#include <string>

// The numbered kinds of document the expert system names in its answers.
extern const std::string SpisokText;
// The numbered department-to-department routes it asks about.
extern const std::string OtdelText;
// How to start and use it; ends in a line break.
extern const std::string HelpText;
