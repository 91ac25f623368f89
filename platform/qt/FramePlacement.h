// What the window manager's frames measure, learnt from the windows it has
// framed so far. A new window is placed by it before its own frame is known.
#pragma once

#include <QMargins>

QMargins LastFrameMargins();
void NoteFrameMargins(QMargins margins);
