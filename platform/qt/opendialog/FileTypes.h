// The type of a file as the desktop describes it ("Текстовый документ",
// "Документ PDF"), from the shared MIME database by the name alone: a file's
// contents are never read for it, nor is its file system asked anything, so
// it may be looked up on the window's thread. A look-up costs some 5 to 50
// µs; the list asks only for the rows on screen, and keeps what it learnt.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QString>

// The description of a file named `name`, or of a folder; in the language of
// the default locale. A file that opening would run (`runs`) is described as
// a program whatever its name says: "report.pdf" with an execute bit is one.
// Safe on any thread.
QString FileTypeOf(const QString& name, bool isFolder, bool runs = false);
