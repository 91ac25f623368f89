// Words for a screen reader that no focus change or text would carry: "the
// rows are in a new order", "three names complete this". Qt 6.4 has no
// announcement to send; a notification that shows is read out by Orca
// wherever the focus is, so the words are put in a notification of the
// window's own, which shows them (on one pixel, unseen) until the next.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QString;
class QWidget;

// Has readers told `words`, as from `window`.
void Announce(QWidget* window, const QString& words);

// The words last announced from `window`; for tests.
QString LastAnnounced(const QWidget* window);
