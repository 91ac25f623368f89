// Measures the form font the way the scaling rule needs it.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/classic/Forms.h"

// The height of "0" in the form's font on this screen, in the units of the
// stored text height. There is no font of the designed name here, so the
// substitute's height is measured relative to its own height at the design
// size: at the design resolution the answer is exactly the stored height.
int MeasureFormTextHeight(const TFont& font, int screenPixelsPerInch, int designPixelsPerInch, int storedTextHeight);

// The resolution of the screen the form opens on.
int ScreenPixelsPerInch();
