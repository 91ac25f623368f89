// The files the benchmark's roads open, and the setting every road and
// peer runs in: one terminal (xterm, the only one on their PATH, whichever
// way the desktop or GIO looks for one), one viewer for each kind of
// document (pinned in a mimeapps.list of their own), and the build's
// desktop entries and MIME type before the system's.
#pragma once

#include <string>
#include <vector>

struct RoadFiles {
    std::string folder;  // where the files are, and where the roads start
    std::string utf8Base, cp1251Base;  // doc.CLP in UTF-8 and in Windows-1251, in folders of their own
    std::string text, pdf;
    std::vector<std::string> environment;  // NAME=value, for every road and peer
};

// Made under `work`; `build` is the folder the program was built in, whose
// share/ holds its desktop entries and MIME type.
RoadFiles MakeRoadFiles(const std::string& work, const std::string& build);

// The programs put on the roads' PATH; each must be installed.
const std::vector<std::string>& RoadPrograms();
