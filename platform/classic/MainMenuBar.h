// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class ClassicMenuBar;
class TMainMenu;

// Fills `bar` from the menu tree. Each Qt action carries its item's name as
// object name and clicks the item when triggered.
void BuildMenuBar(ClassicMenuBar* bar, const TMainMenu& menu);

// Gives the bar the classic menu font: a narrow sans serif at the user's own
// size; the bar wraps what does not fit. When the face has every letter of
// the bar's and its drop-downs' captions, it borrows none from other fonts.
void UseClassicMenuFont(ClassicMenuBar* bar);
