#include "platform/names/LookAlikes.h"

#include "platform/names/NameText.h"

#include <algorithm>
#include <string>
#include <unicode/uspoof.h>

namespace {

bool Ascii(std::u16string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; });
}

// UTF-16 to characters; a lone surrogate (a byte kept as itself) stays one.
std::u32string Characters(std::u16string_view name)
{
    std::u32string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF)
            out += 0x10000 + ((c - 0xD800) << 10) + (name[++i] - 0xDC00);
        else
            out += c;
    }
    return out;
}

// The skeleton of the name as shown (ShownText), which two confusable
// names share; empty when ICU cannot say. What the shown text writes out
// already (a Cyrillic letter among Latin ones, a decomposed accent) reads
// apart, and makes no twin.
std::string Skeleton(const USpoofChecker* checker, std::u16string_view name)
{
    // Printable ASCII but the backslash shows as itself: no need to ask.
    const bool plain =
        std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F && c != u'\\'; });
    const std::string shown = plain ? std::string(name.begin(), name.end()) : Utf8(ShownText(Characters(name)));
    std::string skeleton(shown.size() * 2 + 16, '\0');
    for (int tries = 0; tries < 2; ++tries) {
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = uspoof_getSkeletonUTF8(checker, 0, shown.data(), int32_t(shown.size()), skeleton.data(),
                                                      int32_t(skeleton.size()), &error);
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            skeleton.assign(std::size_t(length) + 1, '\0');
            continue;
        }
        if (U_FAILURE(error))
            return {};
        skeleton.resize(std::size_t(length));
        return skeleton;
    }
    return {};
}

}  // namespace

std::vector<bool> LookAlikeNames(const std::vector<std::u16string_view>& names)
{
    std::vector<bool> alike(names.size(), false);
    if (std::all_of(names.begin(), names.end(), Ascii))
        return alike;
    UErrorCode error = U_ZERO_ERROR;
    USpoofChecker* checker = uspoof_open(&error);
    if (U_FAILURE(error))
        return alike;
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string key = Skeleton(checker, names[i]);
        if (!key.empty())
            keys.emplace_back(std::move(key), i);
    }
    uspoof_close(checker);
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool twin = (i > 0 && keys[i - 1].first == keys[i].first) ||
                          (i + 1 < keys.size() && keys[i + 1].first == keys[i].first);
        if (twin)
            alike[keys[i].second] = true;
    }
    return alike;
}
