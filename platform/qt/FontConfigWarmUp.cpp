#include "platform/qt/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

// Qt's own FcInit() later returns at once. Should Qt ask before we are done,
// fontconfig keeps one of the two configurations and drops the other.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() { thread_.join(); }
