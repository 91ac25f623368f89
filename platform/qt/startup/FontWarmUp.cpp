#include "platform/qt/startup/FontWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <pthread.h>

namespace {

void Run(FontWarmUp::Step step)
{
    // Named, so that a stack of the program's threads tells them apart.
    pthread_setname_np(pthread_self(), step == FontWarmUp::ReadConfiguration ? "font-config" : "font-database");
    switch (step) {
    case FontWarmUp::ReadConfiguration:
        // Qt's own FcInit() later returns at once. Should Qt ask before we
        // are done, fontconfig keeps one of the two configurations.
        FcInit();
        break;
    case FontWarmUp::FillDatabase:
        QFontDatabase::families();
        break;
    }
}

}  // namespace

FontWarmUp::FontWarmUp(Step step) : thread_(Run, step) {}

void LookUpDialogGlyphs()
{
    const QFontMetrics metrics(QApplication::font());
    metrics.inFontUcs4(U'A');
    metrics.inFontUcs4(U'Ж');
}
