#include "platform/qt/clipswindow/TranscriptView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>

TranscriptView::TranscriptView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(kLines);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only text the keyboard can still go through, select and copy.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // CLIPS lays out its tables in columns; the font keeps the desktop's size.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : font.pointSizeF());
    setFont(font);
}

void TranscriptView::Append(const QString& text)
{
    QScrollBar* bar = verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    if (following)
        bar->setValue(bar->maximum());
}

void TranscriptView::CopyAll() { QApplication::clipboard()->setText(toPlainText()); }
