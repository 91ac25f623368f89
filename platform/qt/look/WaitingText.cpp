/*
 * Picks each text by the language of Qt's default locale, asked anew at every call, so a changed
 * default shows in the next text.
 */
#include "platform/qt/look/WaitingText.h"

#include <QLocale>

namespace {

bool Russian() { return QLocale().language() == QLocale::Russian; }

}  // namespace

QString WaitingText(const QString& shownName)
{
    return Russian() ? QStringLiteral("Ожидание ответа от «%1»… Esc — отмена.").arg(shownName)
                     : QStringLiteral("Waiting for \u201c%1\u201d to answer… Esc cancels.").arg(shownName);
}

QString StopWaitingText() { return Russian() ? QStringLiteral("Отмена") : QStringLiteral("Cancel"); }
