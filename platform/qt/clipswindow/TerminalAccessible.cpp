/*
 * Presents the transcript to assistive technology as read-only, multi-line terminal text. Offsets
 * are character positions in the view's QTextDocument, so text, caret, selection and screen
 * geometry share one numbering. Queries about a given offset work on a temporary QTextCursor and
 * leave the user's caret alone, while the setters and scrolling hand a changed cursor back to the
 * view. Bounds finds the character, word, sentence or line around an offset.
 */
#include "platform/qt/clipswindow/TerminalAccessible.h"

#include "platform/qt/clipswindow/TranscriptView.h"
#include "platform/qt/look/Accessibility.h"
#include "platform/qt/look/PieceText.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <algorithm>

namespace {

class TerminalAccessible : public QAccessibleWidget, public PieceTextInterface {
public:
    explicit TerminalAccessible(TranscriptView* view) : QAccessibleWidget(view, QAccessible::Terminal) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the text interface is a separate base at its own address, and the
        // caller takes the void pointer for exactly that type.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    // The view has at most one selection, so an index other than 0 gives the empty range 0 to 0.
    // Start is the smaller offset even if the user selected backwards.
    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor c = View()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
    // With one selection at most, adding one replaces the one there is.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override
    {
        QTextCursor c = View()->textCursor();
        c.clearSelection();
        // textCursor() returns a copy, so a change shows only once it is set back.
        View()->setTextCursor(c);
    }
    void setSelection(int, int start, int end) override
    {
        QTextCursor c(View()->document());
        c.setPosition(Clamp(start));
        // Keeping the anchor at start makes the range a selection, with the caret at end.
        c.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        View()->setTextCursor(c);
    }
    int cursorPosition() const override { return View()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = View()->textCursor();
        // Moves the anchor along with the caret, which drops a selection.
        c.setPosition(Clamp(position));
        View()->setTextCursor(c);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? QString() : QAccessibleWidget::text(t);
    }
    QString text(int start, int end) const override
    {
        QTextCursor c(View()->document());
        c.setPosition(Clamp(start));
        c.setPosition(Clamp(end), QTextCursor::KeepAnchor);
        // Qt puts U+2029 between paragraphs here. Swapping one character for one keeps the string
        // in step with the offsets.
        return c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    // QTextDocument also counts its closing paragraph separator: "ab", a break and "cd" count 6
    // there and 5 here, and an empty document gives 0.
    int characterCount() const override { return std::max(0, View()->document()->characterCount() - 1); }
    QRect characterRect(int offset) const override
    {
        QTextCursor c(View()->document());
        c.setPosition(Clamp(offset));
        const QRect box = View()->cursorRect(c);
        // A zero's width stands in for every character's; position and height come from the
        // caret's box.
        const int width = View()->fontMetrics().horizontalAdvance(u'0');
        return {View()->viewport()->mapToGlobal(box.topLeft()), QSize(width, box.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return View()->cursorForPosition(View()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int) override
    {
        QTextCursor c(View()->document());
        c.setPosition(Clamp(start));
        // Brings the place into view by moving the caret there, so a selection is lost.
        View()->setTextCursor(c);
        View()->ensureCursorVisible();
    }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    TranscriptView* View() const { return static_cast<TranscriptView*>(object()); }
    // The count itself is allowed: it is the caret's place after the last character.
    int Clamp(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // A line is a line of the transcript, its line break included: CLIPS's
    // questions and the answers typed are each one. Words and sentences are
    // found within it.
    void Bounds(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const int n = characterCount();
        offset = Clamp(offset);
        if (type == QAccessible::CharBoundary) {
            *start = offset;
            *end = std::min(offset + 1, n);
            return;
        }
        if (type == QAccessible::NoBoundary) {
            *start = 0;
            *end = n;
            return;
        }
        const QTextBlock block = View()->document()->findBlock(offset);
        const int blockStart = block.position();
        // The block's length includes its break. In "ab", break, "cd", offset 1 gives 0 to 3; for
        // offset 4 the last block would reach 6 and is cut to 5.
        const int blockEnd = std::min(blockStart + block.length(), n);
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            *start = blockStart;
            *end = blockEnd;
            return;
        }
        QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                     : QTextBoundaryFinder::Sentence,
                                   block.text());
        const int local = offset - blockStart;
        finder.setPosition(local);
        // An offset already on a boundary starts its own piece. Stepping back moves the finder,
        // hence the second setPosition. For "run the" starting at 10, offset 15 is local 5: the
        // boundaries 4 and 7 give 14 to 17.
        const qsizetype before = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
        finder.setPosition(local);
        // At the line's end there is no next boundary and the result is -1; the piece then runs to
        // the block's end and holds just the break.
        const qsizetype after = finder.toNextBoundary();
        *start = blockStart + int(std::max<qsizetype>(before, 0));
        *end = after < 0 ? blockEnd : blockStart + int(after);
    }
};

// Takes a TranscriptView and nothing else, which is what makes the static_cast in View() valid.
QAccessibleInterface* NewTerminalAccessible(TranscriptView* view) { return new TerminalAccessible(view); }

}  // namespace

void InstallTranscriptAccessible() { RegisterAccessible<TranscriptView, NewTerminalAccessible>(); }
