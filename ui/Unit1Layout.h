// The main window's layout as data: its settings, its picture, its file
// dialog and its menu tree. TForm1 builds itself from these tables.
#pragma once

#include "platform/classic/Dialogs.h"
#include "platform/classic/ExtCtrls.h"
#include "platform/classic/Forms.h"
#include "ui/Unit1.h"

#include <array>

extern const TFormSettings Form1Settings;
extern const TImageSettings Image1Settings;
extern const TOpenDialogSettings OpenDialog1Settings;

using TForm1Handler = void (TForm1::*)(TObject* Sender);

// One menu item. `parent` names the drop-down it sits in, or is null for the
// bar; an item with no handler is a drop-down. Rows stand in screen order.
struct MenuRow {
    TMenuItem* TForm1::*field;
    const char* name;
    const char* parent;
    const char* caption;
    TForm1Handler handler;
};

extern const std::array<MenuRow, 7> MainMenu1Tree;
