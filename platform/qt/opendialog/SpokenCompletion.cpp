/*
 * Watches a completer's popup through an event filter and the completer's highlighted signal, and
 * turns what happens there into announcements made from the line's window. Show and Hide events
 * are spoken and passed on, while Enter is consumed: it fills the line and hides the popup, and
 * that Hide event is what announces the closing. The sentences follow the default locale's
 * language.
 */
#include "platform/qt/opendialog/SpokenCompletion.h"

#include "platform/qt/look/Announcer.h"
#include "platform/qt/opendialog/Sizes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

bool InRussian() { return QLocale().language() == QLocale::Russian; }

bool IsEnter(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class CompletionVoice : public QObject {
public:
    // Parented to the completer, which thus deletes it. The filter goes on the popup there is now;
    // one set on the completer later would not be watched.
    CompletionVoice(QCompleter* completer, QLineEdit* line) : QObject(completer), completer_(completer), line_(line)
    {
        // After the completer's own filter is in place, so this one sees the
        // popup's events first.
        completer->popup()->installEventFilter(this);
        connect(completer, qOverload<const QModelIndex&>(&QCompleter::highlighted), this,
                [this](const QModelIndex& index) { TellHighlighted(index); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            TellShown();
            break;
        case QEvent::Hide:
            TellClosed();
            break;
        case QEvent::ShortcutOverride:
            // Accepting makes Qt deliver the key as the KeyPress below instead of firing a
            // shortcut bound to it.
            if (IsEnter(event))
                event->accept();  // Enter is the popup's while it is up
            break;
        case QEvent::KeyPress:
            if (IsEnter(event)) {
                TakeHighlighted();
                // Consumed even with nothing highlighted, or the completer's own filter would act
                // on the same key.
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QAbstractItemView* Popup() const { return completer_->popup(); }

    void TellShown()
    {
        const QAbstractItemModel* names = Popup()->model();
        if (!names || names->rowCount() == 0)
            return;
        Announce(line_->window(), CompletionsSaid(names->rowCount(), names->index(0, 0).data().toString()));
    }

    void TellHighlighted(const QModelIndex& index)
    {
        if (index.isValid() && Popup()->isVisible())
            Announce(line_->window(), index.data().toString());
    }

    // Said from the line, which has the reader's focus back: the popup
    // might have taken it, and a reader would stay in a window now gone.
    void TellClosed()
    {
        if (QAccessible::isActive()) {
            QAccessibleEvent focus(line_, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        Announce(line_->window(), CompletionsClosedSaid());
    }

    void TakeHighlighted()
    {
        const QModelIndex current = Popup()->currentIndex();
        // The completion role is the text meant for the line, whereas the announcements read the
        // display role.
        if (current.isValid())
            line_->setText(current.data(completer_->completionRole()).toString());
        Popup()->hide();
    }

    QCompleter* completer_;
    QLineEdit* line_;
};

}  // namespace

void SpeakCompletions(QCompleter* completer, QLineEdit* line) { new CompletionVoice(completer, line); }

// The noun and the name go in with one arg call, so a "%2" inside a file name stays as it is.
QString CompletionsSaid(int count, const QString& first)
{
    if (!InRussian())
        return QStringLiteral("%1 %2, first: %3").arg(count).arg(count == 1 ? "match" : "matches", first);
    // In RussianPluralForm's order: 3 picks the second form, 11 the third.
    static const char16_t* const forms[] = {u"вариант", u"варианта", u"вариантов"};
    return QStringLiteral("%1 %2, первый: %3")
        .arg(count)
        .arg(QString::fromUtf16(forms[RussianPluralForm(count)]), first);
}

QString CompletionsClosedSaid()
{
    return InRussian() ? QStringLiteral("Варианты закрыты") : QStringLiteral("Completions closed");
}
