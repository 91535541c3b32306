/*
 * Checks how a planet is generated, queried, saved as XML and packed into a bit stream. Every test
 * runs on a fixture that installs globals, an appearance registry and a few component definitions.
 * The round-trip tests write a planet, read it into a default-constructed one and compare both as
 * text through describePlanet. Globals, the active appearance and the random generator are shared
 * by the whole process, so the order of seeding, drawing and checking matters wherever draws are
 * counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitType.h"
#include "planets/PlanetDescription.h"
#include "planets/PlanetTestWorld.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// PlanetGlobals cuts each path at its first and last slash into group, section and key. Tests that
// need other limits copy this map and change single entries, so the rest keep these values. The
// sensor radius 640.7 is expected back as a sight radius of 640, without its fraction.
PlanetGlobals::Keys slotKeys()
{
    return {
        {"planetManagement/planetSlot/industrialBonus", "0.5"},
        {"planetManagement/planetSlot/socialBonus", "0.25"},
        {"planetManagement/planetSlot/researchBonus", "0.75"},
        {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMin", "1"},
        {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMax", "3"},
        {"galaxyParameters/planetCharacteristicsDistribution/slotChanceToBeSpecial", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/maxSlotsPerPlanet", "6"},
        {"galaxyParameters/planet/defaultSensorRadius", "640.7"},
    };
}

// Returns a raw pointer that the caller must place: makePlanet passes it into the Planet
// constructor, while tests that call generateSlots directly keep it in a unique_ptr and only lend
// it.
PlanetModelSolid* solidModel(int32_t size, float vegetation = 0.0f, float ice = 0.0f)
{
    auto* model = new PlanetModelSolid();
    model->resetGeography();
    model->size = size;
    model->vegetation = vegetation;
    model->ice = ice;
    return model;
}

class PlanetTest : public ::testing::Test {
protected:
    // Seeding comes right before construction because generation draws random numbers; the same
    // seed and arguments then give the same planet.
    std::unique_ptr<Planet> makePlanet(int32_t consistency, PlanetModel* model, uint32_t seed = 9)
    {
        seedRandom(seed);
        return std::make_unique<Planet>(Ogre::Vector3(10, 20, 30), 10100, consistency, model, 2, 3, L"Orin",
                                        nullptr);
    }

    // A solid planet with a finished component, an unfinished one, characteristics and changed dynamics.
    std::unique_ptr<Planet> richSolidPlanet()
    {
        std::unique_ptr<Planet> planet = makePlanet(PLANET_SOLID, solidModel(900, 0.5f));
        planet->factionID = 3;
        planet->guildType = 3;
        planet->pollutionCleaningValue = -5;
        planet->invasionInProgress = true;
        planet->characteristics = {0, 2};
        // Needs at least two slots. Linking with -1 makes the first component finished, while
        // queue id 4 leaves the second under construction, so a round trip of this planet covers
        // both states.
        PlanetBuildingEvent* first = planet->getSlots().begin()->second;
        first->link(-1, mine->createOrder(planet->id, first->id));
        PlanetBuildingEvent* second = std::next(planet->getSlots().begin())->second;
        second->link(4, shield->createOrder(planet->id, second->id));
        PlanetDynamics* dynamics = planet->getDynamics();
        dynamics->nativePopulation = 250;
        dynamics->additionalPopulation = 40;
        dynamics->moral = 0.75f;
        dynamics->industryBudgetShift = 0.125f;
        dynamics->researchBudgetShift = -0.25f;
        dynamics->humanPart = 300;
        dynamics->invasionEnemyFactionId = 4;
        dynamics->mainPlanet = true;
        return planet;
    }

    void SetUp() override
    {
        mine = components.add("Humans/Mine", COMPONENT_CLASS_INDUSTRIAL, 2);
        mine->setCost(6, 40.0f);
        shield = components.add("General/Shield", COMPONENT_CLASS_DEFENSE, 2);
        shield->specialComponentType = STRUCTURE_PLANETARYSHIELD;
        // The ruin has no technology because its core is -1; the level 1 after it has no effect
        // and is passed only to reach the component type parameter.
        ruin = components.add("General/Internal/XenoRuin1", COMPONENT_CLASS_SPECIAL, -1, 1, STRUCTURE_XENORUIN);
        colony = components.add("General/Colony", COMPONENT_CLASS_SPECIAL);
        colony->specialComponentType = STRUCTURE_COLONY;
    }

    // Declaration order matters. The globals write their file through the profile, so the profile
    // must be built first and destroyed last. The registry is destroyed before the other helpers
    // and owns the definitions, so the four raw pointers below it are valid only as long as the
    // fixture.
    TempProfile profile{true};
    PlanetGlobals globals{profile, slotKeys()};
    ActiveAppearance appearance;
    ComponentRegistry components;
    PlanetComponentDefinition* mine = nullptr;
    PlanetComponentDefinition* shield = nullptr;
    PlanetComponentDefinition* ruin = nullptr;
    PlanetComponentDefinition* colony = nullptr;
};

// Follows the iteration order of getSlots, which the tests expect to be ascending ids, so a
// comparison of the result checks the order as well as the types.
std::vector<int32_t> slotTypes(const Planet& planet)
{
    std::vector<int32_t> types;
    for (const auto& entry : planet.getSlots())
        types.push_back(entry.second->type);
    return types;
}

int countType(const Planet& planet, int32_t type)
{
    int count = 0;
    for (int32_t slotType : slotTypes(planet))
        count += slotType == type;
    return count;
}

// The same exchange call writes when its last argument is true and reads when it is false, so it
// cannot be const and the original needs the cast. The copy starts out default-constructed, so a
// value set on the original can only reach it through the element.
std::unique_ptr<Planet> readBack(const Planet& original, GameData* gameData = nullptr)
{
    TiXmlElement element("planet");
    const_cast<Planet&>(original).exchange(gameData, &element, true);
    auto copy = std::make_unique<Planet>();
    copy->exchange(gameData, &element, false);
    return copy;
}

// Zero unread bits means the reader consumed exactly what the writer produced. A field added on
// only one of the two sides makes this check or the read itself fail.
std::unique_ptr<Planet> streamBack(const Planet& original, BitStream& stream)
{
    original.writeToBitStream(stream);
    auto copy = std::make_unique<Planet>();
    EXPECT_TRUE(copy->readFromBitStream(nullptr, stream));
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    return copy;
}

} // namespace

TEST_F(PlanetTest, GenerationMakesSlotsForSolidPlanetsOnly)
{
    std::unique_ptr<Planet> solid = makePlanet(PLANET_SOLID, solidModel(1000));
    std::unique_ptr<Planet> gas = makePlanet(PLANET_GAS, new PlanetModelGas());
    // With a special chance of 0.5 the surface slots can have mixed types, so the check counts
    // whatever is not in orbit: 6, the value of maxSlotsPerPlanet.
    EXPECT_EQ(6, static_cast<int>(solid->getSlots().size()) - countType(*solid, SLOT_ORBIT));
    EXPECT_TRUE(gas->getSlots().empty());
    EXPECT_FLOAT_EQ(640.0f, solid->getSightRadius());
    EXPECT_FLOAT_EQ(10.0f, solid->getBoundingSphere().radius);
    EXPECT_EQ(Ogre::Vector3(10, 20, 30), solid->getBoundingSphere().center);
    EXPECT_EQ(SPACEUNIT_PLANET, solid->unitType);
}

TEST_F(PlanetTest, SlotCountsFollowSizeHomeAndLimits)
{
    struct Case {
        int32_t size;
        bool home;
        const char* maxSlots;
        const char* orbitMax;
        int surface;
        int orbitLow, orbitHigh;
    };
    // Orbit slots are given as a range because their number is drawn. The home planet of size 140
    // gets no surface slot, yet exactly the maximum of 3 in orbit. A negative limit or a negative
    // size gives 0 surface slots. With both limits at 1000, the largest planet stops at 256
    // surface slots and has none in orbit.
    const Case cases[] = {
        {140, true, "6", "3", 0, 3, 3},
        {1000, false, "6", "3", 6, 1, 3},
        {1000, false, "-2", "3", 0, 1, 3},
        {-300, false, "6", "3", 0, 1, 3},
        {149999, true, "1000", "1000", 256, 0, 0},
    };
    for (const Case& c : cases) {
        PlanetGlobals::Keys keys = slotKeys();
        keys["galaxyParameters/planetCharacteristicsDistribution/maxSlotsPerPlanet"] = c.maxSlots;
        keys["galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMax"] = c.orbitMax;
        // No draw between 0 and 1 falls below -1, so no slot turns special and SLOT_SURFACE counts
        // all slots outside orbit. The draw still happens for each of them, which the draw count
        // further down relies on.
        keys["galaxyParameters/planetCharacteristicsDistribution/slotChanceToBeSpecial"] = "-1";
        // Replaces the Globals singleton and destroys it at the end of the pass. The fixture's
        // keys do not come back afterwards, so each pass has to start from a full slotKeys() map.
        PlanetGlobals limits(profile, keys);
        Planet planet;
        std::unique_ptr<PlanetModelSolid> model(solidModel(c.size));
        seedRandom(31);
        planet.generateSlots(model.get(), c.home);
        // Must be drawn before the checks, because drawAfter seeds the generator again. With 6
        // surface slots this has to be the eighth draw after seed 31: one for the orbit, six for
        // special slots, then this one.
        const float next = randomFloat(0.0f, 1.0f);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(c.surface, countType(planet, SLOT_SURFACE));
        EXPECT_GE(countType(planet, SLOT_ORBIT), c.orbitLow);
        EXPECT_LE(countType(planet, SLOT_ORBIT), c.orbitHigh);
        EXPECT_LE(static_cast<int>(planet.getSlots().size()), Planet::MAX_SLOTS);
        // The orbit draw and one special-slot draw per surface slot, a home planet too.
        EXPECT_EQ(drawAfter(31, 1 + c.surface), next);
        // Ids count from 0 with the orbit slots last.
        int32_t expectedId = 0;
        bool inOrbit = false;
        for (const auto& entry : planet.getSlots()) {
            EXPECT_EQ(expectedId++, entry.first);
            EXPECT_FALSE(inOrbit && entry.second->type != SLOT_ORBIT);
            inOrbit = entry.second->type == SLOT_ORBIT;
        }
    }
}

TEST_F(PlanetTest, SpecialSlotsCarryTheirBonus)
{
    PlanetGlobals::Keys keys = slotKeys();
    // Draws lie between 0 and 1, so a chance of 1 makes each surface slot special, and all six
    // must have a type other than SLOT_SURFACE.
    keys["galaxyParameters/planetCharacteristicsDistribution/slotChanceToBeSpecial"] = "1";
    PlanetGlobals special(profile, keys);
    std::unique_ptr<PlanetModelSolid> model(solidModel(900));
    Planet planet;
    seedRandom(77);
    planet.generateSlots(model.get(), false);
    int specials = 0;
    for (const auto& entry : planet.getSlots()) {
        const PlanetBuildingEvent& slot = *entry.second;
        if (slot.type == SLOT_ORBIT)
            continue;
        ++specials;
        // A slot carries the bonus of its own type and zero for the other two. The configured 0.5,
        // 0.25 and 0.75 are exact in binary, so plain equality works here.
        EXPECT_EQ(slot.type == SLOT_INDUSTRIAL ? 0.5f : 0.0f, slot.industrialBonus);
        EXPECT_EQ(slot.type == SLOT_SOCIAL ? 0.25f : 0.0f, slot.socialBonus);
        EXPECT_EQ(slot.type == SLOT_RESEARCH ? 0.75f : 0.0f, slot.researchBonus);
        EXPECT_NE(SLOT_SURFACE, slot.type);
    }
    EXPECT_EQ(6, specials);
}

TEST_F(PlanetTest, TintTakesTheTileOfTheModelsLook)
{
    struct Case {
        float vegetation, ice;
        // A pointer to member lets each row name its expected tile, which is then looked up in the
        // set that the planet itself holds.
        const SurfaceTile* SurfaceSet::*entry;
    };
    // Vegetation 0.5 selects the forest tile even beside ice 0.9, so vegetation takes precedence.
    // At vegetation 0.2 the ice value 0.8 decides, and with 0.1 and 0.5 neither is enough and the
    // desert tile is left.
    for (const Case& c : {Case{0.5f, 0.9f, &SurfaceSet::forest1}, Case{0.2f, 0.8f, &SurfaceSet::ice},
                          Case{0.1f, 0.5f, &SurfaceSet::desert1}}) {
        std::unique_ptr<Planet> planet = makePlanet(PLANET_SOLID, solidModel(300, c.vegetation, c.ice));
        const SurfaceTile* tile = planet->getSurfaceSet()->*c.entry;
        ASSERT_NE(nullptr, tile);
        SCOPED_TRACE(c.vegetation);
        EXPECT_EQ(Ogre::ColourValue(tile->red, tile->green, tile->blue, 1.0f), planet->getModel()->atmosphereColor);
    }
    // Seeds 1 to 11 vary the generated gas planet. Where its set has no gas1 tile, the tint must
    // be white.
    for (uint32_t seed = 1; seed < 12; ++seed) {
        std::unique_ptr<Planet> gas = makePlanet(PLANET_GAS, new PlanetModelGas(), seed);
        const SurfaceTile* tile = gas->getSurfaceSet()->gas1;
        const Ogre::ColourValue expected =
            tile ? Ogre::ColourValue(tile->red, tile->green, tile->blue, 1.0f) : Ogre::ColourValue::White;
        EXPECT_EQ(expected, gas->getModel()->atmosphereColor);
    }
    // Without an active registry there is no tile to take a colour from, so even a model with
    // enough vegetation for forest stays white. The fixture sets the same pointer to null on
    // destruction, so nothing has to be restored.
    PlanetAppearance::setActive(nullptr);
    std::unique_ptr<Planet> bare = makePlanet(PLANET_SOLID, solidModel(300, 0.5f));
    EXPECT_EQ(Ogre::ColourValue::White, bare->getModel()->atmosphereColor);
}

TEST_F(PlanetTest, SlotQueries)
{
    Planet planet;
    // Slots added one at a time start at id 1, unlike those from generateSlots, which start at 0.
    EXPECT_EQ(1, planet.nextSlotId());
    planet.addOrbitSlot();
    planet.addSurfaceSlot();
    planet.addSurfaceSlot();
    EXPECT_EQ((std::vector<int32_t>{SLOT_ORBIT, SLOT_SURFACE, SLOT_SURFACE}), slotTypes(planet));
    EXPECT_EQ(4, planet.nextSlotId());
    EXPECT_EQ(planet.getSlot(2), planet.findFreeSlot(SLOT_SURFACE));
    // There is no research slot, so the preference falls back to the first free surface slot.
    EXPECT_EQ(planet.getSlot(2), planet.findFreeSlotPreferring(SLOT_RESEARCH));
    // All three slots are empty, but the one in orbit is not collected.
    EXPECT_EQ(2u, planet.collectFreeSlots().size());

    planet.getSlot(2)->link(-1, mine->createOrder(planet.id, 2));
    planet.getSlot(3)->link(-1, mine->createOrder(planet.id, 3));
    // Both surface slots are now taken and only the orbit slot is open. randomFreeSlot passes over
    // it, while hasFreeSlot counts it, so a true result there does not promise a slot here.
    EXPECT_EQ(nullptr, planet.randomFreeSlot());
    EXPECT_TRUE(planet.hasFreeSlot());
    planet.clearComponents();
    EXPECT_EQ(nullptr, planet.getSlot(3)->getOrder());
    EXPECT_FALSE(planet.getSlot(3)->buildingFinished);
    EXPECT_EQ(-1, planet.getSlot(3)->constructionQueueId);

    planet.removeOrbitSlot();
    // The second call finds no orbit slot left and must change nothing.
    planet.removeOrbitSlot();
    EXPECT_EQ((std::vector<int32_t>{SLOT_SURFACE, SLOT_SURFACE}), slotTypes(planet));
    // Slot 2 goes and slot 3 stays, so the next id is still 3 + 1 = 4. It follows the highest id,
    // not the number of slots.
    planet.removeSurfaceSlot();
    EXPECT_EQ(nullptr, planet.getSlot(2));
    EXPECT_EQ(4, planet.nextSlotId());

    Planet negative;
    negative.addSurfaceSlot();
    // This changes the id inside the slot but not its key in the map, so the trip through XML is
    // what confronts the reader with -4. The next id must then be 1, not -4 + 1 = -3.
    negative.getSlot(1)->id = -4;
    TiXmlElement element("planet");
    negative.exchange(nullptr, &element, true);
    Planet read;
    read.exchange(nullptr, &element, false);
    EXPECT_EQ(1, read.nextSlotId());
}

TEST_F(PlanetTest, SuitabilityByRace)
{
    std::unique_ptr<Planet> planet = makePlanet(PLANET_SOLID, solidModel(300));
    // The loop edits this model in place between calls, so getSuitability has to work from the
    // current values and not from a result kept since construction.
    auto* model = static_cast<PlanetModelSolid*>(planet->getModel());
    struct Case {
        int race;
        float water, vegetation, expected;
    };
    // For race 1 water lowers the score: 0.25 leaves 1 - 0.25 = 0.75. Race 0 reaches the full 1.0
    // with much water and vegetation, and race 5 scores 0 although both values are 0.5.
    for (const Case& c : {Case{1, 0.0f, 0.3f, 1.0f}, Case{1, 0.25f, 0.0f, 0.75f}, Case{0, 0.6f, 0.8f, 1.0f},
                          Case{0, 0.2f, 0.1f, 0.2f}, Case{2, 0.2f, 0.2f, 0.3f}, Case{5, 0.5f, 0.5f, 0.0f}}) {
        model->water = c.water;
        model->vegetation = c.vegetation;
        SCOPED_TRACE(c.race);
        EXPECT_FLOAT_EQ(c.expected, planet->getSuitability(c.race));
    }
    EXPECT_EQ(0.0f, makePlanet(PLANET_GAS, new PlanetModelGas())->getSuitability(1));
}

TEST_F(PlanetTest, ShieldColourOfTheOwnersRace)
{
    GameData client("Client");
    // Faction ids equal the race for 0 to 2, while faction 3 gets race 99. The table below can
    // thus tell a race without a colour (owner 3) from a faction that does not exist (owner 9);
    // both give the all-zero colour.
    for (int race : {0, 1, 2, 99})
        client.addFaction(makeFaction(&client, race == 99 ? 3 : race, race));
    std::unique_ptr<Planet> planet = makePlanet(PLANET_SOLID, solidModel(300));
    PlanetBuildingEvent* slot = planet->getSlots().begin()->second;
    // Queue id 2 means the shield is still being built, so the owner's colour must not show yet.
    slot->link(2, shield->createOrder(planet->id, slot->id));
    planet->factionID = 1;
    EXPECT_EQ(Ogre::ColourValue(0, 0, 0, 0), planet->getShieldColour(&client));

    // Links the same order again with -1, which turns the shield into a finished one without
    // creating a second order.
    slot->link(-1, slot->getOrder());
    struct Case {
        int32_t owner;
        Ogre::ColourValue colour;
    };
    const Ogre::ColourValue none(0, 0, 0, 0);
    for (const Case& c : {Case{0, Ogre::ColourValue(1, 1, 1, 1)}, Case{1, Ogre::ColourValue(1, 0, 0, 0)},
                          Case{2, Ogre::ColourValue(0, 1, 0, 0)}, Case{3, none}, Case{9, none}}) {
        planet->factionID = c.owner;
        SCOPED_TRACE(c.owner);
        EXPECT_EQ(c.colour, planet->getShieldColour(&client));
    }
    EXPECT_EQ(Ogre::ColourValue(0, 0, 0, 0), planet->getShieldColour(nullptr));
}

TEST_F(PlanetTest, FreeForColonyAllowsOnlyTheComponentAndRuins)
{
    Planet planet;
    for (int i = 0; i < 4; ++i)
        planet.addSurfaceSlot();
    EXPECT_TRUE(planet.isFreeForColony(colony));
    planet.getSlot(1)->link(-1, colony->createOrder(planet.id, 1));
    planet.getSlot(2)->findXenoRuin(1, planet.id);
    EXPECT_TRUE(planet.hasXenoRuin());
    // An order still being built does not count.
    planet.getSlot(3)->link(7, mine->createOrder(planet.id, 3));
    EXPECT_TRUE(planet.isFreeForColony(colony));
    // Asked about the mine, the finished colony in slot 1 becomes the foreign building that blocks
    // the planet.
    EXPECT_FALSE(planet.isFreeForColony(mine));

    planet.getSlot(4)->link(-1, mine->createOrder(planet.id, 4));
    EXPECT_FALSE(planet.isFreeForColony(colony));
    // Empties slot 4 again. The flag is cleared separately, so that the slot looks like one that
    // was never built on.
    planet.getSlot(4)->link(-1, nullptr);
    planet.getSlot(4)->buildingFinished = false;
    EXPECT_TRUE(planet.isFreeForColony(colony));

    auto order = std::unique_ptr<PlanetComponentOrder>(colony->createOrder(planet.id, 3));
    // A queued order blocks the colony even when it is for the colony itself. The mine linked to
    // slot 3 with id 7 did not, because it was never put into the planet's construction queue.
    planet.getConstructionQueue().appendElement(3, order.get(), 7, 3, -1);
    EXPECT_FALSE(planet.isFreeForColony(colony));
}

TEST_F(PlanetTest, XmlRoundTripOfSolidAndGasPlanets)
{
    std::unique_ptr<Planet> solid = richSolidPlanet();
    std::unique_ptr<Planet> solidCopy = readBack(*solid);
    EXPECT_EQ(describePlanet(*solid), describePlanet(*solidCopy));
    EXPECT_EQ(300u, solidCopy->getDynamics()->humanPart);
    EXPECT_EQ((std::set<int32_t>{0, 2}), solidCopy->characteristics);
    EXPECT_NE(nullptr, static_cast<PlanetModelSolid*>(solidCopy->getModel())->geography);
    // Equal pointers show that the component was resolved to the registered definition and not
    // built anew from the XML.
    EXPECT_EQ(mine, dynamic_cast<PlanetComponentOrder*>(solidCopy->getSlots().begin()->second->getOrder())->component);

    std::unique_ptr<Planet> gas = makePlanet(PLANET_GAS, new PlanetModelGas(), 5);
    gas->characteristics = {1};
    std::unique_ptr<Planet> gasCopy = readBack(*gas);
    DescribeOptions withoutGasSurfaces;
    // The XML of a gas planet holds no surface set, so the copy may end up with other tiles and
    // the comparison has to leave them out.
    withoutGasSurfaces.gasSurfaces = false;
    EXPECT_EQ(describePlanet(*gas, withoutGasSurfaces), describePlanet(*gasCopy, withoutGasSurfaces));
    EXPECT_EQ((std::set<int32_t>{1}), gasCopy->characteristics);
}

TEST_F(PlanetTest, WritingAGasPlanetDrawsNothing)
{
    std::unique_ptr<Planet> gas = makePlanet(PLANET_GAS, new PlanetModelGas(), 5);
    // Copied by value, so a set that writing changed in place would still be noticed.
    const SurfaceSet before = *gas->getSurfaceSet();
    seedRandom(1234);
    TiXmlElement element("planet");
    gas->exchange(nullptr, &element, true);
    // Taken before drawAfter seeds again. It must be the first draw after seed 1234; a single draw
    // made while writing would shift it.
    const float afterWrite = randomFloat(0.0f, 1.0f);
    EXPECT_EQ(drawAfter(1234, 0), afterWrite);
    EXPECT_EQ(before.gas1, gas->getSurfaceSet()->gas1);
    EXPECT_EQ(before.gas3, gas->getSurfaceSet()->gas3);
    EXPECT_EQ(nullptr, element.FirstChildElement("surfaceset"));
}

TEST_F(PlanetTest, CharacteristicsFollowInvasionInProgressAndOldFilesHaveNone)
{
    std::unique_ptr<Planet> solid = richSolidPlanet();
    TiXmlElement element("planet");
    solid->exchange(nullptr, &element, true);
    const TiXmlElement* characteristics = element.FirstChildElement("characteristics");
    ASSERT_NE(nullptr, characteristics);
    // Element order is part of the check: characteristics come directly after invasionInProgress
    // and close the planet element.
    EXPECT_EQ(std::string("invasionInProgress"), characteristics->PreviousSibling()->Value());
    EXPECT_EQ(nullptr, characteristics->NextSibling());

    element.RemoveChild(element.FirstChildElement("characteristics"));
    Planet old;
    // Gives the read something to clear. When the element is absent the set must end up empty, not
    // keep its earlier values.
    old.characteristics = {1};
    old.exchange(nullptr, &element, false);
    EXPECT_TRUE(old.characteristics.empty());

    TiXmlDocument document;
    // 9 and -1 are dropped one by one while 2 and 3 stay, so an unknown entry does not spoil the
    // rest of the list.
    document.Parse("<planet><characteristics><characteristic>2</characteristic><characteristic>9</characteristic>"
                   "<characteristic>-1</characteristic><characteristic>3</characteristic></characteristics></planet>");
    Planet odd;
    odd.exchange(nullptr, document.RootElement(), false);
    EXPECT_EQ((std::set<int32_t>{2, 3}), odd.characteristics);
}

TEST_F(PlanetTest, XmlReadingOfUnknownConsistencyGuildsAndRepeatedSlots)
{
    TiXmlDocument document;
    // Id 2 appears twice and is kept once, so three slot elements give two slots. The unrecognised
    // consistency leaves the planet with dynamics but a null model, which users of getModel must
    // expect.
    document.Parse("<planet><planetConsistency>PLASMA</planetConsistency><planetSlots>"
                   "<planetSlot><id>2</id><type>16</type><planetID>5</planetID></planetSlot>"
                   "<planetSlot><id>2</id><type>32</type></planetSlot>"
                   "<planetSlot><id>0</id><type>1</type></planetSlot></planetSlots></planet>");
    Planet planet;
    planet.exchange(nullptr, document.RootElement(), false);
    EXPECT_EQ(PLANET_UNKNOWN, planet.consistency);
    EXPECT_EQ(nullptr, planet.getModel());
    ASSERT_NE(nullptr, planet.getDynamics());
    EXPECT_EQ(-1, planet.guildType);
    EXPECT_EQ(1u, TempProfile::logLines("logTechnology.txt").size());
    ASSERT_EQ(2u, planet.getSlots().size());
    EXPECT_EQ(SLOT_ORBIT, planet.getSlot(2)->type);
    // The slot ends up with the id of the planet that read it, whatever planetID the XML gives.
    EXPECT_EQ(planet.id, planet.getSlot(2)->planetID);

    TiXmlDocument known;
    // A missing guildType and the text "unknown" both end as -1. The expected log count of 1 is
    // left from the first document, so this read must not add a line.
    known.Parse("<planet><planetConsistency>GAS</planetConsistency><guildType>unknown</guildType></planet>");
    Planet gas;
    gas.exchange(nullptr, known.RootElement(), false);
    EXPECT_EQ(-1, gas.guildType);
    EXPECT_NE(nullptr, dynamic_cast<PlanetModelGas*>(gas.getModel()));
    EXPECT_EQ(1u, TempProfile::logLines("logTechnology.txt").size());
}

TEST_F(PlanetTest, StreamRoundTripKeepsEverything)
{
    std::unique_ptr<Planet> solid = richSolidPlanet();
    BitStream solidStream;
    std::unique_ptr<Planet> solidCopy = streamBack(*solid, solidStream);
    EXPECT_EQ(describePlanet(*solid), describePlanet(*solidCopy));
    EXPECT_NE(nullptr, static_cast<PlanetModelSolid*>(solidCopy->getModel())->geography);

    std::unique_ptr<Planet> gas = makePlanet(PLANET_GAS, new PlanetModelGas(), 5);
    gas->characteristics = {0, 1, 2, 3};
    BitStream gasStream;
    std::unique_ptr<Planet> gasCopy = streamBack(*gas, gasStream);
    // The stream carries the gas surfaces too, so here the full description is compared, without
    // the option the XML test needs.
    EXPECT_EQ(describePlanet(*gas), describePlanet(*gasCopy));
}

TEST_F(PlanetTest, EveryCutOfAPlanetPayloadFailsCleanly)
{
    std::unique_ptr<Planet> solid = richSolidPlanet();
    BitStream full;
    solid->writeToBitStream(full);
    // Stops one bit short of the whole payload, so each length tried is incomplete, from an empty
    // stream to cuts in the middle of a value. A new Planet per pass keeps the remains of one
    // failed read out of the next.
    for (size_t bits = 0; bits < full.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(full, bits);
        Planet read;
        ASSERT_FALSE(read.readFromBitStream(nullptr, cut)) << bits;
    }
}

TEST_F(PlanetTest, StreamCountsBeyondTheCapsAreRefused)
{
    // A planet whose stream ends in a characteristics count: rewrite the tail with hostile counts.
    Planet bare;
    BitStream valid;
    bare.writeToBitStream(valid);
    // Without characteristics the last 32 bits are just their count, so writing from this offset
    // replaces the count and leaves all earlier fields valid.
    const size_t tail = valid.getNumberOfBitsUsed() - 32;
    struct Case {
        std::vector<int32_t> values;
        bool ok;
        std::set<int32_t> kept;
    };
    // Counts of 17 and -1 make the whole read fail. In the middle row a count of 3 is followed by
    // 1, 7 and 1: the 7 is dropped and the repeated 1 merges in the set, leaving only 1.
    for (const Case& c : {Case{{17}, false, {}}, Case{{3, 1, 7, 1}, true, {1}}, Case{{-1}, false, {}}}) {
        BitStream stream(valid.getData(), valid.getNumberOfBytesUsed());
        stream.setWriteOffset(tail);
        for (int32_t value : c.values)
            stream.writeInt32(value);
        Planet read;
        EXPECT_EQ(c.ok, read.readFromBitStream(nullptr, stream));
        if (c.ok) {
            EXPECT_EQ(c.kept, read.characteristics);
        }
    }
    EXPECT_FALSE(TempProfile::logLines("log.txt").empty());
}
