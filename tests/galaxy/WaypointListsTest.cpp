// Mission waypoint lists: the duplicate-name rule, the defaults of read and new waypoints, the lookups, and
// both forms; the marker's XML form.
#include <memory>

#include "galaxy/GalaxyWorld.h"
#include "gamedata/Marker.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
class WaypointListsTest : public GalaxyTest {};

// The caller owns the returned waypoint until it is added to a list.
Waypoint* waypoint(bool active, int32_t system, float radius, const Ogre::Vector3& at)
{
    auto* point = new Waypoint();
    point->active = active;
    point->starsystemID = system;
    point->radius = radius;
    point->position = at;
    return point;
}

// The points pass to the new list, while the list itself belongs to the caller until it is added
// to a collection.
WaypointList* list(const std::string& name, bool ordered, std::initializer_list<Waypoint*> points)
{
    auto* made = new WaypointList();
    made->name = name;
    made->ordered = ordered;
    for (Waypoint* point : points)
        made->addWaypoint(point);
    return made;
}

// Two lists over systems 7 and 8, one waypoint inactive.
void fill(WaypointLists& lists)
{
    // The four radii used in this function are all different, so a test can recognise a waypoint
    // by its radius alone.
    lists.addList(list("patrol", true,
                       {waypoint(true, 7, 50.0f, {1, 2, 3}), waypoint(false, 7, 100.0f, {4, 5, 6}),
                        waypoint(true, 8, 25.5f, {-7, 0, 9})}));
    // Added second, though "escape" sorts before "patrol"; lookups that walk the lists by name
    // therefore meet it first.
    lists.addList(list("escape", false, {waypoint(true, 8, 10.0f, {0, 0, 0})}));
}

// Turns a collection into one string, so two can be compared with a single check. The second list
// of fill starts as "escape-:1,8,10.000000," where "-" means unordered and the 1 means active.
// Lists come in name order, so the order of adding doesn't matter.
std::string describe(const WaypointLists& lists)
{
    std::string text;
    for (const auto& entry : lists.getLists()) {
        text += entry.first + (entry.second->ordered ? "+" : "-") + ":";
        for (const Waypoint* point : entry.second->getWaypoints())
            text += std::to_string(point->active) + "," + std::to_string(point->starsystemID) + "," +
                    std::to_string(point->radius) + "," + std::to_string(point->position.x) + "," +
                    std::to_string(point->position.y) + "," + std::to_string(point->position.z) + ";";
        text += "|";
    }
    return text;
}
} // namespace

TEST_F(WaypointListsTest, ASecondListOfOneNameIsLoggedAndTheFirstKept)
{
    // The two lists differ in their flag and in their number of waypoints, so the checks can tell
    // which one was kept.
    TiXmlDocument document;
    document.Parse("<galaxydata><waypointLists>"
                   "<waypointList><name>route</name><ordered>true</ordered><waypoints><waypoint/></waypoints>"
                   "</waypointList>"
                   "<waypointList><name>route</name><ordered>false</ordered><waypoints/></waypointList>"
                   "</waypointLists></galaxydata>");
    WaypointLists lists;
    lists.exchange(document.RootElement(), false);

    ASSERT_EQ(1u, lists.getLists().size());
    EXPECT_TRUE(lists.findList("route")->ordered);
    EXPECT_EQ(1u, lists.findList("route")->getWaypoints().size());
    // The clash is logged once and the second list dropped, while reading goes on.
    EXPECT_EQ(1, logCount("ERROR: double waypointlist name 'route' found"));
}

TEST_F(WaypointListsTest, AReadWaypointTakesZeroForWhatIsMissingAndANewOneTheDefaults)
{
    TiXmlDocument document;
    document.Parse("<waypoint><active>true</active></waypoint>");
    Waypoint read;
    read.exchange(document.RootElement(), false);
    EXPECT_TRUE(read.active);
    // Reading writes each of these fields even when its element is missing, so the 0 here replaces
    // the -1 that a new waypoint starts with, and the radius drops from 100 to 0.
    EXPECT_EQ(0, read.starsystemID);
    EXPECT_EQ(0.0f, read.radius);
    EXPECT_EQ(Ogre::Vector3::ZERO, read.position);

    // These defaults belong to construction alone; code that reads waypoints can't count on them.
    const Waypoint fresh;
    EXPECT_FALSE(fresh.active);
    EXPECT_EQ(-1, fresh.starsystemID);
    EXPECT_EQ(100.0f, fresh.radius);
}

TEST_F(WaypointListsTest, CollectingPicksBySystemAndActivity)
{
    WaypointLists lists;
    fill(lists);
    struct Case {
        int32_t system;
        bool inactiveToo;
        std::vector<float> radii; // lists in name order ("escape" before "patrol"), waypoints in list order
    };
    // System -1 stands for any system. For 7 the active point has radius 50 and the inactive one
    // 100, so the flag decides between one result and two. No waypoint lies in system 9, which
    // gives an empty result.
    const Case cases[] = {
        {-1, false, {10.0f, 50.0f, 25.5f}},
        {-1, true, {10.0f, 50.0f, 100.0f, 25.5f}},
        {7, false, {50.0f}},
        {7, true, {50.0f, 100.0f}},
        {9, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.system) + (c.inactiveToo ? " with inactive" : ""));
        std::vector<float> radii;
        for (const Waypoint* point : lists.collectWaypoints(c.system, c.inactiveToo))
            radii.push_back(point->radius);
        EXPECT_EQ(c.radii, radii);
    }
}

TEST_F(WaypointListsTest, AWaypointIsFoundInItsListAndRemovingItKeepsTheRecord)
{
    WaypointLists lists;
    fill(lists);
    WaypointList* patrol = lists.findList("patrol");
    // The inactive waypoint in the middle, so its removal must close a gap between two others.
    Waypoint* second = patrol->getWaypoints()[1];
    EXPECT_EQ(patrol, lists.findListOf(second));

    // Removing only unlinks the waypoint and passes its ownership to the caller, who has to delete
    // it.
    patrol->removeWaypoint(second);
    std::unique_ptr<Waypoint> owned(second); // the list no longer owns it
    EXPECT_EQ(2u, patrol->getWaypoints().size());
    // The search compares pointers held by the lists, so a waypoint that has been removed belongs
    // to none.
    EXPECT_EQ(nullptr, lists.findListOf(second));
}

TEST_F(WaypointListsTest, BothFormsGiveTheSameLists)
{
    WaypointLists source;
    fill(source);

    // The lists are written as a child of the element passed in, and reading expects that same
    // parent, not the child.
    TiXmlElement galaxy("galaxydata");
    source.exchange(&galaxy, true);
    WaypointLists fromXml;
    fromXml.exchange(&galaxy, false);
    EXPECT_EQ(describe(source), describe(fromXml));

    BitStream stream;
    source.writeToBitStream(stream);
    WaypointLists fromStream;
    EXPECT_TRUE(fromStream.readFromBitStream(stream));
    EXPECT_EQ(describe(source), describe(fromStream));
    // Reading must use up exactly what was written; a leftover bit would shift whatever follows
    // the lists in a longer stream.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
}

TEST_F(WaypointListsTest, AnEmptyCollectionIsOneCountInAStream)
{
    BitStream stream;
    WaypointLists().writeToBitStream(stream);
    // Just the 32-bit list count, which is 0, with no end mark or padding behind it.
    EXPECT_EQ(32u, stream.getNumberOfBitsUsed());
}

TEST_F(WaypointListsTest, ACutOrHostileStreamIsRefused)
{
    WaypointLists source;
    fill(source);
    BitStream whole;
    source.writeToBitStream(whole);
    // No prefix may pass as a shorter but complete collection, not even the empty one, which lacks
    // the count itself.
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
        BitStream cut = firstBitsOf(whole, bits);
        WaypointLists read;
        EXPECT_FALSE(read.readFromBitStream(cut)) << bits << " bits";
    }

    // A negative count, one past the limit, and 1000 with no list data behind it.
    const int32_t hostile[] = {-1, WaypointLists::MAX_STREAM_LISTS + 1, 1000};
    for (int32_t count : hostile) {
        BitStream stream;
        stream.writeInt32(count);
        WaypointLists read;
        EXPECT_FALSE(read.readFromBitStream(stream)) << count;
    }
    BitStream manyPoints;
    // One list with a valid name and flag, so that reading gets as far as the waypoint count,
    // which is one over its limit.
    manyPoints.writeInt32(1);
    manyPoints.writeCompressedString("x");
    manyPoints.writeBit(false);
    manyPoints.writeInt32(WaypointList::MAX_STREAM_WAYPOINTS + 1);
    WaypointLists read;
    EXPECT_FALSE(read.readFromBitStream(manyPoints));
}

TEST_F(WaypointListsTest, AStreamWithTwoListsOfOneNameKeepsTheFirst)
{
    BitStream stream;
    stream.writeInt32(2);
    // These two lists never enter a collection, so the test owns them and their waypoints. Writing
    // them one by one is what allows a name to occur twice, which a collection wouldn't hold.
    std::unique_ptr<WaypointList> first(list("twin", true, {waypoint(true, 1, 5.0f, {1, 1, 1})}));
    std::unique_ptr<WaypointList> second(list("twin", false, {}));
    first->write(stream);
    second->write(stream);

    WaypointLists read;
    // A repeated name is not a damaged stream: reading succeeds, keeps the first list and logs the
    // second, as the XML form does.
    EXPECT_TRUE(read.readFromBitStream(stream));
    ASSERT_EQ(1u, read.getLists().size());
    EXPECT_TRUE(read.findList("twin")->ordered);
    EXPECT_EQ(1, logCount("ERROR: double waypointlist name 'twin' found"));
}

TEST_F(WaypointListsTest, ReadingAddsToTheListsHeldAndAHeldNameStaysAsItWas)
{
    WaypointLists lists;
    fill(lists);
    TiXmlDocument document;
    document.Parse("<galaxydata><waypointLists>"
                   "<waypointList><name>patrol</name><ordered>false</ordered><waypoints/></waypointList>"
                   "<waypointList><name>relief</name><ordered>true</ordered><waypoints/></waypointList>"
                   "</waypointLists></galaxydata>");
    // Reading doesn't clear what is there: two lists are held, "patrol" clashes and "relief" is
    // new, which makes three.
    lists.exchange(document.RootElement(), false);

    ASSERT_EQ(3u, lists.getLists().size());
    // The held list keeps its flag and its three waypoints, although the document gives the same
    // name with false and no waypoints. The two are not merged.
    EXPECT_TRUE(lists.findList("patrol")->ordered);
    EXPECT_EQ(3u, lists.findList("patrol")->getWaypoints().size());
    EXPECT_NE(nullptr, lists.findList("relief"));
    EXPECT_EQ(1, logCount("ERROR: double waypointlist name 'patrol' found"));
}

TEST_F(WaypointListsTest, AMarkerKeepsItsAliasAsUtf8AndReadsZeroForWhatIsMissing)
{
    Marker written;
    // The letter U+00E9 is one wide character in memory and the two bytes C3 A9 in the XML, which
    // the check on the element's raw text relies on.
    written.alias = L"K\u00e9lvar-Orbit";
    written.starsystemID = 101;
    written.x = 120.5f;
    written.y = -2.0f;
    written.z = -60.25f;
    TiXmlElement element("marker");
    written.exchange(&element, true);
    EXPECT_EQ(std::string("K\xc3\xa9lvar-Orbit"), element.FirstChildElement("alias")->GetText());
    Marker read;
    read.exchange(&element, false);
    EXPECT_EQ(written.alias, read.alias);
    EXPECT_EQ(101, read.starsystemID);
    EXPECT_EQ(Ogre::Vector3(120.5f, -2.0f, -60.25f), Ogre::Vector3(read.x, read.y, read.z));

    TiXmlDocument bare;
    bare.Parse("<marker x=\"3\"/>");
    Marker partial;
    // The id and alias are filled in beforehand to show that reading overwrites them: what the
    // element lacks becomes 0 or an empty text and doesn't keep its old value.
    partial.starsystemID = 7;
    partial.alias = L"old";
    partial.exchange(bare.RootElement(), false);
    EXPECT_EQ(L"", partial.alias);
    EXPECT_EQ(0, partial.starsystemID);
    EXPECT_EQ(Ogre::Vector3(3.0f, 0.0f, 0.0f), Ogre::Vector3(partial.x, partial.y, partial.z));
}
