#include "platform/clips/PendingOutput.h"

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool PendingOutput::Append(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    const bool tell = !told_;
    told_ = true;
    text_.reserve(text_.size() + text.size());
    for (const char c : text) {
        // Broken before a character's first byte, never inside it.
        if (lineLength_ >= kLongestLine && !ContinuationByte(c) && c != '\n') {
            text_ += '\n';
            lineLength_ = 0;
        }
        text_ += c;
        lineLength_ = c == '\n' ? 0 : lineLength_ + 1;
    }
    if (text_.size() > bound_)
        Bound();
    return tell;
}

// Keeps the latest half of the bound, from a line's start.
void PendingOutput::Bound()
{
    std::size_t cut = text_.size() - bound_ / 2;
    const std::size_t lineStart = text_.find('\n', cut);
    cut = lineStart == std::string::npos ? cut : lineStart + 1;
    while (cut < text_.size() && ContinuationByte(text_[cut]))
        ++cut;
    dropped_ += cut;
    text_.erase(0, cut);
}

PendingOutput::Taken PendingOutput::Take()
{
    const std::lock_guard lock(mutex_);
    Taken taken;
    // A character cut short at the end waits for the rest of its bytes.
    std::size_t whole = text_.size();
    std::size_t back = 0;
    while (back < 4 && back < whole && ContinuationByte(text_[whole - 1 - back]))
        ++back;
    if (back < whole) {
        const auto lead = static_cast<unsigned char>(text_[whole - 1 - back]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1)
            whole -= back + 1;
    }
    taken.text = text_.substr(0, whole);
    text_.erase(0, whole);
    taken.dropped = dropped_;
    dropped_ = 0;
    told_ = false;
    return taken;
}
