#include "platform/classic/MainMenuBar.h"

#include "platform/classic/Menus.h"
#include "platform/qt/menubar/ClassicMenuBar.h"

#include <QFontMetrics>
#include <QMenu>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void Bind(QAction* action, TMenuItem* item)
{
    action->setObjectName(Text(item->Name()));
    QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
}

// Every caption on the bar and in its drop-downs.
QStringList Captions(const ClassicMenuBar* bar)
{
    QStringList captions;
    for (const QAction* top : bar->actions()) {
        captions << top->text();
        if (const QMenu* dropDown = top->menu())
            for (const QAction* item : dropDown->actions())
                captions << item->text();
    }
    return captions;
}

// Qt lets a face borrow the letters it lacks from other fonts, and the first
// time the face is used it works out which ones by ranking every font
// installed. A face that has all the letters our captions need goes without.
QFont WithoutBorrowing(const QFont& font, const QStringList& captions)
{
    QFont alone = font;
    alone.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    const QFontMetrics metrics(alone);
    for (const QString& caption : captions)
        for (const char32_t c : caption.toUcs4())
            if (!QChar::isSpace(c) && !metrics.inFontUcs4(c))
                return font;
    return alone;
}

}  // namespace

void BuildMenuBar(ClassicMenuBar* bar, const TMainMenu& menu)
{
    for (TMenuItem* top : menu.Items()) {
        if (top->Items().empty()) {
            // A command on the bar itself: one click runs it, nothing drops down.
            Bind(bar->AddCommand(Text(top->Caption())), top);
            continue;
        }
        QMenu* dropDown = bar->AddDropDown(Text(top->Caption()));
        dropDown->setObjectName(Text(top->Name()));
        dropDown->menuAction()->setObjectName(Text(top->Name()));
        for (TMenuItem* item : top->Items())
            Bind(dropDown->addAction(Text(item->Caption())), item);
    }
}

void UseClassicMenuFont(ClassicMenuBar* bar)
{
    // The classic menus were set in a narrow face; these share its metrics.
    QFont font = bar->font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Nimbus Sans"), font.family()});
    const QFont chosen = WithoutBorrowing(font, Captions(bar));
    bar->setFont(chosen);
    // The drop-downs are windows of their own, which Qt gives the
    // application's menu font rather than the bar's: whatever face that
    // falls to, they would not match the bar.
    for (const QAction* top : bar->actions())
        if (QMenu* dropDown = top->menu())
            dropDown->setFont(chosen);
}
