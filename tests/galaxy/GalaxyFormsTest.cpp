// The galaxy's XML form (what a savegame keeps outside and inside the editor, the unit counter, duplicates),
// its post-faction form and its network form (round trips, cut and hostile payloads).
#include <memory>

#include "galaxy/GalaxyWorld.h"
#include "gamedata/Stargate.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
// Each test builds a galaxy in the source game data, turns it into XML or a bit stream, sometimes
// edits that form by hand, and reads it into a galaxy of a second, fresh game data. The checks
// then look at the copy, the log and the space-unit counter. Since the log, the startup options,
// the settings keys and the counter are shared outside the fixture, the point at which a test
// changes them matters: a flag or key has to be set before the read or generation that depends on
// it.
class GalaxyFormsTest : public GalaxyTest {
protected:
    // The galaxy is created with a pointer to source and then handed to it, so both refer to each
    // other before a test adds systems.
    GalaxyFormsTest()
    {
        galaxy = new GalaxyData(&source);
        source.setGalaxy(galaxy);
    }

    // Systems 1 to 3 joined 1-2, 2-3 and 1-3, each with a gate per lane; system 3 is inactive.
    void buildTriangle()
    {
        for (int32_t id : {1, 2, 3})
            addSystem(source, id, Ogre::Vector3(100.0f * static_cast<float>(id), 0.0f, 50.0f));
        // Lanes are numbered from 0 in the order they are added: 0 joins 1-2, 1 joins 2-3 and 2
        // joins 1-3. The tests look up gates and lanes by these ids, so changing the order breaks
        // them.
        addLane(*galaxy, 1, 2);
        addLane(*galaxy, 2, 3);
        addLane(*galaxy, 1, 3);
        galaxy->registerStarlanes();
        // Gates are made per lane, so the lanes have to exist by now. Three lanes give six gates,
        // two in each system.
        galaxy->createStargates(SpaceUnitIDManager::nextID());
        galaxy->getStarsystem(3)->active = false;
    }

    // Writes whatever galaxy points to at the time of the call. The cast is needed because
    // exchange takes a mutable GameData while this method is const. Calling it has a side effect:
    // the space-unit counter moves on, so two calls never give identical elements.
    TiXmlElement written() const
    {
        TiXmlElement element("galaxydata");
        galaxy->exchange(const_cast<GameData*>(&source), &element, true);
        return element;
    }

    // The element read into a fresh game data's galaxy.
    GalaxyData* readInto(GameData& copy, TiXmlElement& element) const
    {
        // Attached to copy before the read, in the same order as in the fixture's constructor. The
        // galaxy keeps working with copy, so the caller holds copy for as long as it uses the
        // returned pointer.
        auto* read = new GalaxyData(&copy);
        copy.setGalaxy(read);
        read->exchange(&copy, &element, false);
        return read;
    }

    // The index counts from 0 in written order, so in the triangle index 2 is system 3. There must
    // be more than index systems, as a missing sibling is not checked for.
    static TiXmlElement* systemElement(TiXmlElement& galaxyElement, int index)
    {
        TiXmlElement* child = galaxyElement.FirstChildElement("starsystems")->FirstChildElement("starsystem");
        for (int i = 0; i < index; ++i)
            child = child->NextSiblingElement("starsystem");
        return child;
    }

    // Replaces the first child of that name or adds one. A null text leaves an element without a
    // text node, which a reader can tell apart from a missing element. The new child goes to the
    // end, so its place among its siblings may change.
    static void setChild(TiXmlElement* element, const char* name, const char* text)
    {
        // RemoveChild also deletes the node, so old must not be used afterwards.
        if (TiXmlElement* old = element->FirstChildElement(name))
            element->RemoveChild(old);
        auto* child = new TiXmlElement(name);
        if (text)
            child->LinkEndChild(new TiXmlText(text));
        // LinkEndChild takes over the heap node itself, whereas InsertEndChild stores a clone.
        element->LinkEndChild(child);
    }

    static std::vector<int32_t> ids(const GalaxyData& galaxy)
    {
        std::vector<int32_t> found;
        for (const Starsystem* system : galaxy.getStarsystems())
            found.push_back(system->id);
        return found;
    }

    // The direction counts: a lane read back as 2 to 1 would not equal the pair 1, 2.
    static std::vector<std::pair<int32_t, int32_t>> laneEnds(const GalaxyData& galaxy)
    {
        std::vector<std::pair<int32_t, int32_t>> ends;
        for (const auto& entry : galaxy.getStarlanes())
            ends.emplace_back(entry.second->from, entry.second->to);
        return ends;
    }

    // Takes the element by value so that the caller's keeps its counter. Two writes of one galaxy
    // differ in this child, so it has to go before their texts are compared.
    static std::string withoutCounter(TiXmlElement element)
    {
        element.RemoveChild(element.FirstChildElement("sIDSpaceUnit"));
        return xmlText(element);
    }

    GameData source{"Server"};
    // Tests that generate a galaxy point this at the new one, because written() follows it.
    GalaxyData* galaxy = nullptr;
};

using Ends = std::vector<std::pair<int32_t, int32_t>>;
} // namespace

// System 3 is neither active nor known, so it goes and takes lanes 1 (2-3) and 2 (1-3) with it.
// Only lane 0 is left.
TEST_F(GalaxyFormsTest, OutsideTheEditorAnInactiveUnknownSystemAndItsLanesAreDropped)
{
    buildTriangle();
    TiXmlElement element = written();
    GameData copy("Client");
    GalaxyData* read = readInto(copy, element);

    EXPECT_EQ((std::vector<int32_t>{1, 2}), ids(*read));
    EXPECT_EQ((Ends{{1, 2}}), laneEnds(*read));
    for (const Starsystem* system : read->getStarsystems()) {
        // A fatal check, because front() on an empty list would be undefined.
        ASSERT_EQ(1u, system->stargates.size()) << "the gate of a dropped lane goes";
        EXPECT_EQ(0, system->stargates.front()->starlaneID);
    }
    // Six gates were written. Two go with system 3, and systems 1 and 2 each lose the one that led
    // there, which leaves two.
    size_t gates = 0;
    for (const auto& entry : copy.getSpaceUnits())
        gates += entry.second->unitType == SPACEUNIT_STARGATE ? 1 : 0;
    EXPECT_EQ(2u, gates) << "removed gates leave the game data too";
}

// Being known is enough to keep an inactive system together with its lanes; its inactivity then
// shows only in the locked gates that lead to it.
TEST_F(GalaxyFormsTest, AKnownSystemStaysAndItsGatesAreLocked)
{
    buildTriangle();
    TiXmlElement element = written();
    // Edited in the XML alone: in the source galaxy system 3 stays as buildTriangle left it.
    setChild(systemElement(element, 2), "known", "true");
    GameData copy("Client");
    GalaxyData* read = readInto(copy, element);

    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), ids(*read));
    EXPECT_EQ(3u, read->getStarlanes().size());
    const Starsystem* one = read->getStarsystem(1);
    EXPECT_FALSE(one->findStargateByStarlane(0)->locked) << "towards active system 2";
    EXPECT_TRUE(one->findStargateByStarlane(2)->locked) << "towards inactive system 3";
}

TEST_F(GalaxyFormsTest, InTheEditorEverySystemStaysAndGatesToActiveSystemsReopen)
{
    buildTriangle();
    // Both gates of system 1 are written as locked, so an open gate after the read proves that
    // reading reopened it rather than kept its state.
    for (Stargate* gate : galaxy->getStarsystem(1)->stargates)
        gate->locked = true;
    TiXmlElement element = written();
    // Set after writing and before reading, so that the read is what runs in editor mode.
    StartupOptions::getSingleton()->editor = true;
    GameData copy("Editor");
    GalaxyData* read = readInto(copy, element);

    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), ids(*read));
    EXPECT_EQ((Ends{{1, 2}, {2, 3}, {1, 3}}), laneEnds(*read));
    const Starsystem* one = read->getStarsystem(1);
    EXPECT_FALSE(one->findStargateByStarlane(0)->locked);
    EXPECT_TRUE(one->findStargateByStarlane(2)->locked);
}

// Writing takes a new id for the counter and reading raises the counter to the stored value. The
// first half compares two writes, the second reads a value far above the current one.
TEST_F(GalaxyFormsTest, EveryWriteStoresANewUnitCounter)
{
    buildTriangle();
    const TiXmlElement first = written();
    const TiXmlElement second = written();
    const int a = getXmlElementInt(first.FirstChildElement("sIDSpaceUnit"));
    const int b = getXmlElementInt(second.FirstChildElement("sIDSpaceUnit"));
    EXPECT_NE(a, b);
    EXPECT_EQ(b, SpaceUnitIDManager::getLastUsedID());

    // Starts the counter afresh, so that reaching 50000 can only come from the element read below.
    SpaceUnitIDManager::reset();
    TiXmlElement element = written();
    setChild(&element, "sIDSpaceUnit", "50000");
    GameData copy("Client");
    readInto(copy, element);
    EXPECT_EQ(50000, SpaceUnitIDManager::getLastUsedID()) << "reading raises the counter";
}

TEST_F(GalaxyFormsTest, AnOutOfRangeUnitCounterIsRefused)
{
    buildTriangle();
    TiXmlElement element = written();
    // The value is 2 to the power of 30 plus 1. It still fits an int32_t, so it is refused for its
    // range and not because it fails to parse.
    setChild(&element, "sIDSpaceUnit", "1073741825");
    // Taken after written(), which moves the counter itself; taken earlier, the comparison would
    // fail.
    const int32_t before = SpaceUnitIDManager::getLastUsedID();
    GameData copy("Client");
    readInto(copy, element);
    EXPECT_EQ(before, SpaceUnitIDManager::getLastUsedID());
    EXPECT_TRUE(logHas("sIDSpaceUnit 1073741825 is out of range"));
}

// An empty size element reads as 0 and a missing one as -1, while a missing radius leaves the
// reader's own 300 in place.
TEST_F(GalaxyFormsTest, SizeAndRadiusHaveTheirOwnMissingValues)
{
    struct Case {
        const char* what;
        const char* sizeText; // null: no element
        bool radiusWritten;
        int32_t size;
        float radius;
    };
    const Case cases[] = {
        {"both written", "3", true, 3, 720.0f},
        {"empty size", "", true, 0, 720.0f},
        {"no size element", nullptr, true, -1, 720.0f},
        {"no radius keeps the reader's", "2", false, 2, 300.0f},
    };
    // Differs from the 300 a fresh galaxy has, so a radius that was read can be told from one that
    // was left alone.
    galaxy->galaxyRadius = 720.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiXmlElement element = written();
        // Removed in each case and put back only where the case has a text. An empty text is
        // passed on as null, which makes setChild add an element without a text node.
        element.RemoveChild(element.FirstChildElement("galaxySize"));
        if (c.sizeText)
            setChild(&element, "galaxySize", *c.sizeText ? c.sizeText : nullptr);
        if (!c.radiusWritten)
            element.RemoveChild(element.FirstChildElement("galaxyRadius"));
        GameData copy("Client");
        GalaxyData* read = readInto(copy, element);
        EXPECT_EQ(c.size, read->galaxySize);
        EXPECT_EQ(c.radius, read->galaxyRadius);
    }
}

// The first system or lane of an id wins, and the later one is logged and skipped without failing
// the rest of the read.
TEST_F(GalaxyFormsTest, ASecondSystemOrLaneOfOneIdIsLeftOut)
{
    buildTriangle();
    // Without this, system 3 and its two lanes would be dropped outside the editor, and the
    // expected three lanes could not come back.
    galaxy->getStarsystem(3)->active = true;
    TiXmlElement element = written();
    TiXmlElement* systems = element.FirstChildElement("starsystems");
    TiXmlElement twin(*systemElement(element, 0));
    // A different name under the same id shows which of the two systems was kept.
    setChild(&twin, "name", "Impostor");
    systems->InsertEndChild(twin);
    TiXmlElement* lanes = element.FirstChildElement("starlanes");
    TiXmlElement laneTwin(*lanes->FirstChildElement("starlane"));
    // The twin of lane 0 runs from 1 to 3 instead of 1 to 2, so if it had replaced the first, the
    // lane list would begin with 1, 3.
    laneTwin.SetAttribute("to", 3);
    lanes->InsertEndChild(laneTwin);

    GameData copy("Client");
    GalaxyData* read = readInto(copy, element);
    EXPECT_EQ(L"System 1", read->getStarsystem(1)->name);
    EXPECT_EQ((Ends{{1, 2}, {2, 3}, {1, 3}}), laneEnds(*read));
    EXPECT_TRUE(logHas("star system 1 refused"));
    EXPECT_TRUE(logHas("starlane 0 left out"));
    EXPECT_EQ(read->getStarsystem(1)->planets.size(), 0u);
}

// Of the two planets only the one with a queued element is written. Reading data that names no
// existing planet leaves the existing queue as it was.
TEST_F(GalaxyFormsTest, PostFactionDataNamesThePlanetsWithAQueue)
{
    buildTriangle();
    Planet* busy = addPlanet(*galaxy->getStarsystem(2), 30000, -1);
    addPlanet(*galaxy->getStarsystem(2), 30001, -1);
    busy->getConstructionQueue().appendElement(-1, nullptr, 2, 0, -1);
    TiXmlElement element("postFactionGalaxyData");
    galaxy->exchangePostFaction(&element, true);

    // Element name and planet id are joined into one string, so the comparison also fails on an
    // element of another kind.
    std::vector<std::string> planets;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        planets.push_back(std::string(child->Value()) + " " + child->Attribute("planet_id"));
    EXPECT_EQ((std::vector<std::string>{"construction_queue 30000"}), planets);

    // Two entries without a target: one names planet 777, which was not added, and the other has
    // no planet_id at all.
    TiXmlElement unknown("postFactionGalaxyData");
    auto* child = new TiXmlElement("construction_queue");
    child->SetAttribute("planet_id", 777);
    unknown.LinkEndChild(child);
    unknown.LinkEndChild(new TiXmlElement("construction_queue"));
    galaxy->exchangePostFaction(&unknown, false); // unknown planets are ignored
    EXPECT_EQ(1u, busy->getConstructionQueue().size());
}

// ---- generated galaxies ----------------------------------------------------------------------------

TEST_F(GalaxyFormsTest, AGeneratedGalaxyWithMissionDataSurvivesTheXmlForm)
{
    GalaxyData* generated = generateInto(source, galaxyParameters(1, 4, 2));
    addMissionData(*generated);
    // written() has to write the generated galaxy, not the empty one from the constructor.
    galaxy = generated;
    TiXmlElement first = written();

    StartupOptions::getSingleton()->editor = true; // generated systems are neither active nor known here
    GameData copy("Client");
    GalaxyData* read = readInto(copy, first);
    EXPECT_EQ(generated->getStarsystems().size(), read->getStarsystems().size());
    EXPECT_EQ(2u, read->getMarkers().size());
    EXPECT_EQ(2u, read->getWaypointLists().getLists().size());
    EXPECT_EQ(copy.getSpaceUnits().size(), source.getSpaceUnits().size());

    galaxy = read;
    TiXmlElement element("galaxydata");
    // Called directly because written() would pass source, while this galaxy belongs to copy.
    read->exchange(&copy, &element, true);
    EXPECT_EQ(withoutCounter(first), withoutCounter(element));
}

TEST_F(GalaxyFormsTest, AGeneratedGalaxySurvivesTheNetworkFormWithoutItsMarkers)
{
    GalaxyData* generated = generateInto(source, galaxyParameters(1, 4, 2));
    addMissionData(*generated);
    // The stream is read below without being emptied, so its bits remain for the comparison with
    // the second write.
    BitStream stream;
    generated->writeToBitStream(stream);

    GameData copy("Client");
    auto* read = new GalaxyData(&copy);
    copy.setGalaxy(read);
    ASSERT_TRUE(read->readFromBitStream(&copy, stream));
    // Nothing left over means that reader and writer agree on the length of the payload.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    EXPECT_TRUE(read->getMarkers().empty());
    EXPECT_EQ(laneEnds(*generated), laneEnds(*read));
    // Two arms of twelve groups each; this must hold before index 23, the last group, is used.
    ASSERT_EQ(24u, read->getStarsystemGroups().size());
    EXPECT_EQ(generated->getStarsystemGroups()[23]->starsystems, read->getStarsystemGroups()[23]->starsystems);
    EXPECT_EQ(2u, read->getWaypointLists().getLists().size());
    EXPECT_EQ(copy.getSpaceUnits().size(), source.getSpaceUnits().size());
    for (const Starsystem* system : read->getStarsystems())
        EXPECT_EQ(generated->getStarsystem(system->id)->starlanes.size(), system->starlanes.size());

    BitStream again;
    read->writeToBitStream(again);
    // Checked first and fatally, because std::equal takes as many bytes from the second buffer as
    // the first one holds.
    ASSERT_EQ(stream.getNumberOfBitsUsed(), again.getNumberOfBitsUsed());
    EXPECT_TRUE(std::equal(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed(), again.getData()));
    for (const char* line : {"GalaxyData Write 1 0", "GalaxyData Write 2 ", "GalaxyData Write 3 ",
                             "GalaxyData Write 4 ", "GalaxyData Read 1 0", "GalaxyData Read 4 "})
        EXPECT_TRUE(logHas(line)) << line;
}

// Any shortened payload has to be refused, wherever the cut falls. A small galaxy of two systems
// keeps this affordable, since each cut costs a full read.
TEST_F(GalaxyFormsTest, ACutPayloadIsRefused)
{
    setKey("galaxyParameters/system/maxPlanets", "1");
    setKey("galaxyParameters/system/minAsteroidFields", "1");
    GalaxyData* generated = generateInto(source, galaxyParameters(2, 0));
    addMissionData(*generated);
    // Added by hand so that the payload also carries a group record for the cuts to fall into.
    auto* group = new StarsystemGroup(L"pair");
    for (const Starsystem* system : generated->getStarsystems())
        group->addStarsystem(system);
    generated->addStarsystemGroup(group);
    BitStream whole;
    generated->writeToBitStream(whole);
    const size_t total = whole.getNumberOfBitsUsed();
    // Every byte boundary, and a sample of cuts inside bytes (a step prime to 8 meets every bit position).
    std::vector<size_t> cuts;
    // Stops before total, because the uncut payload would be accepted.
    for (size_t bits = 0; bits < total; bits += 8)
        cuts.push_back(bits);
    // The cuts fall at bits 3, 64, 125, 186 and so on, which are positions 3, 0, 5, 2, 7, 4, 1 and
    // 6 within their bytes before the pattern repeats.
    for (size_t bits = 3; bits < total; bits += 61)
        cuts.push_back(bits);
    resetLoggingForTest(); // thousands of reads: their log lines would only cost time
    for (size_t bits : cuts) {
        BitStream cut = firstBitsOf(whole, bits);
        // A new game data for each cut, so that whatever a refused read left behind cannot affect
        // the next.
        GameData copy("Client");
        auto* read = new GalaxyData(&copy);
        copy.setGalaxy(read);
        ASSERT_FALSE(read->readFromBitStream(&copy, cut)) << bits << " of " << total << " bits";
    }
}

TEST_F(GalaxyFormsTest, HostileCountsAndRepeatedIdsAreRefused)
{
    buildTriangle();
    // The payload: systems, lanes, groups (counts as claimed, then the records sent), the radius, no lists and
    // the size.
    const auto payload = [&](int32_t systems, std::vector<int32_t> sent, int32_t lanes, std::vector<int32_t> sentLanes,
                             int32_t groups) {
        BitStream stream;
        // The claimed count is written apart from the records, so a case can claim more than it
        // sends.
        stream.writeInt32(systems);
        for (int32_t id : sent)
            galaxy->getStarsystem(id)->writeContentsToBitStream(stream);
        stream.writeInt32(lanes);
        for (int32_t id : sentLanes)
            galaxy->getStarlane(id)->write(stream);
        stream.writeInt32(groups);
        stream.writeFloat(300.0f);
        stream.writeInt32(0);
        stream.writeInt32(2);
        return stream;
    };
    struct Case {
        const char* what;
        // Not const, because reading moves the stream's position; the array and the loop variable
        // are mutable for the same reason.
        BitStream stream;
        bool accepted;
        const char* logLine;
        Ends lanes;
    };
    // Lanes 0 and 1 join 1-2 and 2-3. In the last case system 3 is not sent, so lane 1 has no far
    // end: it is dropped and the rest is accepted. The case claiming 3000 systems but sending one
    // is refused with the message for the count, not one for a broken record.
    Case cases[] = {
        {"negative system count", payload(-1, {}, 0, {}, 0), false, "star-system count refused", {}},
        {"system count over the cap", payload(GalaxyData::MAX_STREAM_STARSYSTEMS + 1, {}, 0, {}, 0), false,
         "star-system count refused", {}},
        {"more systems claimed than sent", payload(3000, {1}, 0, {}, 0), false, "star-system count refused", {}},
        {"a system sent twice", payload(2, {1, 1}, 0, {}, 0), false, "star system 1 sent twice", {}},
        {"lane count over the cap", payload(1, {1}, GalaxyData::MAX_STREAM_STARLANES + 1, {}, 0), false,
         "starlane count refused", {}},
        {"a lane sent twice", payload(2, {1, 2}, 2, {0, 0}, 0), false, "starlane 0 sent twice", {}},
        {"group count over the cap", payload(0, {}, 0, {}, GalaxyData::MAX_STREAM_GROUPS + 1), false,
         "star-system group count refused", {}},
        {"a lane to a system not sent is dropped", payload(2, {1, 2}, 2, {0, 1}, 0), true,
         "starlane 1 from 2 to 3 leaves the galaxy, dropped", {{1, 2}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same message, so a line left from an earlier case would let a
        // later one pass wrongly.
        clearLogFiles();
        GameData copy("Client");
        auto* read = new GalaxyData(&copy);
        copy.setGalaxy(read);
        EXPECT_EQ(c.accepted, read->readFromBitStream(&copy, c.stream));
        EXPECT_TRUE(logHas(c.logLine));
        if (c.accepted) {
            EXPECT_EQ(c.lanes, laneEnds(*read));
            EXPECT_EQ(1u, read->getStarsystem(2)->starlanes.size()) << "only lanes with both ends registered";
        }
    }
}
