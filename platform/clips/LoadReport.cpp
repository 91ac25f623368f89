/*
 * Puts the result of a load into one Russian sentence. The file's outcome decides first;
 * `accepted` matters only once the file was read, and then the encoding is named too.
 */
#include "platform/clips/LoadReport.h"

#include <cstdio>

namespace {

std::string Size(std::uint64_t bytes)
{
    const char* units[] = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // Stopping at 4 keeps the index on the last unit. 1536 is divided once, giving 1.5 КБ; the 16
    // << 20 bound is divided twice, giving 16.0 МБ.
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

std::string EncodingName(const KnowledgeBaseText& text)
{
    if (text.encoding == KnowledgeBaseEncoding::Windows1251)
        return "Windows-1251";
    return text.byteOrderMark ? "UTF-8 с меткой порядка байтов" : "UTF-8";
}

}  // namespace

std::string LoadReport(const std::string& shownName, const KnowledgeBaseFile& file, bool accepted)
{
    const std::string name = "«" + shownName + "»";
    switch (file.outcome) {
    case KnowledgeBaseFile::Outcome::Unreadable:
        return "Базу знаний " + name + " не удалось прочитать: " + file.why + ".";
    case KnowledgeBaseFile::Outcome::TooLarge:
        return "База знаний " + name + " не загружена: файл занимает " + Size(file.size) +
               ", а база знаний читается, только если она не больше " + Size(kLargestKnowledgeBase) + ".";
    case KnowledgeBaseFile::Outcome::Read:
        // Only a file that was read gets past the switch, so its text's encoding is known below.
        break;
    }
    if (!accepted)
        return "База знаний " + name + " (" + EncodingName(file.text) +
               ") загружена не вся: CLIPS нашёл в ней ошибки, о них сказано выше.";
    return "База знаний " + name + " загружена (" + EncodingName(file.text) + ").";
}
