#pragma once
// The icon of one planet component while the player drags it from the component list onto a slot: a plain
// panel showing the definition's icon for the local race. Made by the list entry when a drag starts and then
// owned by the drag overlay or by the slot that takes it; the definition is borrowed.
#include <string>

#include "gui/Panel.h"

class PlanetComponentDefinition;

class PlanetComponentControl : public Panel {
public:
    // For the toolkit's copies: no definition.
    PlanetComponentControl(const std::string& id, const std::string& name);
    PlanetComponentControl(const std::string& id, const std::string& name, int width, int height,
                           PlanetComponentDefinition* definition);

    // A copy keeps names, size and definition.
    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;

    PlanetComponentDefinition* getDefinition() const { return definition; }

private:
    PlanetComponentDefinition* definition = nullptr;
};
