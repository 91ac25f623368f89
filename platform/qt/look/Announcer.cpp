/*
 * Speaks words through a one-pixel label that a window keeps as its direct child, made at the
 * first announcement and reused after. A property on that label lets the accessibility factory
 * tell it from other labels and give it the notification role, with its text as the name. The
 * factory is installed once, before Announce makes a label.
 */
#include "platform/qt/look/Announcer.h"

#include "platform/qt/look/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

const char* const kAnnouncer = "clipsdocs-announcer";

QLabel* AnnouncerOf(QWidget* window)
{
    // Direct children only, so that a child window's own announcer is not taken for this window's.
    if (auto* found = window->findChild<QLabel*>(QLatin1String(kAnnouncer), Qt::FindDirectChildrenOnly))
        return found;
    auto* label = new QLabel(window);
    label->setObjectName(QLatin1String(kAnnouncer));
    label->setProperty(kAnnouncer, true);
    label->setGeometry(0, 0, 1, 1);  // showing, as a reader wants it, and out of sight
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette unseen = label->palette();
    unseen.setColor(QPalette::WindowText, Qt::transparent);
    label->setPalette(unseen);
    label->hide();
    return label;
}

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const QLabel*>(object())->text() : QString();
    }
};

QAccessibleInterface* NewAnnouncerAccessible(QLabel* label)
{
    return label->property(kAnnouncer).toBool() ? new AnnouncerAccessible(label) : nullptr;
}

}  // namespace

void Announce(QWidget* window, const QString& words)
{
    static const bool installed = [] {
        RegisterAccessible<QLabel, NewAnnouncerAccessible>();
        return true;
    }();
    (void)installed;
    QLabel* label = AnnouncerOf(window);
    // Hidden first, as show() does nothing on a label still visible from the last call; the new
    // words are in place before it shows again.
    label->hide();
    label->setText(words);
    label->show();  // a reader hears it show
}

QString LastAnnounced(const QWidget* window)
{
    const auto* label = window->findChild<QLabel*>(QLatin1String(kAnnouncer), Qt::FindDirectChildrenOnly);
    return label ? label->text() : QString();
}
