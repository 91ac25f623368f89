// The object model of our window library: objects, components that own
// other components, and the notify event a menu click raises.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A component has a name and an owner. The owner destroys what it owns,
// newest first, when it is destroyed itself: that is the whole lifetime
// rule of the library.
class TComponent : public TObject {
public:
    TComponent(TComponent* owner, std::string name);
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }

    // Creates a component owned by this one and returns a borrowed pointer.
    // Deleting that pointer early is allowed: the owner then forgets it.
    template <class T, class... Args> T* Create(Args&&... args)
    {
        auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = child.get();
        owned_.push_back(std::move(child));
        return raw;
    }

protected:
    // Destroys what this component owns now, newest first. A component whose
    // own resources the owned ones depend on calls it first in its destructor.
    void DestroyOwned();

private:
    TComponent* owner_;
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
