// The handlers whose work lives in other parts of the program.
#include "ui/Unit1.h"

void TForm1::LoadClick(TObject*) {}
void TForm1::OpenFilesClick(TObject*) {}
void TForm1::SpisokClick(TObject*) {}
void TForm1::OtdelClick(TObject*) {}
void TForm1::HelpClick(TObject*) {}
