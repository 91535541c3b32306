#pragma once
// The tooltip of a ship component, on technology cards and the ship designer's buttons: icon, name,
// description, every build cost, the figures of its kind and the unit commands it grants. Built once for
// one component and the viewer's race; held by the element that made it. The component belongs to its
// registry.
#include <cstdint>
#include <string>

#include "screens/PlanetComponentTooltip.h"

class ShipComponent;

class ComponentTooltip : public PlanetComponentTooltip {
public:
    static constexpr int MINIMUM_WIDTH = 160;

    ComponentTooltip();
    ComponentTooltip(ShipComponent* component, int race);

    void build() override;
    // The rows of the component's kind; returns their height.
    int addValueRows() override;

    // A row named name + "/Label" or "/Value" + the running number of ship component rows; no colour.
    int addRow(Panel* values, int& height, const std::string& name, const std::string& label,
               const std::string& value);

    Panel* instantiate(const std::string& id, const std::string& name) override;

    ShipComponent* getComponent() const { return component; }

protected:
    void takeRecord(const PlanetComponentTooltip& source) override;

private:
    // One cost row per build cost on the costs background, which is packed after.
    void createCostRows(Panel* costs, int width);
    void addKindRows(Panel* values, int& height);

    ShipComponent* component = nullptr;
    static int nextRowNumber;
};
