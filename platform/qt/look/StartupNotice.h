// The end of the desktop's start-up notice (the busy pointer, the launching
// entry in a task bar): the freedesktop start-up notification's "remove"
// message for `id`, as Qt would send it on showing the first window had it
// found DESKTOP_STARTUP_ID in the environment. Our environment no longer has
// it by then (Environment.h). Nothing without an id or off X11.
#pragma once

#include <string>

void EndStartupNotice(const std::string& id);
