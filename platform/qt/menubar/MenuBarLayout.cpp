/*
 * Flows a bar's items into rows of equal height, and counts rows by their changing tops.
 */
#include "platform/qt/menubar/MenuBarLayout.h"

#include <algorithm>

std::vector<QRect> LayOutMenuBar(const std::vector<QSize>& items, int width, MenuBarSpacing spacing)
{
    int rowHeight = 0;
    for (const QSize& item : items)
        rowHeight = std::max(rowHeight, item.height());
    const int left = spacing.panel + spacing.hMargin + spacing.itemSpacing;
    const int right = width - spacing.panel - spacing.hMargin;
    std::vector<QRect> rects;
    rects.reserve(items.size());
    int x = left;
    int y = spacing.panel + spacing.vMargin;
    for (const QSize& item : items) {
        // With no spacing and width 100, items 40, 40 and 30 wide start at 0, 40 and, since 80 +
        // 30 passes 100, at 0 in a new row. Testing x > left keeps an overwide item from leaving
        // an empty row before it.
        if (x > left && x + item.width() > right) {
            x = left;
            y += rowHeight;
        }
        rects.emplace_back(x, y, item.width(), rowHeight);
        x += item.width() + spacing.itemSpacing;
    }
    return rects;
}

int MenuBarRows(const std::vector<QRect>& items)
{
    int rows = 0;
    int lastTop = -1;
    for (const QRect& item : items)
        if (item.top() != lastTop) {
            ++rows;
            lastTop = item.top();
        }
    return rows;
}
