#include "platform/qt/MenuBar.h"

#include "platform/Menus.h"

#include <QFontInfo>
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
    // Never smaller than 8 points are at 96 dpi: about 11 pixels.
    const qreal smallest = 8.0 * 96.0 / std::max(96, bar->logicalDpiY());
    for (qreal size = font.pointSizeF();; size -= 0.5) {
        font.setPointSizeF(std::max(size, smallest));
        bar->setFont(font);
        if (bar->sizeHint().width() <= width || size <= smallest)
            return;
    }
}
