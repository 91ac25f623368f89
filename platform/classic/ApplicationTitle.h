// How the application object names itself: from the executable's file name.
#pragma once

#include <string>
#include <string_view>

// Forms the title from the executable's full path (UTF-8): the part after
// the last '/', cut at its first '.', with every character after the first
// lower-cased. "/opt/x/DOCS.EXE" gives "Docs". The whole path is used, however
// long it is.
std::string FormApplicationTitle(std::string_view executablePath);
