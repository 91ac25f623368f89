/*
 * Puts the classic open dialog and message box on top of Qt. The constructor only stores the
 * settings; the first Execute builds the Qt dialog from them, and later calls reuse it. FileName
 * carries the choice in both directions, as the preselected name and as the result.
 */
#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/qt/FormImpl.h"
#include "platform/qt/MessageDialog.h"
#include "platform/qt/Translations.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// `dialog` stays null until the first Execute.
struct TOpenDialog::Impl {
    TOpenDialogSettings settings;
    std::unique_ptr<QFileDialog> dialog;
};

namespace {

// Climbs from the owner itself to the nearest form; without one the dialog has no parent window.
QWidget* OwnerWindow(TComponent* owner)
{
    for (; owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TForm*>(owner))
            return form->impl().window.get();
    return nullptr;
}

QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

std::unique_ptr<QFileDialog> MakeDialog(QWidget* owner, const TOpenDialogSettings& s)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Qt's own dialog, not the desktop's: only it accepts a typed name that
    // does not exist when the options ask for no such check.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const bool mustExist = s.Options & (ofFileMustExist | ofPathMustExist);
    // Multiple selection takes precedence over the two existence flags.
    dialog->setFileMode((s.Options & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                        : mustExist                      ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    // Qt's dialog has no read-only box to show or hide: ofHideReadOnly holds.
    dialog->setSizeGripEnabled(s.Options & ofEnableSizing);
    dialog->setWindowModality(Qt::ApplicationModal);
    // A null setting leaves Qt's own default in place.
    if (s.Title)
        dialog->setWindowTitle(Text(s.Title));
    if (s.Filter)
        dialog->setNameFilter(Text(s.Filter));
    if (s.InitialDir)
        dialog->setDirectory(Text(s.InitialDir));
    if (s.DefaultExt)
        dialog->setDefaultSuffix(Text(s.DefaultExt));
    return dialog;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner, std::string name, const TOpenDialogSettings& settings)
    : TComponent(owner, std::move(name)), impl_(std::make_unique<Impl>(Impl{settings, nullptr}))
{
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute()
{
    if (!impl_->dialog) {
        // Comes before the dialog is built, as Qt widgets look up their texts while being built.
        LoadSystemTranslations();
        impl_->dialog = MakeDialog(OwnerWindow(Owner()), impl_->settings);
    }
    QFileDialog& dialog = *impl_->dialog;
    if (!FileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(FileName)));
    // Cancelling leaves FileName and the current folder as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const QString chosen = dialog.selectedFiles().constFirst();
    FileName = QFile::encodeName(chosen).toStdString();
    // This changes the folder for the whole process: choosing /data/a.clp makes /data current.
    if (!(impl_->settings.Options & ofNoChangeDir))
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
    return true;
}

void ShowMessage(const std::string& text)
{
    // Works without an application or main form too, with an empty title or no owner window.
    TForm* main = Application ? Application->MainForm() : nullptr;
    MessageDialog dialog(QString::fromStdString(Application ? Application->Title() : std::string()),
                         QString::fromStdString(text), main ? main->impl().window.get() : nullptr);
    dialog.exec();
}
