// The application object: one per process. It names the program, gives its
// windows their icon and look, and runs the event loop for the main form.
#pragma once

#include "platform/classic/Classes.h"

#include <memory>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    // Connects to the display. When none can be reached it says so in one
    // line on standard error and ends the process with status 1.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();

    // Creates a form owned by the application; the first one created is the
    // main form, whose closing ends Run. Once the main form is destroyed, the
    // next one created becomes the main form.
    template <class T> void CreateForm(T*& reference)
    {
        reference = Create<T>();
        if (!mainForm_)
            SetMainForm(reference);
    }

    // Shows the main form and dispatches events until it closes.
    void Run();

    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Told by each form as it is destroyed, so that no pointer to it stays.
    void FormDestroyed(TForm* form);

private:
    void SetMainForm(TForm* form);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string title_;
    TForm* mainForm_ = nullptr;
};

// The one application object, set while it exists.
extern TApplication* Application;
