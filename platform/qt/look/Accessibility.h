// What screen readers get from our windows, beyond what Qt gives them:
//  - the text of a message dialog through the Text interface too, so that a
//    reader can go through it line by line, character by character;
//  - the message and open dialogs reported modal, and every other window of
//    ours insensitive while one of them is up, as it takes no input then.
// Installed once, before the first window.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QLabel;

void InstallAccessibility();

// Marks `label` as the one whose text a reader may go through.
void MakeReadableText(QLabel* label);
