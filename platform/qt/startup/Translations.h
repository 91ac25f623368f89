// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// Installs Qt's own translations for the system's language, once. Our texts
// are the program's own; this only concerns the dialogs Qt provides.
void LoadSystemTranslations();
