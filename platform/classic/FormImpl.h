// What a TForm holds on the Qt side.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include "platform/classic/Forms.h"
#include "platform/qt/window/FormWindow.h"

#include <memory>

struct TForm::Impl {
    explicit Impl(const TFormSettings& s) : settings(s), window(std::make_unique<FormWindow>(s.Position, s.OuterSize))
    {
    }

    TFormSettings settings;
    std::unique_ptr<FormWindow> window;
};
