#include "reference/ShowReferenceText.h"

#include "platform/Dialogs.h"

void ShowReferenceText(const std::string& text) { ShowMessage(text); }
