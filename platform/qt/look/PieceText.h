// A reader's Text interface over text that is told apart into pieces
// (characters, words, lines...) by one function: the text at, before and
// after an offset all follow from where the piece around it begins and ends.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QAccessible>

class PieceTextInterface : public QAccessibleTextInterface {
public:
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;

protected:
    // Where the piece of `type` around `offset` begins and ends.
    virtual void Bounds(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const = 0;
};
