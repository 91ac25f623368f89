#include "platform/qt/MenuBar.h"

#include "platform/Menus.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

void Bind(QAction* action, TMenuItem* item)
{
    action->setObjectName(Text(item->Name()));
    QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
}

// Every caption on the bar and in its drop-downs.
QStringList Captions(const QMenuBar* bar)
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

void BuildMenuBar(QMenuBar* bar, const TMainMenu& menu)
{
    bar->setNativeMenuBar(false);
    for (TMenuItem* top : menu.Items()) {
        if (top->Items().empty()) {
            // A command on the bar itself: one click runs it, nothing drops down.
            Bind(bar->addAction(Text(top->Caption())), top);
            continue;
        }
        QMenu* dropDown = bar->addMenu(Text(top->Caption()));
        dropDown->setObjectName(Text(top->Name()));
        dropDown->menuAction()->setObjectName(Text(top->Name()));
        for (TMenuItem* item : top->Items())
            Bind(dropDown->addAction(Text(item->Caption())), item);
    }
}

void FitMenuBarFont(QMenuBar* bar, int width)
{
    // The classic menus were set in a narrow face; these share its metrics.
    QFont font = bar->font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Nimbus Sans"), font.family()});
    font = WithoutBorrowing(font, Captions(bar));
    // Never smaller than 8 points are at 96 dpi: about 11 pixels.
    const qreal smallest = 8.0 * 96.0 / std::max(96, bar->logicalDpiY());
    for (qreal size = font.pointSizeF();; size -= 0.5) {
        font.setPointSizeF(std::max(size, smallest));
        bar->setFont(font);
        if (bar->sizeHint().width() <= width || size <= smallest)
            return;
    }
}
