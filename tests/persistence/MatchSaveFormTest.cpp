/*
 * Checks the XML form of a match, which GameData::exchange writes when its second argument is true
 * and reads when it is false. Most tests build a match, write it to text, read that into a second
 * GameData and compare texts or single values. Others change the element tree, or write the text
 * by hand, to see which entries the reader drops or replaces with defaults. Comparing texts takes
 * some care: every write moves the unit counter on, and some values are filled in only by the
 * first read or the first write.
 */
#include <gtest/gtest.h>

#include "gamedata/DiplomacyStatus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "persistence/PersistenceWorld.h"

namespace {
class MatchSaveFormTest : public PersistenceTest {};

// A null parent counts as 0, so a missing section shows up as a wrong count and not as a crash.
int countChildren(const TiXmlElement* parent, const char* name)
{
    int count = 0;
    for (const TiXmlElement* e = parent ? parent->FirstChildElement(name) : nullptr; e;
         e = e->NextSiblingElement(name))
        ++count;
    return count;
}

// Returns a copy of the root element, because the document owns its nodes and is gone when the
// function returns. The text must have a root element.
TiXmlElement parsed(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    return *document.RootElement();
}
} // namespace

TEST_F(MatchSaveFormTest, WriteReadWriteGivesTheSameTextAndEveryRecordBack)
{
    std::unique_ptr<GameData> match = smallMatch();
    std::unique_ptr<GameData> read = readBack(written(*match));
    // The first read adds the default creation parameters the hand-built match lacks; from then on the text
    // stays the same.
    const std::string first = written(*read);
    // Reads the settled text, writes it once more and compares the two. On a mismatch
    // firstDifference gives the line number with both lines, so the failure message shows the
    // place.
    EXPECT_EQ(firstDifference(withoutCounter(written(*readBack(first))), withoutCounter(first)), "");

    EXPECT_EQ(read->getFactions().size(), 2u);
    ASSERT_NE(read->getFaction(1), nullptr);
    EXPECT_EQ(read->getFaction(1)->name, L"Brood");
    for (const auto& entry : match->getSpaceUnits()) {
        SCOPED_TRACE(entry.first);
        const SpaceUnit* unit = read->getSpaceUnit(entry.first);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->unitType, entry.second->unitType);
        EXPECT_EQ(unit->factionID, entry.second->factionID);
        EXPECT_EQ(unit->locationID, entry.second->locationID);
    }
    // The loop finds only missing or changed units; the equal sizes rule out additional ones.
    EXPECT_EQ(read->getSpaceUnits().size(), match->getSpaceUnits().size());
    EXPECT_FLOAT_EQ(dynamic_cast<DeepSpaceStructure*>(read->getSpaceUnit(10040))->progress, 0.5f);
    // The ship is registered with its faction again.
    EXPECT_EQ(read->getFaction(0)->getRegisteredUnits().count(10020), 1u);
    // Compares both directions of every pair, as the tables need not be symmetric: smallMatch sets
    // a request from 1 to 0 and none from 0 to 1.
    for (int32_t a = 0; a < GameData::DIPLOMACY_IDS; ++a)
        for (int32_t b = 0; b < GameData::DIPLOMACY_IDS; ++b) {
            EXPECT_EQ(read->getDiplomacyStatus(a, b), match->getDiplomacyStatus(a, b));
            EXPECT_EQ(read->getDiplomacyRequestStatus(a, b), match->getDiplomacyRequestStatus(a, b));
        }
}

TEST_F(MatchSaveFormTest, SectionsComeInOrderAndGalaxyKindsStayOutOfTheUnitList)
{
    std::unique_ptr<GameData> match = smallMatch();
    TiXmlElement element = parsed(written(*match));
    std::vector<std::string> names;
    for (const TiXmlElement* e = element.FirstChildElement(); e; e = e->NextSiblingElement())
        names.push_back(e->ValueStr());
    // The whole list is compared, so a new, missing or moved section fails here. There is no
    // section for creation parameters because the small match has none. The factions stand before
    // the units, which name theirs by id and are refused if it does not exist.
    EXPECT_EQ(names, (std::vector<std::string>{"round", "roundTime", "factions", "galaxydata", "spaceUnits",
                                               "postFactionGalaxyData", "diplomacyStatus",
                                               "diplomacyRequestStatus"}));
    const TiXmlElement* units = element.FirstChildElement("spaceUnits");
    // The ship, the wreck, the nebula and the two structures. Planet 20000 is in the match too but
    // belongs to the galaxy section.
    EXPECT_EQ(countChildren(units, "spaceUnit"), 5);
    // Lower than every id, so the first unit passes. The units must come in rising order of id:
    // 10005 first, although smallMatch places 10020 before it.
    int previous = -1;
    for (const TiXmlElement* e = units->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement("spaceUnit")) {
        const int id = getXmlElementInt(e->FirstChildElement("id"));
        EXPECT_GT(id, previous);
        EXPECT_NE(getElementText(e->FirstChildElement("unitType")), "planet");
        previous = id;
    }
    // Every row and column, the diagonal included.
    EXPECT_EQ(countChildren(element.FirstChildElement("diplomacyStatus"), "faction"), 256);
    EXPECT_EQ(countChildren(element.FirstChildElement("diplomacyRequestStatus"), "faction"), 256);
}

TEST_F(MatchSaveFormTest, MissingCreationParametersWriteNoChildAndReadAsDefaults)
{
    std::unique_ptr<GameData> match = smallMatch();
    // The rest of the test depends on this: smallMatch builds its GameData without parameters.
    ASSERT_EQ(match->getCreationParameters(), nullptr);
    const std::string text = written(*match);
    // The element must be absent altogether, not written empty.
    EXPECT_EQ(text.find("gameCreationParameters"), std::string::npos);
    std::unique_ptr<GameData> read = readBack(text);
    ASSERT_NE(read->getCreationParameters(), nullptr);
    // Compared with a freshly made object, so the test still holds when the default values change.
    const GameCreationParameters defaults;
    EXPECT_EQ(read->getCreationParameters()->gameSettings.gameName, defaults.gameSettings.gameName);
    EXPECT_EQ(read->getCreationParameters()->galaxyCreationParameters.size, defaults.galaxyCreationParameters.size);
    // Rebuilt from the factions the game data held at that moment: none.
    EXPECT_TRUE(read->getCreationParameters()->getFactionDefinitions().empty());
}

TEST_F(MatchSaveFormTest, HandEditedPlanetFixpositionAndMissingRound)
{
    std::unique_ptr<GameData> match = smallMatch();
    TiXmlElement element = parsed(written(*match));
    element.RemoveChild(element.FirstChildElement("round"));
    // InsertEndChild stores a copy and returns a pointer to it, so the text goes into the element
    // in the tree and not into the temporary.
    element.InsertEndChild(TiXmlElement("fixposition"))->InsertEndChild(TiXmlText("true"));
    // Has the same id as the planet in the galaxy section. The reader must pass over it and not
    // make a second planet.
    TiXmlElement planet("spaceUnit");
    planet.InsertEndChild(TiXmlElement("unitType"))->InsertEndChild(TiXmlText("planet"));
    planet.InsertEndChild(TiXmlElement("id"))->InsertEndChild(TiXmlText("20000"));
    // Added last, since the tree gets a copy and later changes to the local element would not
    // reach it.
    element.FirstChildElement("spaceUnits")->InsertEndChild(planet);

    GameData read;
    read.exchange(&element, false);
    EXPECT_EQ(read.round, 0);
    EXPECT_TRUE(read.fixposition);
    const Starsystem* home = read.getGalaxy()->getStarsystem(100);
    ASSERT_NE(home, nullptr);
    // One planet and no message about a double id: the entry was dropped before anything tried to
    // add it as a unit.
    EXPECT_EQ(home->planets.size(), 1u);
    EXPECT_FALSE(logHas("Double ID ERROR for new unit 20000"));
    // The flag is never written back.
    EXPECT_EQ(written(read).find("fixposition"), std::string::npos);
}

TEST_F(MatchSaveFormTest, DiplomacyEntriesOutsideTheTablesAreSkipped)
{
    // Seven status entries. Three have usable ids; the other four have -1, 16, which is one past
    // the last id 15, "3x", which is not a whole number, and no id at all. Of the two requests the
    // second has a target too large for 32 bits.
    const char* text = "<gamedata><diplomacyStatus>"
                       "<faction id=\"2\" to=\"3\" status=\"alliance\"/>"
                       "<faction id=\"4\" to=\"2\" status=\"unknown\"/>"
                       "<faction id=\"5\" to=\"6\" status=\"Alliance\"/>"
                       "<faction id=\"-1\" to=\"3\" status=\"war\"/>"
                       "<faction id=\"16\" to=\"3\" status=\"war\"/>"
                       "<faction id=\"3x\" to=\"3\" status=\"war\"/>"
                       "<faction to=\"3\" status=\"war\"/>"
                       "</diplomacyStatus><diplomacyRequestStatus>"
                       "<faction id=\"2\" to=\"3\" status=\"war_requested\"/>"
                       "<faction id=\"2\" to=\"99999999999\" status=\"war_requested\"/>"
                       "</diplomacyRequestStatus></gamedata>";
    std::unique_ptr<GameData> read = readBack(text);
    EXPECT_EQ(read->getDiplomacyStatus(2, 3), DIPLOMACY_ALLIANCE);
    // Set one way only, as the file says.
    EXPECT_EQ(read->getDiplomacyStatus(3, 2), DIPLOMACY_WAR);
    // An unknown status word reads as 0 and its entry does not count as skipped. Case matters, so
    // "Alliance" is unknown as well.
    EXPECT_EQ(read->getDiplomacyStatus(4, 2), 0);
    EXPECT_EQ(read->getDiplomacyStatus(5, 6), 0);
    EXPECT_EQ(read->getDiplomacyRequestStatus(2, 3), DIPLOMACY_REQUEST_WAR_REQUESTED);
    const TiXmlElement again = parsed(written(*read));
    // The tables are written in full, 16 times 16 entries, however few the text had.
    EXPECT_EQ(countChildren(again.FirstChildElement("diplomacyStatus"), "faction"), 256);
    EXPECT_TRUE(logHas("4 entries of \"diplomacyStatus\" skipped"));
    EXPECT_TRUE(logHas("1 entries of \"diplomacyRequestStatus\" skipped"));
}

TEST_F(MatchSaveFormTest, RefusedFactionAndUnitsAreDeleted)
{
    std::unique_ptr<GameData> match = smallMatch();
    TiXmlElement element = parsed(written(*match));
    TiXmlElement* factions = element.FirstChildElement("factions");
    // Adds a copy of the first faction, so the same faction id comes twice and the second one must
    // be refused.
    factions->InsertEndChild(*factions->FirstChildElement("faction"));
    TiXmlElement* units = element.FirstChildElement("spaceUnits");
    // The first unit is the wreck 10005, as units are written in order of id. The copy gets the
    // unused id 10999, so that it is refused for its faction 9, which does not exist, and not for
    // a double id.
    TiXmlElement stray = *units->FirstChildElement("spaceUnit");
    stray.FirstChildElement("factionID")->FirstChild()->SetValue("9");
    stray.FirstChildElement("id")->FirstChild()->SetValue("10999");
    units->InsertEndChild(stray);
    // The sanitizer build reports the refused records if they leak.
    GameData read;
    read.exchange(&element, false);
    // The counts are those of the match without the two added records.
    EXPECT_EQ(read.getFactions().size(), 2u);
    EXPECT_EQ(read.getSpaceUnits().size(), match->getSpaceUnits().size());
    EXPECT_TRUE(logHas("The faction in the spaceunit is not available"));
}

TEST_F(MatchSaveFormTest, GeneratedMatchOfFourFactionsSurvivesTheRoundTrip)
{
    setKey("network/lobby/initialOpenFactions", "4");
    auto* parameters = new GameCreationParameters();
    parameters->galaxyCreationParameters = galaxyParameters(0, 1);
    GameData match(parameters, "Server");
    ASSERT_TRUE(match.isInitialised());
    ASSERT_EQ(match.getFactions().size(), 4u);
    // Three units for each of the four factions take the ids 50000 to 50011, and the wreck, which
    // belongs to no faction, gets 50012.
    int32_t next = 50000;
    for (const auto& entry : match.getFactions()) {
        const int32_t home = entry.second->homeSystemID;
        place(match, new Spaceship(SPACEUNIT_SPACESHIP), next++, entry.first, home);
        place(match, new OrbitalStructureData(&match), next++, entry.first, home);
        place(match, new DeepSpaceStructure(), next++, entry.first, home);
    }
    place(match, new ShipWreck(), next++, -1, match.getFaction(0)->homeSystemID);
    // A component under construction on a planet of faction 0: a queue entry linked to its slot.
    auto* mine = new PlanetComponentDefinition("T/Mine");
    // The resource manager is a singleton that outlives this test, so the category is released
    // again at the end.
    ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", mine->id, mine);
    Planet* planet = nullptr;
    // Takes the first planet that has a slot; once one is found the condition keeps the later ones
    // from replacing it.
    for (Starsystem* system : match.getGalaxy()->getStarsystems())
        for (Planet* candidate : system->planets)
            if (!planet && !candidate->getSlots().empty())
                planet = candidate;
    ASSERT_NE(planet, nullptr);
    const int32_t slotID = planet->getSlots().begin()->first;
    auto* order = new PlanetComponentOrder(mine, planet->id, slotID);
    // The order has to be queued before the slot is linked, because the slot refers to the queue
    // entry by the id returned here.
    const int32_t entry = planet->getConstructionQueue().appendElement(0, order, planet->locationID, slotID, -1);
    planet->getSlot(slotID)->link(entry, order);
    match.setDiplomacyRequestStatus(2, 3, DIPLOMACY_REQUEST_ALLIANCE_REQUESTED, false);
    match.round = 7;
    match.roundTime = 45;

    // Ships made here carry empty layouts without an id; a layout is numbered when first written (after its
    // -1 is written), as every layout of a match in play already is.
    written(match);
    const std::string first = written(match);
    std::unique_ptr<GameData> read = readBack(first);
    // One read is enough here, unlike with the small match, because this match already has its
    // creation parameters.
    EXPECT_EQ(firstDifference(withoutCounter(written(*read)), withoutCounter(first)), "");
    EXPECT_EQ(read->round, 7);
    EXPECT_EQ(read->roundTime, 45);
    EXPECT_EQ(read->getFactions().size(), 4u);
    EXPECT_EQ(read->getSpaceUnits().size(), match.getSpaceUnits().size());
    EXPECT_EQ(read->getDiplomacyRequestStatus(2, 3), DIPLOMACY_REQUEST_ALLIANCE_REQUESTED);
    // The request was set from 2 to 3 only and must not turn up in the other direction.
    EXPECT_EQ(read->getDiplomacyRequestStatus(3, 2), DIPLOMACY_REQUEST_NONE);
    // Writing never changes a unit's kind.
    for (const auto& entry : match.getSpaceUnits())
        EXPECT_EQ(read->getSpaceUnit(entry.first)->unitType, entry.second->unitType);
    for (const auto& entry : match.getFactions())
        EXPECT_EQ(read->getFaction(entry.first)->homeSystemID, entry.second->homeSystemID);
    const Planet* readPlanet = dynamic_cast<const Planet*>(read->getSpaceUnit(planet->id));
    ASSERT_NE(readPlanet, nullptr);
    ASSERT_EQ(readPlanet->getConstructionQueue().size(), 1u);
    // The entry must still name the slot it was queued for.
    EXPECT_EQ(readPlanet->getConstructionQueue().getElements()[0]->planetSlotID, slotID);
    ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", true);
}
