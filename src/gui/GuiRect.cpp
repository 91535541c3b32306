/*
 * Computes the overlap and the bounding box of two rectangles by comparing near edges with far
 * edges, x + w and y + h.
 */
#include "gui/GuiRect.h"

#include <algorithm>

namespace {
bool isNegative(const GuiRect& r) { return r.w < 0 || r.h < 0; }
bool isEmpty(const GuiRect& r) { return r.w <= 0 || r.h <= 0; }
}  // namespace

GuiRect intersectRects(const GuiRect& a, const GuiRect& b)
{
    if (isNegative(a) || isNegative(b))
        return GuiRect();
    // The comparisons are inclusive, so touching edges pass: {0, 0, 10, 10} and {10, 0, 5, 10}
    // give {10, 0, 0, 10}.
    const bool meetX = a.x <= b.x + b.w && b.x <= a.x + a.w;
    const bool meetY = a.y <= b.y + b.h && b.y <= a.y + a.h;
    if (!meetX || !meetY)
        return GuiRect();
    GuiRect result;
    result.x = std::max(a.x, b.x);
    result.y = std::max(a.y, b.y);
    result.w = std::min(a.x + a.w, b.x + b.w) - result.x;
    result.h = std::min(a.y + a.h, b.y + b.h) - result.y;
    return result;
}

GuiRect unionRects(const GuiRect& a, const GuiRect& b)
{
    if (isEmpty(b))
        return a;
    if (isEmpty(a))
        return b;
    // A gap between the two is covered as well: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30,
    // 15}.
    GuiRect result;
    result.x = std::min(a.x, b.x);
    result.y = std::min(a.y, b.y);
    result.w = std::max(a.x + a.w, b.x + b.w) - result.x;
    result.h = std::max(a.y + a.h, b.y + b.h) - result.y;
    return result;
}
