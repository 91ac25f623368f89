// Typing through XTest, a key at a time, to the window that has the focus.
#pragma once

#include "XSession.h"

#include <functional>
#include <string>

// Types the text's characters `gapMs` apart; tick() runs while it waits.
void TypeText(XSession& x, const std::string& text, double gapMs, const std::function<void()>& tick = {});
