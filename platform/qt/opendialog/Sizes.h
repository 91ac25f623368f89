// A file's size as the list shows and a reader says it: bytes counted in the
// language's own plural forms ("1 байт", "2 байта", "5 байт"), which Qt's
// own wording ("126 байты") gets wrong; larger sizes in the locale's short
// units ("1,50 кБ"), which take no plural.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QLocale>
#include <QString>

// Which of the three Russian forms a count of `n` takes: 0 for the one
// (1, 21, 101), 1 for the few (2-4, 22-24), 2 for the many (0, 5-20, 111).
int RussianPluralForm(qint64 n);

QString SizeText(qint64 bytes, const QLocale& locale = QLocale());
