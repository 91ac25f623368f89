#include "platform/qt/clipswindow/TranscriptView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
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
    end.setPosition(TypingStart());
    end.insertText(text);
    if (following)
        bar->setValue(bar->maximum());
}

int TranscriptView::TypingStart() const { return document()->characterCount() - 1 - int(typed_.size()); }

void TranscriptView::ShowTyping(const QString& text)
{
    // Only what changed: a letter typed is a letter inserted, Backspace one
    // removed, so that a reader says no more than that.
    qsizetype same = 0;
    while (same < typed_.size() && same < text.size() && typed_[same] == text[same])
        ++same;
    QTextCursor c(document());
    c.setPosition(TypingStart() + int(same));
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (c.hasSelection())
        c.removeSelectedText();
    typed_ = text;
    c.insertText(text.mid(same));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TranscriptView::CopyAll() { QApplication::clipboard()->setText(toPlainText()); }

namespace {

bool Typing(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void TranscriptView::keyPressEvent(QKeyEvent* event)
{
    if (typingTo_ && Typing(*event)) {
        QCoreApplication::sendEvent(typingTo_, event);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
