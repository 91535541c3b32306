/*
 * Turns a planet into text lines for tests that compare planets, for instance before and after a
 * round trip. describePlanet writes the parts in a fixed order and leaves out the line of a part
 * the planet lacks, so a missing part shows up as a different number of lines. Tiles go through
 * tileText, and DescribeOptions drops values that one side of a comparison cannot hold.
 */
#pragma once
// Test helper: one line per part of a planet (fields, model, surfaces, dynamics, slots, characteristics), so
// two planets compare field by field and a difference shows where it is.
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/SurfaceTile.h"

// Everything is compared by default. A test switches a part off when the form it checks does not
// carry it, such as gas tiles, which are not restored from the XML form of a surface set.
struct DescribeOptions {
    bool raceParts = true;
    bool surfaces = true;
    bool gasSurfaces = true;
};

// Uses type and id instead of the address, so equal tiles from two separately loaded registries
// compare equal. Type 3 with id 2 gives "3:2".
inline std::string tileText(const SurfaceTile* tile)
{
    return tile ? std::to_string(tile->type) + ":" + std::to_string(tile->id) : "-";
}

// Floats are printed with the stream's default of six significant digits, so smaller differences
// do not show: 0.1234567 and 0.1234568 both become 0.123457.
inline std::vector<std::string> describePlanet(const Planet& planet, DescribeOptions options = {})
{
    std::vector<std::string> lines;
    std::ostringstream out;
    // The casts make the atmosphere values print as numbers; a character-sized type would
    // otherwise print as a character.
    out << "unit " << planet.id << " " << planet.factionID << " " << planet.locationID << " " << planet.position.x
        << " " << planet.consistency << " " << int(planet.atmosphere1) << " " << int(planet.atmosphere2) << " "
        << planet.guildType << " " << planet.pollutionCleaningValue << " " << planet.terraformingActive << " "
        << planet.invasionInProgress;
    lines.push_back(out.str());
    if (const PlanetModel* model = planet.getModel()) {
        std::ostringstream m;
        m << "model " << model->getConsistency() << " " << model->size << " " << model->temperature << " "
          << model->rotationSpeed << " " << model->atmosphereColor.r << " " << model->atmosphereColor.a;
        // A model that is neither solid nor gas keeps just the common values. The geography is
        // reduced to 0 or 1, so two planets with different geographies still match.
        if (const auto* solid = dynamic_cast<const PlanetModelSolid*>(model))
            m << " " << solid->water << " " << solid->ice << " " << solid->vegetation << " " << solid->rock << " "
              << solid->height << " geo " << (solid->geography != nullptr);
        if (const auto* gas = dynamic_cast<const PlanetModelGas*>(model))
            m << " " << gas->gasRingDensity << " " << gas->offsetRingLayer0 << " " << gas->offsetRingLayer1;
        lines.push_back(m.str());
    }
    if (const SurfaceSet* set = planet.getSurfaceSet(); set && options.surfaces) {
        std::ostringstream s;
        // Not every entry is listed: a difference in desert2, forest1 or an offset other than
        // these two stays invisible here.
        s << "surfaces " << tileText(set->water) << " " << tileText(set->desert1) << " " << tileText(set->forest2)
          << " " << tileText(set->ice) << " " << tileText(set->rock) << " " << set->offsetHeight << " "
          << set->offsetClimaLayer2;
        if (options.gasSurfaces)
            s << " " << tileText(set->gas1) << " " << tileText(set->gas2) << " " << tileText(set->gas3);
        lines.push_back(s.str());
    }
    if (const PlanetDynamics* d = planet.getDynamics()) {
        std::ostringstream s;
        s << "dynamics " << d->nativePopulation << " " << d->additionalPopulation << " " << d->maxPopulationActual
          << " " << d->moral << " " << d->targetMoral << " " << d->pollutionValue << " " << d->industryBudgetShift
          << " " << d->researchBudgetShift << " " << d->researchPoints << " " << d->sensorRadius << " "
          << d->droppedEnemyTroops << " " << d->invasionEnemyFactionId << " " << d->mainPlanet;
        if (options.raceParts)
            s << " parts " << d->humanPart << " " << d->xorPart << " " << d->arthroxPart;
        lines.push_back(s.str());
    }
    for (const auto& entry : planet.getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        std::ostringstream s;
        // The key and the slot's own id are both printed, so a slot filed under the wrong key is
        // noticed.
        s << "slot " << entry.first << " " << slot->id << " " << slot->type << " " << slot->industrialBonus << " "
          << slot->researchBonus << " " << slot->buildingFinished << " " << slot->constructionQueueId << " "
          << slot->planetID;
        // The cast also yields null for a slot without an order, and then the order part is simply
        // missing from the line.
        if (const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot->getOrder()))
            s << " order " << (order->component ? order->component->id : "-") << " "
              << order->getRemainingProductionPoints() << " " << order->planetID << " " << order->planetSlotID;
        lines.push_back(s.str());
    }
    std::ostringstream c;
    c << "characteristics";
    for (int32_t value : planet.characteristics)
        c << " " << value;
    // This line is added even without any characteristics, so a description has at least two
    // lines.
    lines.push_back(c.str());
    return lines;
}
