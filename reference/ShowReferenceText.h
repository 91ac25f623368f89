#pragma once

#include <string>

// Shows one reference text in the standard message dialog and returns when
// the user has closed it.
void ShowReferenceText(const std::string& text);
