#include "ui/Unit1Layout.h"

const TFormSettings Form1Settings = {
    .Position = {305, 187},
    .OuterSize = {353, 336},
    .Caption = "Работа с CLIPS",
    .Color = clGray,
    .BorderStyle = TBorderStyle::bsSizeable,
    .BorderIcons = biSystemMenu | biMinimize | biMaximize,
    .AutoScroll = true,
    .Font = {.Name = "MS Sans Serif", .Height = 19, .Bold = true},
    .PixelsPerInch = 96,
    .TextHeight = 24,
};

const TImageSettings Image1Settings = {
    .Position = {0, 0},
    .Size = {345, 281},
    .Fit = {.Stretch = false, .Center = false, .Proportional = false, .Transparent = false, .AutoSize = false},
    .Picture = "MEETING",
};

const TOpenDialogSettings OpenDialog1Settings = {
    .Title = nullptr,
    .Filter = nullptr,
    .InitialDir = nullptr,
    .DefaultExt = nullptr,
    .Options = ofHideReadOnly | ofEnableSizing,
};

// clang-format off
const std::array<MenuRow, 7> MainMenu1Tree = {{
    {&TForm1::File1,     "File1",     nullptr, "Файл",              MenuKind::DropDown,   nullptr,                 std::nullopt},
    {&TForm1::Load,      "Load",      "File1", "Загрузить ЭС",      MenuKind::Command,    &TForm1::LoadClick,      CommandId::Load},
    {&TForm1::OpenFiles, "OpenFiles", "File1", "Открыть документ",  MenuKind::Command,    &TForm1::OpenFilesClick, CommandId::OpenFiles},
    {&TForm1::Exit,      "Exit",      "File1", "Выход",             MenuKind::Command,    &TForm1::ExitClick,      CommandId::Exit},
    {&TForm1::Spisok,    "Spisok",    nullptr, "Список документов", MenuKind::BarCommand, &TForm1::SpisokClick,    CommandId::Spisok},
    {&TForm1::Otdel,     "Otdel",     nullptr, "Названия отделов",  MenuKind::BarCommand, &TForm1::OtdelClick,     CommandId::Otdel},
    {&TForm1::Help,      "Help",      nullptr, "Помощь",            MenuKind::BarCommand, &TForm1::HelpClick,      CommandId::Help},
}};
// clang-format on
