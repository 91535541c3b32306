// Match set-up records: creation-parameter defaults from the globals, the galaxy names, the XML form with
// missing parts, the network form; game settings; computer-opponent settings.
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "MatchGlobals.h"
#include "gamedata/AISettings.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameSettings.h"
#include "transport/BitStream.h"

namespace {

// Builds the groups text that MatchGlobals appends to its globals file. Only the number of open
// factions varies; the other values are fixed, and the fractions in size and roundTimeCombat are
// there so that the tests can see how each one is converted to a whole number.
std::string lobbyGlobals(const std::string& openFactions)
{
    return "<network><lobby><initialOpenFactions value=\"" + openFactions + "\"/></lobby></network>"
           "<initGameCreationParameter><galaxySettings><eccentricity value=\"5\"/><size value=\"3.9\"/>"
           "</galaxySettings><gameSettings><roundTimeCombat value=\"2.5\"/></gameSettings>"
           "<defaultSystemCameraPosition><y value=\"900\"/></defaultSystemCameraPosition>"
           "</initGameCreationParameter>";
}

// Checks that the number of open slots is held between 1 and 8 whatever the globals say: "0" and
// "-4" both give 1, "3" gives 3 and "20" gives 8. There are eight definitions in each case; the
// number decides only which of them are open.
TEST(GameCreationParameters, DefaultSlotsFollowInitialOpenFactions)
{
    const std::pair<std::string, int> cases[] = {{"0", 1}, {"3", 3}, {"20", 8}, {"-4", 1}};
    for (const auto& entry : cases) {
        TempProfile profile(false);
        // The globals have to be replaced before the parameters are constructed, because the
        // constructor takes its defaults from them. The profile comes first because the globals
        // file is written into it, and destruction in reverse order empties the globals before the
        // profile goes.
        MatchGlobals globals(profile, lobbyGlobals(entry.first));
        GameCreationParameters parameters;
        ASSERT_EQ(8u, parameters.getFactionDefinitions().size());
        for (const auto& slot : parameters.getFactionDefinitions()) {
            const int n = slot.first;
            const FactionDefinition& definition = *slot.second;
            EXPECT_EQ(L"Player" + std::to_wstring(n), definition.name);
            EXPECT_EQ(n + 1, definition.teamID);
            EXPECT_EQ(13 - n, definition.secondary);
            // Only y is given in defaultSystemCameraPosition, so x and z come out as 0.
            EXPECT_EQ(Ogre::Vector3(0, 900, 0), definition.position);
            // With "3", slots 0, 1 and 2 are open and have status 1, player type 3 and race 0. A
            // closed slot such as 4 has status 0, player type 0 and race 4 % 3 = 1.
            const bool open = n < entry.second;
            EXPECT_EQ(open ? 1 : 0, definition.slotStatus) << entry.first << " slot " << n;
            EXPECT_EQ(open ? 3 : 0, definition.playerType) << entry.first << " slot " << n;
            EXPECT_EQ(open ? 0 : n % 3, definition.race) << entry.first << " slot " << n;
        }
    }
}

TEST(GameCreationParameters, GalaxyDefaultsFromGlobals)
{
    TempProfile profile(false);
    MatchGlobals globals(profile, lobbyGlobals("1"));
    GameCreationParameters parameters;
    // The globals hold the eccentricity in tenths: 5 becomes 0.5.
    EXPECT_FLOAT_EQ(0.5f, parameters.galaxyCreationParameters.eccentricity);
    // The fraction is dropped, not rounded: 3.9 becomes 3.
    EXPECT_EQ(3, parameters.galaxyCreationParameters.size);
    // The value 2.5 ends as 120, which is what cutting it to 2 before multiplying by 60 gives;
    // multiplying first would give 150.
    EXPECT_EQ(120, parameters.gameSettings.combatTurnLength);
    EXPECT_EQ(L"[unnamed]", parameters.gameSettings.gameName);
}

// Reading an element that lacks whole sections must not leave the constructed defaults in place.
// Most numbers become -1 to mark them as missing, while arms and eccentricity become 0 and the
// game name becomes empty.
TEST(GameCreationParameters, XmlWithoutPartsReadsThemAsMissing)
{
    TiXmlDocument document;
    document.Parse("<gameCreationParameters><multiplayer>true</multiplayer></gameCreationParameters>");
    GameCreationParameters parameters;
    // The second argument of exchange chooses the direction: true writes the object into the
    // element, false reads the element into the object. The element belongs to the document, which
    // therefore has to stay alive during the read.
    parameters.exchange(document.RootElement(), false);
    const GalaxyCreationParameters& galaxy = parameters.galaxyCreationParameters;
    for (int value : {galaxy.size, galaxy.type, galaxy.randomEncounters, galaxy.wormholes,
                      galaxy.planetCharacteristics, galaxy.mineralWealth})
        EXPECT_EQ(-1, value);
    EXPECT_EQ(0, galaxy.arms);
    EXPECT_EQ(0.0f, galaxy.eccentricity);
    EXPECT_TRUE(parameters.multiplayer);
    // A missing strength reads as 5, not -1. That is one past the values 0 to 4 that the
    // AISettings test below carries through XML by name.
    EXPECT_EQ(5, parameters.aiCreationParameters.strength);
    EXPECT_EQ(-1, parameters.gameSettings.initialTreasury);
    EXPECT_EQ(L"", parameters.gameSettings.gameName);
}

// Sends one or two changed fields of each part through the same element in memory, then checks the
// name conversions by themselves.
TEST(GameCreationParameters, XmlRoundTripAndCaseSensitiveNames)
{
    GameCreationParameters sent;
    sent.galaxyCreationParameters.type = 1;
    sent.galaxyCreationParameters.wormholes = 3;
    sent.galaxyCreationParameters.arms = 6;
    sent.aiCreationParameters.behaviour = 3;
    sent.gameSettings.winningCondition = 2;
    TiXmlElement element("gameCreationParameters");
    sent.exchange(&element, true);
    GameCreationParameters read;
    read.exchange(&element, false);
    EXPECT_EQ(1, read.galaxyCreationParameters.type);
    EXPECT_EQ(3, read.galaxyCreationParameters.wormholes);
    EXPECT_EQ(6, read.galaxyCreationParameters.arms);
    EXPECT_EQ(3, read.aiCreationParameters.behaviour);
    EXPECT_EQ(2, read.gameSettings.winningCondition);
    // Name look-up is case-sensitive, so the capital letter makes this an unknown name and gives
    // -1. In the other direction, a number without a name gives "unknown".
    EXPECT_EQ(-1, galaxyTypeFromString("Spiral"));
    EXPECT_EQ("unknown", mineralWealthToString(5));
    EXPECT_EQ(0, wormholeAmountFromString("no"));
}

// Pins the layout of the stream by writing its four parts by hand, in the same order as
// writeToBitStream, and comparing lengths. The one bit left over is the end mark of the definition
// list.
TEST(GameCreationParameters, StreamWithoutDefinitionsEndsInOneZeroBit)
{
    GameCreationParameters parameters;
    // A new object already holds eight definitions, and each would be written behind its own 1
    // bit, so the list has to be emptied for the end mark to stand alone.
    parameters.clearFactionDefinitions();
    BitStream full;
    parameters.writeToBitStream(full);
    BitStream upToSettings;
    upToSettings.writeBit(parameters.multiplayer);
    parameters.galaxyCreationParameters.writeToBitStream(upToSettings);
    parameters.aiCreationParameters.write(upToSettings);
    parameters.gameSettings.writeToBitStream(upToSettings);
    ASSERT_EQ(upToSettings.getNumberOfBitsUsed() + 1, full.getNumberOfBitsUsed());
    // Jumps over the four parts to the single bit that remains.
    full.setReadOffset(upToSettings.getNumberOfBitsUsed());
    // Starts as true so that the false expected below can only have come from the stream.
    bool bit = true;
    ASSERT_TRUE(full.readBit(bit));
    EXPECT_FALSE(bit);
}

// A read replaces the whole definition list, yet a definition that someone else still holds must
// survive unchanged. The receiver therefore starts with one old definition under id 5, an id that
// also occurs in the sent list.
TEST(GameCreationParameters, StreamRoundTripSharesNothingWithHolders)
{
    GameCreationParameters sent;
    sent.multiplayer = true;
    sent.gameSettings.gameName = L"Reach";
    BitStream stream;
    sent.writeToBitStream(stream);

    GameCreationParameters received;
    received.clearFactionDefinitions();
    received.addFactionDefinition(5, 0, L"Old", 0, 0, 0, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    // The pointer has to be taken before the read, because afterwards id 5 leads to the new
    // definition.
    const GameCreationParameters::DefinitionPtr heldByLobby = received.getFactionDefinition(5);
    ASSERT_TRUE(received.readFromBitStream(stream));
    EXPECT_TRUE(received.multiplayer);
    EXPECT_EQ(L"Reach", received.gameSettings.gameName);
    // The eight default definitions of the sender take the place of the single old one.
    ASSERT_EQ(8u, received.getFactionDefinitions().size());
    EXPECT_EQ(L"Player5", received.getFactionDefinition(5)->name);
    EXPECT_EQ(L"Old", heldByLobby->name) << "a cleared definition stays valid for its holder";
}

// The four parts with default values, then the given definitions behind 1 bits and a final 0 bit.
BitStream streamWithDefinitionIds(const std::vector<int>& ids)
{
    GameCreationParameters parameters;
    parameters.clearFactionDefinitions();
    BitStream stream;
    // This bit stands where the multiplayer flag goes. The stream carries no field names, so the
    // parts must follow in exactly the order in which readFromBitStream expects them.
    stream.writeBit(false);
    parameters.galaxyCreationParameters.writeToBitStream(stream);
    parameters.aiCreationParameters.write(stream);
    parameters.gameSettings.writeToBitStream(stream);
    for (int id : ids) {
        FactionDefinition definition;
        definition.id = id;
        definition.name = L"N" + std::to_wstring(id);
        // Each 1 bit announces one more definition; the reader goes on until it meets a 0 bit.
        stream.writeBit(true);
        definition.writeToBitStream(stream);
    }
    stream.writeBit(false);
    return stream;
}

TEST(GameCreationParameters, HostileDefinitionListsAreRefused)
{
    TempProfile profile(true);
    // The first two lists fail because of the id itself, 16 being too high and -1 too low. The
    // third uses an acceptable id but has 17 entries, so it fails because of its length.
    const std::vector<std::vector<int>> refused = {{16}, {-1}, std::vector<int>(17, 3)};
    for (const auto& ids : refused) {
        BitStream stream = streamWithDefinitionIds(ids);
        GameCreationParameters parameters;
        EXPECT_FALSE(parameters.readFromBitStream(stream));
        EXPECT_EQ(8u, parameters.getFactionDefinitions().size()) << "the earlier definitions are kept";
    }
    // A repeated id is no error as such: both entries are accepted, and since the definitions are
    // kept by id only one remains.
    BitStream repeated = streamWithDefinitionIds({2, 2});
    GameCreationParameters parameters;
    ASSERT_TRUE(parameters.readFromBitStream(repeated));
    EXPECT_EQ(1u, parameters.getFactionDefinitions().size());
}

TEST(GameSettings, XmlRoundTripAndNames)
{
    GameSettings sent;
    sent.initialTreasury = 2;
    sent.winningCondition = 2;
    sent.coop = true;
    sent.gameName = L"Long night";
    TiXmlElement element("gameSettings");
    sent.exchange(&element, true);
    GameSettings read;
    read.exchange(&element, false);
    EXPECT_EQ(2, read.initialTreasury);
    EXPECT_EQ(2, read.winningCondition);
    EXPECT_TRUE(read.coop);
    EXPECT_EQ(L"Long night", read.gameName);
    // A treasury name that is not in the table gives -1, and a winning condition outside its table
    // gives "unknown".
    EXPECT_EQ(-1, GameSettings::treasuryFromString("Wealthy"));
    EXPECT_EQ("unknown", GameSettings::winningConditionToString(3));
}

// The XML form keeps all 300 characters of the name, while the stream form cuts it to 255.
TEST(GameSettings, LongNameIsCutOnTheStreamOnly)
{
    GameSettings sent;
    sent.gameName = std::wstring(300, L'a');
    TiXmlElement element("gameSettings");
    sent.exchange(&element, true);
    GameSettings fromXml;
    fromXml.exchange(&element, false);
    EXPECT_EQ(300u, fromXml.gameName.size());

    BitStream stream;
    sent.combatTurnLength = 61;
    sent.winningCondition = 1;
    sent.writeToBitStream(stream);
    GameSettings received;
    ASSERT_TRUE(received.readFromBitStream(stream));
    EXPECT_EQ(255u, received.gameName.size());
    // The other fields still arrive intact, so cutting the name does not shift what is read from
    // the stream.
    EXPECT_EQ(61, received.combatTurnLength);
    EXPECT_EQ(1, received.winningCondition);
}

// Two of the four names are left out, so strength reads as 5 and suggestibility as 3, values for
// which there is no name of their own.
TEST(AISettings, NamesPastTheTableAndRoundTrip)
{
    TiXmlDocument document;
    document.Parse("<AICreationParameters><AIPlayStyle>balanced</AIPlayStyle>"
                   "<AIBehaviour>balanced</AIBehaviour></AICreationParameters>");
    AISettings settings;
    settings.exchange(document.RootElement(), false);
    EXPECT_EQ(1, settings.playStyle);
    EXPECT_EQ(1, settings.behaviour);
    EXPECT_EQ(5, settings.strength);
    EXPECT_EQ(3, settings.suggestibility);
    TiXmlElement written("AICreationParameters");
    settings.exchange(&written, true);
    // Strength 5 is written under the fall-back name "normal", so the mark for a missing value is
    // lost once the settings are written as XML.
    EXPECT_STREQ("normal", written.FirstChildElement("AIStrength")->GetText());

    // Covers the strengths 0 to 4, with play styles running 0, 1, 2, 0, 1 beside them. These have
    // names of their own and so survive the XML form unchanged.
    for (int strength = 0; strength < 5; ++strength) {
        AISettings sent;
        sent.strength = strength;
        sent.playStyle = strength % 3;
        TiXmlElement element("AICreationParameters");
        sent.exchange(&element, true);
        AISettings read;
        read.exchange(&element, false);
        EXPECT_EQ(strength, read.strength);
        EXPECT_EQ(strength % 3, read.playStyle);
    }
    AISettings sent;
    sent.suggestibility = 2;
    BitStream stream;
    sent.write(stream);
    AISettings received;
    ASSERT_TRUE(received.read(stream));
    EXPECT_EQ(2, received.suggestibility);
}

// Settings from a peer or a savegame may hold any value: both forms carry it, and the names fall back.
TEST(AISettings, OutOfTableValuesTravelBothFormsAndNameTheirFallBacks)
{
    // One value lies far above the name tables and one below them, so both ends of the range check
    // are tried.
    for (int value : {2147483647, -5}) {
        AISettings sent;
        sent.playStyle = sent.strength = sent.behaviour = sent.suggestibility = value;
        BitStream stream;
        sent.write(stream);
        AISettings received;
        ASSERT_TRUE(received.read(stream)) << value;
        EXPECT_EQ(value, received.playStyle);
        EXPECT_EQ(value, received.suggestibility);
        EXPECT_EQ("balanced", AISettings::playStyleToString(received.playStyle));
        EXPECT_EQ("normal", AISettings::strengthToString(received.strength));
        EXPECT_EQ("balanced", AISettings::behaviourToString(received.behaviour));
        EXPECT_EQ("normal", AISettings::suggestibilityToString(received.suggestibility));

        TiXmlElement element("AICreationParameters");
        sent.exchange(&element, true);
        EXPECT_STREQ("normal", element.FirstChildElement("AIStrength")->GetText()) << value;
        AISettings read;
        read.exchange(&element, false);
        EXPECT_EQ(1, read.playStyle) << "written by name, read back as the fall-back's value";
        // "normal" reads back as 2 for strength but as 1 for suggestibility, because each setting
        // has its own table.
        EXPECT_EQ(2, read.strength);
        EXPECT_EQ(1, read.behaviour);
        EXPECT_EQ(1, read.suggestibility);
    }
}

}  // namespace
