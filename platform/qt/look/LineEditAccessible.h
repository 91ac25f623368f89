// What readers get from a line edit: Qt's own interface, but for its text
// attributes, which it reports as runs that end where they begin. Orca builds
// a field's spoken line from those runs, so it read every selected or focused
// text one character short («…/Документ» for «…/Документы»); here the text is
// one run, from its first character to past its last.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

class QAccessibleInterface;
class QLineEdit;

QAccessibleInterface* NewLineEditAccessible(QLineEdit* edit);
