// File names are bytes, and not all of them are text in the user's encoding.
// Qt's QFile::decodeName turns bytes it cannot decode into U+FFFD, with no
// way back, so two names could look alike and the one chosen would not be
// the one opened. Names travel through the dialogs as QStrings made here
// instead, from the shell's exact text for them (platform/names/NameText.h).
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QByteArray>
#include <QString>

// Bytes to a name: text in the locale's encoding (UTF-8, or an 8-bit one such
// as KOI8-R), with undecodable bytes kept as lone surrogates (NameText.h).
QString NameFromBytes(const QByteArray& bytes);

// A name back to its bytes. Characters typed by the user are encoded in the
// locale's encoding; those it has no byte for, in UTF-8.
QByteArray BytesFromName(const QString& name);

// The name as the screen shows it, with what would not show as itself
// written out (\xE9, \n, \u202E, \\; NameText.h), and typed text in that
// form back to the name. A name `apart` draws as another of its folder
// (FolderEntry::lookAlike) and has all it holds beyond ASCII written out.
QString ShownName(const QString& name, bool apart = false);
QString NameFromShown(const QString& shown);

// Of an absolute path: the folder it is in ("/" for one in the root), and
// its last name.
QString FolderOf(const QString& path);
QString NameIn(const QString& path);

// The file system's answers about a name, asked in the name's own bytes,
// links followed.
bool Exists(const QString& path);
bool IsFolder(const QString& path);
