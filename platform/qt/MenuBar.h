// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QMenuBar;
class TMainMenu;

// Fills `bar` from the menu tree. Each Qt action carries its item's name as
// object name and clicks the item when triggered.
void BuildMenuBar(QMenuBar* bar, const TMainMenu& menu);

// Gives the bar the classic menu font: a narrow sans serif at the system's
// size, made smaller, down to the pixel size of 8 points at 96 dpi, until
// every item fits in `width`. When the face has every letter of the bar's
// and its drop-downs' captions, it borrows none from other fonts.
void FitMenuBarFont(QMenuBar* bar, int width);
