#pragma once

// Installs Qt's own translations for the system's language, once. Our texts
// are the program's own; this only concerns the dialogs Qt provides.
void LoadSystemTranslations();
