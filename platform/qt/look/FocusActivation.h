// What a window's platform focus tells screen readers.
// Inside the platform library only.
#pragma once

// Has readers learn of our windows' activation from the activation alone,
// never from the platform focus events that come before it. Installed once,
// with the rest of the accessibility (InstallAccessibility).
void InstallFocusActivationFilter();
