/*
 * Passes a click to the item's handler if one is set; calling an empty std::function would throw.
 */
#include "platform/classic/Menus.h"

TMenuItem::TMenuItem(TComponent* owner, std::string name, std::string caption)
    : TComponent(owner, std::move(name)), caption_(std::move(caption))
{
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}
