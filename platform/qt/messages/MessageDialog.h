// The standard message dialog: a caption, one block of plain text and an
// "OK" button, centred on the screen of the active window.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QDialog>
#include <QString>

class FramePlacement;
class QLabel;
class QScrollArea;

class MessageDialog : public QDialog {
public:
    MessageDialog(const QString& caption, const QString& text, QWidget* owner);

    // What Ctrl+C puts on the clipboard: caption, text and buttons between
    // dividers, each piece ending in CR LF.
    QString ClipboardText() const;

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CentreOnScreen(QMargins frame);
    void FitHeight(int room);

    QString caption_;
    QString text_;
    QLabel* label_;
    QScrollArea* scroll_ = nullptr;
    FramePlacement* placement_;
};

// Has screen readers see the MessageDialog as a window of ours (platform/qt/look/Accessibility.h).
void InstallMessageDialogAccessible();
