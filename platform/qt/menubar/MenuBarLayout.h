// Where the items of a menu bar go. The classic bar keeps its font and, when
// its items do not fit in one row, wraps them onto as many as they need.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

// The style's spacing of a bar: the panel drawn round it, the margins inside
// the panel and the gap between items.
struct MenuBarSpacing {
    int panel = 0;
    int hMargin = 0;
    int vMargin = 0;
    int itemSpacing = 0;
};

// The items' rectangles, in their order, on a bar `width` wide: left to right,
// a new row begun where the next item would pass the bar's inner right edge.
// Every row is as high as the highest item; an item wider than a row gets a
// row of its own.
std::vector<QRect> LayOutMenuBar(const std::vector<QSize>& items, int width, MenuBarSpacing spacing);

// How many rows the rectangles LayOutMenuBar gave take: none for no items.
int MenuBarRows(const std::vector<QRect>& items);
