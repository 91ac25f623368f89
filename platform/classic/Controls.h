// Controls: components with a place on a form's client area.
#pragma once

#include "platform/classic/Classes.h"
#include "platform/types/Types.h"

class TForm;

class TControl : public TComponent {
public:
    TControl(TComponent* owner, std::string name, TForm* parent);
    ~TControl() override;

    TForm* Parent() const { return parent_; }
    TPoint Position() const { return position_; }
    TSize Size() const { return size_; }
    void SetBounds(TPoint position, TSize size);

protected:
    // Moves the control's on-screen counterpart to the current bounds.
    virtual void BoundsChanged() = 0;

private:
    TForm* parent_;
    TPoint position_;
    TSize size_;
};
