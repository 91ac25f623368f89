// Whether the X server can draw Russian in the bitmap font the xterm family
// draws with by default. Where it cannot (a minimal install, with no ISO
// 10646 bitmap fonts), those terminals are given a scalable face, which
// they find through fontconfig; where it can, they are not, as loading
// fontconfig's configuration costs xterm a good part of its start.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// Whether the server DISPLAY names has the ISO 10646 face of the "fixed"
// font. Asked of the server once and kept; false when it cannot be asked.
bool ServerHasUnicodeBitmapFont();

// Asks it on a thread nobody waits for, so that the answer is there when a
// terminal is to open.
void LearnUnicodeBitmapFont();
