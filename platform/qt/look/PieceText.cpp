/*
 * Finds the piece around an offset with Bounds(), and for a neighbour asks again just past its
 * edge.
 */
#include "platform/qt/look/PieceText.h"

QString PieceTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    Bounds(offset, type, start, end);
    return text(*start, *end);
}

QString PieceTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    Bounds(offset, type, start, end);
    if (*start <= 0) {
        *start = *end = 0;
        return {};
    }
    // The end of a piece is exclusive, so start - 1 is in the piece before: with [0, 4) and [4,
    // 9), offset 6 leads to 3.
    Bounds(*start - 1, type, start, end);
    return text(*start, *end);
}

QString PieceTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
{
    Bounds(offset, type, start, end);
    if (*end >= characterCount()) {
        *start = *end = characterCount();
        return {};
    }
    Bounds(*end, type, start, end);
    return text(*start, *end);
}
