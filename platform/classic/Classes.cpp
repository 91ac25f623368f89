#include "platform/classic/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TComponent::~TComponent()
{
    DestroyOwned();
    // Destroyed on its own, before its owner: the owner lets go of it.
    if (owner_) {
        auto& siblings = owner_->owned_;
        const auto self =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        if (self != siblings.end()) {
            self->release();
            siblings.erase(self);
        }
    }
}

void TComponent::DestroyOwned()
{
    while (!owned_.empty()) {
        // Out of the list first, so that the child finds itself gone.
        std::unique_ptr<TComponent> last = std::move(owned_.back());
        owned_.pop_back();
    }
}
