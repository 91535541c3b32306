/*
 * Lays out a hull's tooltip from a template: icon, name and description on top, then a table of
 * values. Construction builds it at once, and a clone is given race and hull before building its
 * own content. Row heights add up through the helpers and decide where the tooltip ends.
 */
#include "screens/PlanetComponentTooltip.h"

#include <map>

#include "gamedata/ShipClass.h"
#include "gui/GuiTextureInfo.h"
#include "screens/TooltipContent.h"
#include "ships/HullTables.h"
#include "ships/ShipHull.h"
#include "ships/WeaponMountType.h"

// Shared by all these tooltips and never reset, so no two rows get the same number, not even
// across the two build passes.
int PlanetComponentTooltip::nextRowNumber = 0;

PlanetComponentTooltip::PlanetComponentTooltip() = default;

PlanetComponentTooltip::PlanetComponentTooltip(ShipHull* shown, int viewerRace) : race(viewerRace), hull(shown)
{
    build();
}

// Without a template or hull it stops early. The row count restarts in each pass, otherwise a
// second pass would count its rows twice.
void PlanetComponentTooltip::build()
{
    int minimum = MINIMUM_WIDTH;
    int valueColumn = 0;
    // A second build widens the tooltip when a row would not fit its columns.
    for (int pass = 0; pass < 2; ++pass) {
        rowCount = 0;
        TooltipContent content(*this);
        if (!content.fillFromTemplate() || !hull)
            return;
        content.setIcon(hull->getIconTexture<GuiTextureInfo>());
        const int width = content.setName(hull->name, minimum, false);
        const int description = content.setDescription(hull->description, width, 0, false);
        const int top = content.iconBottom + content.nameHeight + description;
        Panel* values = content.beginValues(width, valueColumn);
        content.placeBelow(values, top);
        const int rows = addValueRows();
        content.endValues(width, rows);
        content.finish(width, top + rows);
        if (content.rowsFit(width, minimum, valueColumn))
            return;
    }
}

// Adds to height through the reference. The counters move only when the row was really made; the
// result is 1 or 0 rows added.
int PlanetComponentTooltip::addRow(Panel* values, int& height, const std::string& name, const std::string& label,
                                   const std::string& value, int colourType)
{
    if (!TooltipContent::addRow(values, height, name, label, value, colourType, TooltipContent::COLOUR_LABEL,
                                std::to_string(nextRowNumber)))
        return 0;
    ++nextRowNumber;
    ++rowCount;
    return 1;
}

int PlanetComponentTooltip::addValueRows()
{
    TooltipContent content(*this);
    Panel* values = content.part(TooltipContent::VALUES);
    int height = 0;
    if (!hull || !values)
        return height;
    addRow(values, height, "", " ", " ");
    // The ship class tells a module hull (0) from a ship; -1 names no class at all.
    if (hull->shipclass == 0) {
        addRow(values, height, "type_module", "[" + hullPurposeName(hull->moduletype) + "_module]", " ");
        addRow(values, height, "size", "[size]", "[mod_" + hullSizeName(hull->modulesize) + "]");
        addRow(values, height, "seperator", " ", " ");
    } else if (hull->shipclass != -1) {
        // Race 0 gets colour 3, race 2 gets 2 and any other race 1.
        const int colour = race == 0 ? 3 : race == 2 ? 2 : 1;
        addRow(values, height, "type", "[" + shipClassToString(hull->shipclass) + "]", " ", colour);
    }
    addRow(values, height, "hp", "[hp]", TooltipContent::number(hull->hitpoints));
    addRow(values, height, "mass", "[mass]", TooltipContent::number(hull->mass));

    // Sums the mounts by type, and the map also fixes the order of the rows by ascending type
    // number. With no mounts at all the heading is left out too.
    std::map<int, int> mounts;
    for (const auto& ofType : hull->getWeaponMounts())
        mounts[ofType.first] += static_cast<int>(ofType.second.size());
    int total = 0;
    for (const auto& entry : mounts)
        total += entry.second;
    if (total > 0) {
        addRow(values, height, "seperator", " ", " ");
        addRow(values, height, "weapon_slots", "[weapon_slots]", " ", 4);
        int shown = 0;
        for (const auto& entry : mounts) {
            if (entry.second <= 0)
                continue;
            const std::string mount = weaponMountTypeName(entry.first);
            addRow(values, height, "Weapon_Slot" + std::to_string(shown) + mount, "[" + mount + "_slot]",
                   TooltipContent::number(entry.second));
            ++shown;
        }
    }
    return height;
}

// The default constructor builds nothing, so the content is made just once, by cloneInto.
Panel* PlanetComponentTooltip::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new PlanetComponentTooltip();
    copy->setId(copyId);
    copy->setName(copyName);
    cloneInto(copy);
    return copy;
}

// Only the pointer is taken: copy and source show the same hull.
void PlanetComponentTooltip::takeRecord(const PlanetComponentTooltip& source) { hull = source.hull; }

void PlanetComponentTooltip::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<PlanetComponentTooltip*>(target);
    if (!copy)
        return;
    // Race and hull must be set before build, which reads both and would stop early without a
    // hull.
    copy->race = race;
    copy->takeRecord(*this);
    copy->build();
}
