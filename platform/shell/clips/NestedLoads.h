// The files a knowledge base has CLIPS read in turn: (load …), (load* …),
// (batch …) and (batch* …). CLIPS reads those from disk as they are, so the
// roads that hand it a converted text can tell which of them it would
// misread. No Qt: both roads share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct NestedLoads {
    std::vector<std::string> files;  // the names written out, in order, as CLIPS would take them
    bool unnamed = false;  // some call names its file only when the rules run (a variable, a function)
};

// The calls in `text`, CLIPS source in UTF-8; comments and strings are skipped.
NestedLoads NestedLoadsOf(std::string_view text);
