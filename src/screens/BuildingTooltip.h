#pragma once
// The tooltip of a planet component (building, orbital structure, xeno site, ship layout to build): icon,
// race-specific name and description, its race-resource costs, what it gives once, produces and costs per
// round, the facts of its kind and, for a layout to build, the unit commands of its components. Built once
// for one definition and the viewer's race; held by the element that made it. The definition belongs to
// its registry or layout.
#include <string>

#include "gui/Tooltip.h"

class PlanetComponentDefinition;
class ResourceSet;

class BuildingTooltip : public Tooltip {
public:
    BuildingTooltip();
    BuildingTooltip(PlanetComponentDefinition* definition, int race);

    // Replaces the base's name-and-description build.
    void build() override;
    // The one-time, output and upkeep sections and the rows of the component's type; returns their height.
    int addValueRows();

    // A row named name + "/Label" or "/Value"; colour types 1 to 3 tint label and value, 4 the label.
    int addRow(Panel* values, int& height, const std::string& name, const std::string& label,
               const std::string& value, int colourType = 0);

    Panel* instantiate(const std::string& id, const std::string& name) override;
    // The copy takes the record and the race and builds again.
    void cloneInto(Panel* target) override;

    // "[x]" becomes "[x_<race>]" for a component of a shared technology core.
    static std::wstring raceKey(const PlanetComponentDefinition& definition, const std::wstring& key, int race);

    PlanetComponentDefinition* getDefinition() const { return definition; }
    int getRace() const { return race; }

private:
    void createCostRows(Panel* costs, int width);
    void createCostRow(Panel* costs, int type, float amount, int width);
    // Rows of one resource table: row name the resource, label with the race name for race resources.
    // levelsFromCulture: from the first culture entry on, the upkeep level stands in for the number.
    void addResourceRows(Panel* values, int& height, const ResourceSet& set, bool levelsFromCulture,
                         bool& cultureSeen);
    void addLayoutRows(Panel* values, int& height);

    PlanetComponentDefinition* definition = nullptr;
    int race = 99;
};
