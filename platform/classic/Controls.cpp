/*
 * Stores a control's bounds before BoundsChanged reads them, and takes the control off its form's
 * list on destruction.
 */
#include "platform/classic/Controls.h"

#include "platform/classic/Forms.h"

TControl::TControl(TComponent* owner, std::string name, TForm* parent)
    : TComponent(owner, std::move(name)), parent_(parent)
{
}

TControl::~TControl()
{
    if (parent_)
        parent_->RemoveControl(this);
}

void TControl::SetBounds(TPoint position, TSize size)
{
    position_ = position;
    size_ = size;
    BoundsChanged();
}
