// What CLIPS has printed and the window has not shown yet, bounded: a rule
// that prints without end fills it no further than its bound, the oldest
// text giving way (the window keeps only the latest part of the transcript
// anyway), and a line with no end is broken, so that no single line grows
// past what a text view lays out at once. Thread-safe: CLIPS's thread
// appends, the window's thread takes.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

class PendingOutput {
public:
    static constexpr std::size_t kDefaultBound = 1 << 20;
    static constexpr std::size_t kLongestLine = 1000;

    explicit PendingOutput(std::size_t bound = kDefaultBound) : bound_(bound) {}

    // Appends `text` (UTF-8); true when the window needs telling, the
    // first time since it last took.
    bool Append(std::string_view text);

    struct Taken {
        std::string text;  // whole UTF-8 characters
        std::size_t dropped = 0;  // bytes that gave way before `text`
    };
    Taken Take();

private:
    void Bound();

    std::mutex mutex_;
    std::string text_;
    std::size_t dropped_ = 0;
    bool told_ = false;
    std::size_t lineLength_ = 0;  // bytes since the last line break
    const std::size_t bound_;
};
