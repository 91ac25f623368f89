// Names of one folder that draw the same though they differ, each in one
// script throughout: Cyrillic "сор.txt" beside Latin "cop.txt". ICU's
// confusable skeletons tell them, not a table of our own.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <string_view>
#include <vector>

// Of a folder's names (UTF-16, lone surrogates and all), which draw as
// another of them does, as ShownText shows them. Names all of ASCII are not looked at unless some name is
// not: a folder of plain names costs one pass over them.
std::vector<bool> LookAlikeNames(const std::vector<std::u16string_view>& names);
