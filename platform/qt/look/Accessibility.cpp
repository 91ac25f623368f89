#include "platform/qt/look/Accessibility.h"

#include "platform/qt/look/FocusActivation.h"
#include "platform/qt/look/HeldKeys.h"
#include "platform/qt/look/LabelTextGeometry.h"
#include "platform/qt/look/LateReader.h"
#include "platform/qt/look/LineEditAccessible.h"
#include "platform/qt/look/PieceText.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <memory>
#include <tuple>

namespace {

const char* const kReadable = "clipsdocs-readable-text";

// The label's text as a reader's Text interface gives it. There is no caret
// and no selection: the text is there to be read.
class ReadableTextAccessible : public QAccessibleWidget, public PieceTextInterface {
public:
    explicit ReadableTextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Text() : QAccessibleWidget::text(t);
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return int(Text().size()); }
    // On the screen, where the label draws it: readers place lines and
    // words by these boxes (a flat review, a magnifier following the text).
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        const QRect box = Geometry().CharacterRect(offset);
        return {Label()->mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint& point) const override { return Geometry().OffsetAt(Label()->mapFromGlobal(point)); }
    void scrollToSubstring(int, int) override {}
    // One run, the whole text: a run that ends where it begins drops a
    // character from what a reader builds of the runs.
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    const QLabel* Label() const { return static_cast<const QLabel*>(object()); }
    QString Text() const { return Label()->text(); }

    // Laid out again only when the text, the font or the width has changed:
    // a reader asks for the boxes a character at a time.
    const LabelTextGeometry& Geometry() const
    {
        const QLabel* label = Label();
        const auto key = std::make_tuple(label->text(), label->font(), label->contentsRect());
        if (!geometry_ || key != geometryKey_) {
            geometry_ = std::make_unique<LabelTextGeometry>(label);
            geometryKey_ = key;
        }
        return *geometry_;
    }
    mutable std::unique_ptr<LabelTextGeometry> geometry_;
    mutable std::tuple<QString, QFont, QRect> geometryKey_;

    // The piece of `type` around `offset`: a line is a line on the screen,
    // running to its line break (included) or to where the label wraps it; a
    // paragraph runs to its line break, as the text's lines are the
    // reference lists' entries.
    void Bounds(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const QString t = Text();
        const int n = int(t.size());
        offset = std::clamp(offset, 0, n);
        switch (type) {
        case QAccessible::CharBoundary:
            *start = std::min(offset, n);
            *end = std::min(offset + 1, n);
            return;
        case QAccessible::LineBoundary:
            if (offset < n) {
                Geometry().LineAround(offset, start, end);
                return;
            }
            [[fallthrough]];
        case QAccessible::ParagraphBoundary: {
            *start = offset == 0 ? 0 : int(t.lastIndexOf(u'\n', offset - 1)) + 1;
            const qsizetype lf = t.indexOf(u'\n', offset);
            *end = lf < 0 ? n : int(lf) + 1;
            if (offset == n && n > 0 && t.back() == u'\n')
                *start = *end = n;  // past the last line break: an empty line
            return;
        }
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            QTextBoundaryFinder finder(
                type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, t);
            finder.setPosition(offset);
            *start = finder.isAtBoundary() ? offset : int(finder.toPreviousBoundary());
            finder.setPosition(offset);
            const int next = int(finder.toNextBoundary());
            *start = std::max(*start, 0);
            *end = next < 0 ? n : next;
            return;
        }
        case QAccessible::NoBoundary:
            *start = 0;
            *end = n;
            return;
        }
    }
};

bool UnderAModalDialog(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window && !modal->isAncestorOf(window);
}

// A top-level window of ours: a dialog says whether it is modal, and any
// window under a modal dialog is insensitive.
class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QWidget* w = widget();
        if (const auto* dialog = qobject_cast<const QDialog*>(w); dialog && dialog->isModal())
            s.modal = true;
        if (UnderAModalDialog(w))
            s.disabled = true;
        return s;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<QLabel*>(object); label && label->property(kReadable).toBool())
        return new ReadableTextAccessible(label);
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return NewLineEditAccessible(edit);
    return nullptr;
}

// Tells readers of the change in every other window's sensitivity when a
// modal dialog comes or goes.
class ModalWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide)
            return false;
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal())
            return false;
        QAccessible::State changed;
        changed.disabled = true;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != dialog && window->isVisible()) {
                QAccessibleStateChangeEvent change(window, changed);
                QAccessible::updateAccessibility(&change);
            }
        return false;
    }
};

}  // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(Factory);
    qApp->installEventFilter(new ModalWatcher(qApp));
    InstallLateReaderAnnouncer();
    InstallHeldKeyForwarding();
    InstallFocusActivationFilter();
}

QAccessibleInterface* NewWindowAccessible(QWidget* window, QAccessible::Role role)
{
    return new WindowAccessible(window, role);
}

void MakeReadableText(QLabel* label) { label->setProperty(kReadable, true); }
