// File names under the locale the run is in (C.UTF-8, or an 8-bit one
// through tests/in-locale.sh): bytes -> text -> bytes is the identity, the
// shown text reads back to the same name, so that no two names show alike,
// and it holds no control or invisible character.
#include "platform/names/NameText.h"
#include "tests/fuzz/FuzzFile.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string name = DecodeName(bytes);
    FUZZ_ASSERT(EncodeName(name) == bytes);
    const std::u32string shown = ShownText(name);
    FUZZ_ASSERT(NameFromShownText(shown) == name);
    for (const char32_t c : shown)
        FUZZ_ASSERT(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x200B && c != 0x202E && c != 0xFEFF &&
                    !(c >= 0xD800 && c <= 0xDFFF));
    return 0;
}
