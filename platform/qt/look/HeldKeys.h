// Keys a screen reader's bridge held back and hands on late.
// Inside the platform library only.
#pragma once

// Has a held key that comes back to a window closed meanwhile go to the
// window with the focus instead. Installed once, with the rest of the
// accessibility (InstallAccessibility).
void InstallHeldKeyForwarding();
