#pragma once
// An integer pixel rectangle {x, y, w, h}, the unit of all GUI clipping, with the two rectangle operations
// the elements and the renderer share. A plain value; a negative width or height makes it empty.

struct GuiRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const GuiRect& other) const
    {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
    bool operator!=(const GuiRect& other) const { return !(*this == other); }
};

// The common part of a and b; rectangles that only touch give a zero width or height, disjoint ones (or an
// empty one) give {0, 0, 0, 0}.
GuiRect intersectRects(const GuiRect& a, const GuiRect& b);
// The smallest rectangle holding both; an empty one leaves the other unchanged.
GuiRect unionRects(const GuiRect& a, const GuiRect& b);
