// Starts the program: the application object, its one form, the event loop.
#include "platform/classic/Application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
