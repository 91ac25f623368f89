// What a screen reader gets from the knowledge-base window's transcript: a
// terminal (AT-SPI's role), whose text it reads through the Text interface.
// Orca speaks the text that appears in a terminal, as a question does when
// CLIPS asks it; for a plain read-only text it says nothing of new text.
// Qt offers no way to give a text view another role, hence this interface.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

// Has readers see every TranscriptView as a terminal; once, before the
// first window.
void InstallTranscriptAccessible();
