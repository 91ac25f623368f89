/*
 * Lets a screen reader read, select and change the text of a line edit. The object keeps no text
 * or selection of its own: each call asks the widget or acts on it. What is read goes through
 * Shown(), which masks a password, while edits work on the real text. A reader gets from the base
 * object to the two text interfaces by interface_cast(), and inserting and deleting both end in
 * replaceText().
 */
#include "platform/qt/look/LineEditAccessible.h"

#include <QAccessibleWidget>
#include <QCompleter>
#include <QLineEdit>

namespace {

class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Objects connected to a controlling signal are reported to readers as controlled by this
        // field.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller turns the void pointer straight back into the interface it asked for, so it
        // must hold the address of that very base; a plain `this` would be the address of another
        // one.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Shown();
        return QAccessibleWidget::text(t);  // the name: the buddy label's text
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Edit()->isReadOnly();
        s.editable = !Edit()->isReadOnly();
        // Any echo mode but Normal counts as a password, the same test by which Shown() masks the
        // text.
        s.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        s.supportsAutoCompletion = Edit()->completer() != nullptr;
        return s;
    }

    // Text
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // The offset does not matter: nine characters give the run 0 to 9 whichever of them is asked
    // about.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    // Measured from the caret, which knows how far the text is scrolled.
    QRect characterRect(int offset) const override
    {
        const QString t = Shown();
        // The place after the last character is a caret position but has no character, so it gets
        // an empty rectangle.
        if (offset < 0 || offset >= t.size())
            return {};
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Starts at the caret and goes by the difference of two text widths. With the caret at 5
        // and offset 2, that is the width of the first two characters less that of the first five,
        // so x lies three characters left of the caret.
        const int x = caret.center().x() + metrics.horizontalAdvance(t.left(offset)) -
                      metrics.horizontalAdvance(t.left(Edit()->cursorPosition()));
        const QRect box(x, caret.top(), metrics.horizontalAdvance(t.at(offset)), caret.height());
        // Readers work in screen coordinates, and so offsetAtPoint() maps the other way.
        return {Edit()->mapToGlobal(box.topLeft()), box.size()};
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // A line edit has one selection at most, so an index other than 0 answers with the empty
        // range 0 to 0.
        if (index != 0 || !Edit()->hasSelectedText())
            return;
        *start = Edit()->selectionStart();
        *end = *start + int(Edit()->selectedText().size());
    }
    QString text(int start, int end) const override
    {
        // A negative length makes mid() return all the rest of the text, so a reversed range is
        // answered here. An end past the text is simply cut short.
        return start > end ? QString() : Shown().mid(start, end - start);
    }
    int characterCount() const override { return int(Shown().size()); }
    void removeSelection(int index) override
    {
        if (index == 0)
            Edit()->deselect();
    }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    void setSelection(int index, int start, int end) override
    {
        // QLineEdit wants a length where readers give an end: 2 to 5 becomes start 2, length 3.
        if (index == 0)
            Edit()->setSelection(start, end - start);
    }
    // The line edit scrolls to keep its caret in view, so moving the caret to the end of the range
    // brings it there.
    void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }

    // Editable text
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        // Has to be the real text: with Shown(), an edit would write asterisks into a password.
        // Replacing 1 to 3 of "abcd" with "x" gives "axd" and puts the caret at 2. The caret is
        // set last because setText() moves it to the end.
        const QString t = Edit()->text();
        Edit()->setText(t.left(start) + text + t.mid(end));
        Edit()->setCursorPosition(start + int(text.size()));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // A password is never told.
    QString Shown() const
    {
        // The mask is as long as the text, so offsets, the caret and the selection mean the same
        // in both.
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString(Edit()->text().size(), u'*');
    }
};

}  // namespace

QAccessibleInterface* NewLineEditAccessible(QLineEdit* edit) { return new LineEditAccessible(edit); }
