// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QRect>
#include <QTextLayout>

class QLabel;

// Where a plain-text label puts each character of its text, laid out as the
// label draws it (its font, its width, word wrap, line breaks), so that a
// screen reader can find lines by their place on the screen and a point's
// character. Offsets are those of the label's text; rectangles and points are
// in the label's own coordinates.
class LabelTextGeometry {
public:
    explicit LabelTextGeometry(const QLabel* label);

    QRect CharacterRect(int offset) const;
    int OffsetAt(QPoint point) const;  // -1 when the point is on no line
    // The offsets [start, end) of the line that holds `offset`; the line
    // break that ends it belongs to it.
    void LineAround(int offset, int* start, int* end) const;

private:
    QTextLayout layout_;
    QPoint origin_;
};
