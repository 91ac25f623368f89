#include "platform/classic/Dialogs.h"

#include "platform/classic/Application.h"
#include "platform/classic/FormImpl.h"
#include "platform/classic/Forms.h"
#include "platform/qt/messages/MessageDialog.h"
#include "platform/qt/opendialog/OpenFileDialog.h"
#include "platform/qt/startup/Translations.h"
#include "platform/shell/desktop/DesktopWatch.h"
#include "platform/shell/terminal/BitmapFonts.h"

#include "platform/qt/opendialog/FileNames.h"

#include <climits>
#include <unistd.h>

struct TOpenDialog::Impl {
    TOpenDialogSettings settings;
    std::unique_ptr<OpenFileDialog> dialog;
};

namespace {

QWidget* OwnerWindow(TComponent* owner)
{
    for (; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner))
            return form->impl().window.get();
    return nullptr;
}

QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The dialog lists every file and picks one: a filter or a choice of several
// is not offered, and it has no read-only box to hide (ofHideReadOnly).
std::unique_ptr<OpenFileDialog> MakeDialog(QWidget* owner, const TOpenDialogSettings& s)
{
    auto dialog = std::make_unique<OpenFileDialog>(owner);
    dialog->SetMustExist(s.Options & (ofFileMustExist | ofPathMustExist));
    dialog->setSizeGripEnabled(s.Options & ofEnableSizing);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (s.Title)
        dialog->setWindowTitle(Text(s.Title));
    if (s.InitialDir)
        dialog->GoTo(Text(s.InitialDir));
    if (s.DefaultExt)
        dialog->SetDefaultSuffix(Text(s.DefaultExt));
    return dialog;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner, std::string name, const TOpenDialogSettings& settings)
    : TComponent(owner, std::move(name)), impl_(std::make_unique<Impl>(Impl{settings, nullptr}))
{
}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute()
{
    // What the file chosen will be opened by, should the window not have
    // started learning it yet, and xterm's font by the X server's fonts:
    // learnt while the user chooses.
    LearnTheDesktop();
    LearnUnicodeBitmapFont();
    if (!impl_->dialog) {
        LoadSystemTranslations();
        impl_->dialog = MakeDialog(OwnerWindow(Owner()), impl_->settings);
    }
    OpenFileDialog& dialog = *impl_->dialog;
    // From FileName alone: what the dialog showed last time is not kept.
    if (FileName.empty()) {
        const char* initial = impl_->settings.InitialDir;
        char here[PATH_MAX];
        dialog.GoTo(initial                     ? Text(initial)
                    : getcwd(here, sizeof here) ? NameFromBytes(here)
                                                : QStringLiteral("/"),
                    false);
    }
    dialog.SelectFile(FileName.empty() ? QString() : NameFromBytes(QByteArray::fromStdString(FileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedFile().isEmpty())
        return false;

    // What we start gets its folder from the shell, not from ours.
    FileName = BytesFromName(dialog.SelectedFile()).toStdString();
    return true;
}

void ShowMessage(const std::string& text)
{
    TForm* main = Application ? Application->MainForm() : nullptr;
    MessageDialog dialog(QString::fromStdString(Application ? Application->Title() : std::string()),
                         QString::fromStdString(text), main ? main->impl().window.get() : nullptr);
    dialog.exec();
}
