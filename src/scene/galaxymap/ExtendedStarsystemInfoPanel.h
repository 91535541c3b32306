#pragma once
// The larger star-system panel of the galaxy map: a copy of the template "GalaxyMap/ESSIP" on a blue
// 256 x 256 panel, whose planet list the player opens and closes with its opener and closer buttons. One per
// galaxy map panel, which owns it and centres it on the star system it is assigned to.
#include "gui/ActionListener.h"
#include "gui/Panel.h"

class ExtendedStarsystemInfoPanel : public Panel, public ActionListener {
public:
    static constexpr int SIZE = 256;
    static const char* const TEMPLATE;  // "GalaxyMap/ESSIP"

    ExtendedStarsystemInfoPanel();
    ~ExtendedStarsystemInfoPanel() override;

    void handleAction(ActionEvent& event) override;

    Panel* getContent() const { return content; }
    bool isPlanetListOpen() const { return planetListOpen; }

private:
    Panel* content = nullptr;
    bool planetListOpen = false;
};
