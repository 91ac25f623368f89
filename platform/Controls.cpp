/*
 * Stores a control's position and size, calling BoundsChanged once both are set.
 */
#include "platform/Controls.h"

TControl::TControl(TComponent* owner, std::string name, TForm* parent)
    : TComponent(owner, std::move(name)), parent_(parent)
{
}

void TControl::SetBounds(TPoint position, TSize size)
{
    position_ = position;
    size_ = size;
    BoundsChanged();
}
