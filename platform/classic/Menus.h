// Main menus: a tree of items under a form's menu bar. An item on the bar
// with items of its own opens a drop-down; one without is a command that
// runs as soon as it is clicked.
#pragma once

#include "platform/classic/Classes.h"

#include <string>
#include <vector>

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, std::string name, std::string caption);

    const std::string& Caption() const { return caption_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item) { items_.push_back(item); }

    TNotifyEvent OnClick;
    // Runs OnClick with this item as the sender.
    void Click();

private:
    std::string caption_;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    using TComponent::TComponent;

    // The items on the menu bar, left to right.
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item) { items_.push_back(item); }

private:
    std::vector<TMenuItem*> items_;
};
