// A faction's layouts in its savegame element and in the game data's stream form.
#include "LayoutWorld.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
// Looks up the category first and then the key inside it. Either one missing gives null, so a test
// can check both with a single comparison.
const SpaceshipLayout* in(const Faction& faction, const std::string& category, const std::string& key)
{
    const ShipLayoutCategory* found = faction.layoutCategories.findCategory(category);
    if (!found)
        return nullptr;
    const auto entry = found->layouts.find(key);
    return entry == found->layouts.end() ? nullptr : entry->second;
}
} // namespace

class FactionLayoutForms : public LayoutWorld {
protected:
    // Puts two layouts with the fixed ids 3 and 12 into different categories. The tests rely on
    // these ids: the savegame test finds the layouts by id, and the stream test expects them under
    // the keys "3" and "12".
    void fill(Faction& faction)
    {
        auto* lancer = new SpaceshipLayout(L"Lancer", 3, frigate);
        lancer->addComponent(0, 0, laser, 0);
        faction.layoutCategories.addLayout(lancer, "_user_spaceships");
        faction.layoutCategories.addLayout(new SpaceshipLayout(L"_Base", 12, station), "_initial_deepspace");
    }

    GameData data;
};

// Saves a filled faction, adds four layouts directly under shipLayouts, outside any category, and
// loads the result into a second faction. The load must bring back the saved layouts and also sort
// the loose ones into categories.
TEST_F(FactionLayoutForms, SavegameKeepsTheCategoriesAndFilesLooseLayouts)
{
    Faction saved(&data);
    fill(saved);
    TiXmlElement element("faction");
    saved.exchange(&element, true);
    TiXmlElement* holder = element.FirstChildElement("shipLayouts");
    ASSERT_NE(nullptr, holder);
    // Loose layouts as an older file or a hand-edited one holds them.
    for (const char* loose : {"<layout><name>_Depot</name><hull>T/Structure/Station</hull></layout>",
                              "<layout><name>_Scout</name><hull>T/Hull/Frigate</hull></layout>",
                              "<layout><name>Hub</name><hull>T/Structure/Station</hull></layout>",
                              "<layout><name>Raider</name><hull>T/Hull/Frigate</hull></layout>"}) {
        TiXmlDocument document;
        document.Parse(loose);
        // InsertEndChild stores a copy of the node, so the document may go away at the end of each
        // round.
        holder->InsertEndChild(*document.RootElement());
    }

    Faction loaded(&data);
    loaded.exchange(&element, false);
    const SpaceshipLayout* lancer = loaded.findLayoutById(3);
    ASSERT_NE(nullptr, lancer);
    EXPECT_EQ(L"Lancer", lancer->name);
    EXPECT_EQ(1u, lancer->getComponents().size());
    EXPECT_NE(nullptr, loaded.findLayoutById(12));
    struct Row {
        const char* category;
        const char* key;
    };
    // A leading underscore in the name leads to an "_initial_" category and its absence to a
    // "_user_" one, while the hull decides the rest. The station hull gives orbital for _Depot but
    // deepspace for Hub; the frigate hull gives spaceships both times. The loose elements carry no
    // id, and they are found under their names.
    for (const Row& row : {Row{"_initial_orbital", "_Depot"}, Row{"_initial_spaceships", "_Scout"},
                           Row{"_user_deepspace", "Hub"}, Row{"_user_spaceships", "Raider"}})
        EXPECT_NE(nullptr, in(loaded, row.category, row.key)) << row.category << "/" << row.key;
}

TEST_F(FactionLayoutForms, StreamReplacesEveryCategoryAndKeepsKeysAndIds)
{
    Faction sender(&data);
    fill(sender);
    BitStream stream;
    sender.writeLayoutCategories(stream);

    Faction receiver(&data);
    // The sender has no such category, so finding it after the read would mean that the stream was
    // merged in instead of replacing what was there.
    receiver.layoutCategories.addLayout(new SpaceshipLayout(L"Old", 40, frigate), "_stale");
    ASSERT_TRUE(receiver.readLayoutCategories(stream));
    EXPECT_EQ(nullptr, receiver.layoutCategories.findCategory("_stale"));
    ASSERT_NE(nullptr, in(receiver, "_user_spaceships", "3"));
    EXPECT_EQ(L"Lancer", in(receiver, "_user_spaceships", "3")->name);
    EXPECT_EQ(station, in(receiver, "_initial_deepspace", "12")->hull);
    // Bits left over would mean that the writer and the reader disagree about the format.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
}

TEST_F(FactionLayoutForms, ABrokenStreamLeavesTheLayoutsAsTheyWere)
{
    Faction sender(&data);
    fill(sender);
    BitStream whole;
    sender.writeLayoutCategories(whole);
    Faction receiver(&data);
    receiver.layoutCategories.addLayout(new SpaceshipLayout(L"Kept", 40, frigate), "_user_spaceships");
    // Steps of 7 bits put the cuts at changing places within a byte (0, 7, 14, 21 and so on), not
    // just on byte borders. The same receiver takes each broken read, so one that cleared or
    // replaced its layouts would show in the check after the loop.
    for (size_t cut = 0; cut < whole.getNumberOfBitsUsed(); cut += 7) {
        BitStream part = firstBitsOf(whole, cut);
        EXPECT_FALSE(receiver.readLayoutCategories(part)) << cut;
    }
    EXPECT_NE(nullptr, receiver.findLayoutById(40));

    // One category named "x" that announces 1073741824 layouts and then ends. The read has to fail
    // on the missing data and keep layout 40.
    BitStream hostile;
    hostile.writeInt32(1);
    hostile.writeCompressedString("x");
    hostile.writeInt32(1 << 30);
    EXPECT_FALSE(receiver.readLayoutCategories(hostile));
    EXPECT_NE(nullptr, receiver.findLayoutById(40));
}

// The key is the string in front of each layout, not the layout's id: both entries use "5"
// although their ids are 5 and 6. The repeated entry does not make the stream invalid; the read
// succeeds and the first layout stays.
TEST_F(FactionLayoutForms, ARepeatedKeyKeepsTheFirstLayout)
{
    BitStream stream;
    stream.writeInt32(1);
    stream.writeCompressedString("_user_spaceships");
    stream.writeInt32(2);
    stream.writeCompressedString("5");
    SpaceshipLayout(L"First", 5, frigate).writeToBitStream(stream);
    stream.writeCompressedString("5");
    SpaceshipLayout(L"Second", 6, frigate).writeToBitStream(stream);
    Faction receiver(&data);
    ASSERT_TRUE(receiver.readLayoutCategories(stream));
    EXPECT_EQ(L"First", in(receiver, "_user_spaceships", "5")->name);
}
