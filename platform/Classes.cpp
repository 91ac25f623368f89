/*
 * Destroys owned components one at a time, from the back of the list.
 */
#include "platform/Classes.h"

TComponent::TComponent(TComponent* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TComponent::~TComponent() { DestroyOwned(); }

void TComponent::DestroyOwned()
{
    while (!owned_.empty())
        owned_.pop_back();
}
