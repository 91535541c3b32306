#pragma once
// One word of a laid-out text: a panel named "word" + a running number, sized to its glyphs, which are
// its children. Owned by its text area (not in the area's child list, though the area is its parent);
// the area draws the glyphs in its own batch, so a word neither lays out nor draws anything itself.
#include "gui/Panel.h"

class TextLine : public Panel {
public:
    TextLine(int number, VardaneContainer* area);
    ~TextLine() override;

    void invalidateLayout() override;
    void createRenderOperation() override;
};
