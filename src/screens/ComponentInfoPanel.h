#pragma once
// One entry of the planet screen's component list: a component button with the component's icon and
// caption, its generation badge, the rounds it would take to build on the shown planet and its tooltip.
// Dragging it drags a new PlanetComponentControl, never the entry itself. Owned by the list's scroll pane;
// the definition is borrowed (the registry's, a layout's or the screen's).
#include <string>

#include "gui/ComponentButton.h"

class PlanetComponentDefinition;
class PlanetDynamics;
class TextArea;

class ComponentInfoPanel : public ComponentButton {
public:
    static const char* const ETA_NAME;  // "Planet/PanelcomponentEtaPanel"

    // For the toolkit's copies: nothing built.
    ComponentInfoPanel(const std::string& id, const std::string& name);
    // iconTexture empty: the definition's own icon for the local race.
    ComponentInfoPanel(const std::string& name, PlanetComponentDefinition* definition, const std::wstring& caption,
                       int width, int height, const std::string& iconTexture);

    // The rounds to build on a planet of that state, or "-" when it cannot be built there now.
    void updateEta(const PlanetDynamics& state);
    // "-" or the rounds: cost / production + 0.5, halves up; "-" for no production or an unpaid cost.
    static std::string etaText(float remainingCost, int production, bool affordable);
    // The entry starts a drag of a new PlanetComponentControl of its own drag class.
    bool mouseDragged(GameMessage& event) override;
    // The entry has no texture of its own, which keeps a plain panel from hovering: it hovers itself, so
    // its building tooltip shows.
    bool containsPoint(GameMessage& event) override;

    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;

    PlanetComponentDefinition* getDefinition() const { return definition; }
    TextArea* getEtaText() const { return eta; }
    Panel* getStageBadge() const { return badge; }

private:
    PlanetComponentDefinition* definition = nullptr;
    TextArea* eta = nullptr;
    Panel* badge = nullptr;
};
