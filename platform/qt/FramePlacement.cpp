/*
 * Keeps one process-wide set of frame margins, all zero until noted.
 */
#include "platform/qt/FramePlacement.h"

namespace {
QMargins lastMargins;
}

QMargins LastFrameMargins() { return lastMargins; }

void NoteFrameMargins(QMargins margins) { lastMargins = margins; }
