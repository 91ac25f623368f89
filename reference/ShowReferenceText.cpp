/*
 * Hands a reference text unchanged to the platform's message dialog.
 */
#include "reference/ShowReferenceText.h"

#include "platform/classic/Dialogs.h"

void ShowReferenceText(const std::string& text) { ShowMessage(text); }
