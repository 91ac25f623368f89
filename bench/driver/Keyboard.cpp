/*
 * Each byte goes out as one key, followed by a timed pump running tick.
 */
#include "Keyboard.h"

#include "Clock.h"

void TypeText(XSession& x, const std::string& text, double gapMs, const std::function<void()>& tick)
{
    for (const char ch : text) {
        x.Key(KeySym(static_cast<unsigned char>(ch)));
        x.PumpUntil(
            NowMs() + gapMs, [] { return false; }, tick);
    }
}
