// Space units: one motion update of 10,000 moving, turning units, and the XML and stream round trips of
// 1,000 units (write every unit, then read each into a fresh unit).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <tinyxml.h>

#include "gamedata/SpaceUnit.h"
#include "transport/BitStream.h"

namespace {

// Times moving space units and passing them through XML and a bit stream. makeUnits builds the
// units before the timed loops, varied in id, speed, turn and health. Both round trips write the
// whole batch first and then read it back in the same order, each unit into a new SpaceUnit of the
// same type.
const int kMovingUnits = 10000;
const int kExchangedUnits = 1000;
const int32_t kSpaceship = 2;

std::vector<std::unique_ptr<SpaceUnit>> makeUnits(int count)
{
    std::vector<std::unique_ptr<SpaceUnit>> units;
    units.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        auto unit = std::make_unique<SpaceUnit>(10000 + i, kSpaceship, i % 8, 20000 + i % 50, 6,
                                                Ogre::Vector3(f, -0.5f * f, 300.0f));
        unit->velocity = 5.0f + static_cast<float>(i % 7);
        unit->movementDirection = Ogre::Vector3(1.0f, 0.0f, 1.0f).normalisedCopy();
        unit->rotation = Ogre::Vector3(0.01f, 0.02f * static_cast<float>(i % 3), 0.005f);
        unit->friction = 0.1f;
        // Health runs from 400 to 499, below the maximum of 500.
        unit->hitpoints = 400 + i % 100;
        unit->hitpointsmax = 500;
        unit->name = L"Unit";
        units.push_back(std::move(unit));
    }
    return units;
}

void BM_SpaceUnitMotionUpdate(benchmark::State& state)
{
    std::vector<std::unique_ptr<SpaceUnit>> units = makeUnits(kMovingUnits);
    for (auto _ : state) {
        // The qualified name calls SpaceUnitMotion's own update even if SpaceUnit overrides it.
        // The units are not put back between rounds, so each round moves on from where the last
        // one ended.
        for (auto& unit : units)
            unit->SpaceUnitMotion::update(0.016f);
        benchmark::DoNotOptimize(units.front()->position);
    }
    state.SetItemsProcessed(state.iterations() * kMovingUnits);
}
BENCHMARK(BM_SpaceUnitMotionUpdate);

void BM_SpaceUnitXmlRoundTrip(benchmark::State& state)
{
    std::vector<std::unique_ptr<SpaceUnit>> units = makeUnits(kExchangedUnits);
    for (auto _ : state) {
        TiXmlElement root("spaceunits");
        for (auto& unit : units) {
            TiXmlElement* element = new TiXmlElement("spaceunit");
            // The root takes ownership of the element and deletes it at the end of the round, so
            // freeing is timed too.
            root.LinkEndChild(element);
            // The last argument picks the direction: true writes the unit to the element, false
            // further down reads it.
            unit->exchange(nullptr, element, true);
        }
        for (TiXmlElement* element = root.FirstChildElement(); element; element = element->NextSiblingElement()) {
            SpaceUnit read(kSpaceship);
            read.exchange(nullptr, element, false);
            benchmark::DoNotOptimize(read.id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kExchangedUnits);
}
BENCHMARK(BM_SpaceUnitXmlRoundTrip);

void BM_SpaceUnitStreamRoundTrip(benchmark::State& state)
{
    std::vector<std::unique_ptr<SpaceUnit>> units = makeUnits(kExchangedUnits);
    for (auto _ : state) {
        // A new stream each round lets reading start at the first unit. The loops put no count or
        // separator between units, so each read has to consume just what one write produced.
        BitStream stream;
        for (auto& unit : units)
            unit->writeToBitStream(stream);
        for (int i = 0; i < kExchangedUnits; ++i) {
            SpaceUnit read(kSpaceship);
            // After a failed read the start of the next unit is unknown, so the run stops here.
            if (!read.readFromBitStream(nullptr, stream)) {
                state.SkipWithError("read failed");
                return;
            }
            benchmark::DoNotOptimize(read.id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kExchangedUnits);
}
BENCHMARK(BM_SpaceUnitStreamRoundTrip);

} // namespace
