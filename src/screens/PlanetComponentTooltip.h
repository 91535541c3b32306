#pragma once
// The tooltip of a ship hull or a module hull in the ship designer: icon, name, description and the hull's
// figures (type or module purpose and size, hit points, mass, weapon slots by mount type). Built once for
// one hull and the viewer's race; held by the element that made it. The hull belongs to its registry.
#include <cstdint>
#include <string>

#include "gui/Tooltip.h"

class ShipHull;

class PlanetComponentTooltip : public Tooltip {
public:
    static constexpr int MINIMUM_WIDTH = 200;

    // Without a record (the form template copies start from).
    PlanetComponentTooltip();
    PlanetComponentTooltip(ShipHull* hull, int race);

    // Replaces the base's name-and-description build.
    void build() override;
    // The hull's rows on the values background; returns their height.
    virtual int addValueRows();

    // A row named name + "/Label" or "/Value" + the running number of hull rows.
    int addRow(Panel* values, int& height, const std::string& name, const std::string& label,
               const std::string& value, int colourType = 0);

    Panel* instantiate(const std::string& id, const std::string& name) override;
    // The copy takes the record and the race and builds again.
    void cloneInto(Panel* target) override;

    ShipHull* getHull() const { return hull; }
    int getRace() const { return race; }
    int getRowCount() const { return rowCount; }

protected:
    // For the ship component tooltip, which fills the same template with its own record.
    explicit PlanetComponentTooltip(int race) : race(race) {}
    // Copies the record over; the ship component tooltip takes its own.
    virtual void takeRecord(const PlanetComponentTooltip& source);

    int race = 99;
    int rowCount = 0;

private:
    ShipHull* hull = nullptr;
    static int nextRowNumber;
};
