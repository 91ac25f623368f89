// A screen reader's bridge that comes up after our window was activated.
// Inside the platform library only.
#pragma once

// Has the bridge, once it is up, tell the reader of the window that became
// active before it and of that window's focus. Installed once, with the
// rest of the accessibility (InstallAccessibility).
void InstallLateReaderAnnouncer();
