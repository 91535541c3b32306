#pragma once
// The panel shown beside the mouse while it rests on an element: a name line and a description. Owned by
// its element; while shown it is also a child of the "GlassPane" overlay, which it leaves when destroyed.
// For now it only keeps its texts; the tooltip widget builds their text areas.
#include <string>

#include "gui/Panel.h"

class Tooltip : public Panel {
public:
    // Without texts (the form derived tooltips and copies start from).
    Tooltip();
    Tooltip(const std::wstring& description, const std::wstring& name);
    ~Tooltip() override;

    std::wstring mNameText;
    std::wstring mDescriptionText;
};
