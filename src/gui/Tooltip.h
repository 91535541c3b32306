#pragma once
// The panel shown beside the mouse while it rests on an element: a one-line name ("TooltipName") above a
// wrapped description ("TooltipDesc"), framed by "AncestryPanel/Normal". Owned by its element; while shown
// it is also a child of the "GlassPane" overlay, which it leaves when destroyed. Richer tooltips derive
// from it, start without texts and replace build.
#include <string>

#include "gui/Panel.h"

class TextArea;

class Tooltip : public Panel {
public:
    static const char* const TEXTURE;  // "AncestryPanel/Normal"

    // Without texts and not built (the form derived tooltips and copies start from).
    Tooltip();
    // peerText: the texts are another player's words, shown as written (no key translation, no mark-up).
    Tooltip(const std::wstring& description, const std::wstring& name, bool peerText = false);
    ~Tooltip() override;

    // Creates and arranges the two text areas and sizes the tooltip around them.
    virtual void build();

    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;

    // "gui"/"resolution"/"minTooltipWidth", clamped to 0 .. the window width.
    static int readMinimumWidth();

    int mContentWidth = 0;
    int mContentHeight = 0;
    std::wstring mNameText;
    std::wstring mDescriptionText;
    TextArea* mNameArea = nullptr;
    TextArea* mDescriptionArea = nullptr;
    bool peerText = false;

private:
    void prepareArea(TextArea* area) const;
};
