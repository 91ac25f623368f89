/*
 * Builds the Russian sentences the user sees around a load: what is being loaded, why a file was
 * not, CLIPS's verdict, the next step and warnings about Windows-1251. Each public function makes
 * its text from its arguments alone and keeps no state. File names go in through Quoted or
 * QuotedList, and an empty result from NotReadLine or NestedLoadsLine means there is nothing to
 * show.
 */
#include "platform/shell/clips/LoadReport.h"

#include <cstdio>

namespace {

std::string Quoted(const std::string& name) { return "«" + name + "»"; }

std::string QuotedList(const std::vector<std::string>& names)
{
    std::string list;
    // The list is empty only before the first name, since even an empty name adds its quotes: two
    // names give "«a.clp», «b.clp»".
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + Quoted(name);
    return list;
}

// A file's size as the user reads it: "64.0 ГБ".
std::string Size(std::uint64_t bytes)
{
    const char* units[] = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // 1536 bytes become 1.5 КБ, while 1023 stay in bytes. The limit 4 is the last index of units,
    // so a larger size stays in ТБ.
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

}  // namespace

std::string LoadingLine(const std::string& shownName, const KnowledgeBaseText& text)
{
    std::string line = "Загружается база знаний " + Quoted(shownName) + ".";
    if (text.encoding == KnowledgeBaseEncoding::Windows1251)
        line += "\nОна записана в Windows-1251: CLIPS получает её в UTF-8, файл остаётся как был.";
    return line;
}

std::string NotReadLine(const std::string& shownName, const KnowledgeBaseFile& file)
{
    switch (file.outcome) {
    case KnowledgeBaseFile::Outcome::Unreadable:
        return "Базу знаний " + Quoted(shownName) + " не удалось прочитать: " + file.why + ".";
    case KnowledgeBaseFile::Outcome::TooLarge:
        return "База знаний " + Quoted(shownName) + " не загружена: файл занимает " + Size(file.size) +
               ",\nа база знаний читается, только если она не больше " + Size(kLargestKnowledgeBase) + ".";
    // Not a failure: it leaves the switch for the empty string below.
    case KnowledgeBaseFile::Outcome::Read:
        break;
    }
    return {};
}

std::string AcceptedLine(const std::string& shownName)
{
    return "CLIPS принял базу знаний " + Quoted(shownName) + " (TRUE).";
}

std::string RefusedLine(const std::string& shownName)
{
    return "CLIPS не принял базу знаний " + Quoted(shownName) + " (FALSE): что ему помешало, сказано выше.";
}

std::string NextStepLine(NextStep how)
{
    if (how == NextStep::Buttons)
        return "Дальше нажмите «Сброс», затем «Запуск» (или введите (reset), затем (run)).";
    return "Дальше введите (reset), затем (run).";
}

std::string NestedLoadsLine(const std::vector<std::string>& windows1251, bool unnamed)
{
    std::string line;
    if (!windows1251.empty())
        line = "Внимание: база знаний загружает и " + QuotedList(windows1251) +
               (windows1251.size() == 1
                    ? ", записанный в Windows-1251:\nего русские буквы CLIPS прочтёт неверно.\nСохраните его в UTF-8 "
                      "или загрузите сам через «Файл → Загрузить ЭС»."
                    : ", записанные в Windows-1251:\nих русские буквы CLIPS прочтёт неверно.\nСохраните их в UTF-8 "
                      "или загрузите каждый сам через «Файл → Загрузить ЭС».");
    // The first letter is split off for its case: alone, the sentence follows "Внимание: " with a
    // small "б"; after the named files it starts a new line with a capital "Б".
    if (unnamed)
        line += std::string(line.empty() ? "Внимание: б" : "\nБ") +
                "аза знаний загружает и файлы, которые назовут её правила: файл в Windows-1251 CLIPS прочтёт "
                "неверно.";
    return line;
}

std::string InterpreterLine(const std::vector<std::string>& windows1251)
{
    std::string line =
        "Это интерпретатор CLIPS.\nБазу знаний в Windows-1251 команда (load …) прочтёт неверно.\n"
        "Чтобы загрузить такую базу верно, выберите её файл (*.clp)\nв «Файл → Загрузить ЭС» вместо этой программы.";
    if (!windows1251.empty())
        line += "\nВ этой папке в Windows-1251 записаны: " + QuotedList(windows1251) + ".";
    return line;
}
