/*
 * Holds the constant tables from which the form's constructor and CreateMenu build the window.
 * CreateMenu takes the menu rows from top to bottom, so File1 stands before the three rows that
 * name it as parent. The row count 7 is repeated in the header's declaration, and the two must
 * change together.
 */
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

// With Stretch, Proportional and AutoSize off, neither the picture nor the control is resized to
// fit the other.
const TImageSettings Image1Settings = {
    .Position = {0, 0},
    .Size = {345, 281},
    .Fit = {.Stretch = false, .Center = false, .Proportional = false, .Transparent = false, .AutoSize = false},
    .Picture = "MEETING",
};

// Load and OpenFiles share this dialog, so a filter set here would reach both.
const TOpenDialogSettings OpenDialog1Settings = {
    .Title = nullptr,
    .Filter = nullptr,
    .InitialDir = nullptr,
    .DefaultExt = nullptr,
    .Options = ofHideReadOnly | ofEnableSizing,
};

// clang-format off
const std::array<MenuRow, 7> MainMenu1Tree = {{
    {&TForm1::File1,     "File1",     nullptr, "Файл",              nullptr},
    {&TForm1::Load,      "Load",      "File1", "Загрузить ЭС",      &TForm1::LoadClick},
    {&TForm1::OpenFiles, "OpenFiles", "File1", "Открыть документ",  &TForm1::OpenFilesClick},
    {&TForm1::Exit,      "Exit",      "File1", "Выход",             &TForm1::ExitClick},
    {&TForm1::Spisok,    "Spisok",    nullptr, "Список документов", &TForm1::SpisokClick},
    {&TForm1::Otdel,     "Otdel",     nullptr, "Названия отделов",  &TForm1::OtdelClick},
    {&TForm1::Help,      "Help",      nullptr, "Помощь",            &TForm1::HelpClick},
}};
// clang-format on
