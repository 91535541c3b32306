// The three lobby tables: every name both ways, the extra names accepted on reading, and the XML exchange.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "gamedata/FactionColour.h"
#include "gamedata/PlayerType.h"
#include "gamedata/SlotStatus.h"

namespace {

// The position is the colour id, from white at 0 to purple at 13, so the order must match the
// table under test.
const char* const COLOUR_NAMES[] = {"white", "black", "grey",  "red",         "winered", "orange", "yellow",
                                    "khaki", "green", "arthroxgreen", "olive", "turquoise", "blue", "purple"};

TEST(FactionColour, EveryNameBothWays)
{
    for (int32_t id = 0; id < FACTION_COLOUR_COUNT; ++id) {
        EXPECT_EQ(factionColourToString(id), COLOUR_NAMES[id]);
        EXPECT_EQ(parseFactionColour(COLOUR_NAMES[id]), id);
    }
}

TEST(FactionColour, OutsideTheTable)
{
    // 14 is the first id past the table. Parsing wants the exact name: a different case, a mere
    // beginning or an empty text gives -1.
    EXPECT_EQ(factionColourToString(14), "unknown");
    EXPECT_EQ(factionColourToString(-1), "unknown");
    EXPECT_EQ(parseFactionColour("White"), -1);
    EXPECT_EQ(parseFactionColour("whit"), -1);
    EXPECT_EQ(parseFactionColour(""), -1);
}

TEST(FactionColour, ValuesWithWhiteForZeroAndOutside)
{
    const Ogre::ColourValue white(1, 1, 1, 1);
    // White is both the colour of id 0 and the fallback for ids outside the table, so the value
    // alone does not tell a bad id from a real white.
    for (int32_t id : {0, -1, 14})
        EXPECT_EQ(getFactionColourValue(id), white) << id;
    EXPECT_EQ(getFactionColourValue(3), Ogre::ColourValue(0.525f, 0.047f, 0.0f, 1.0f));
    // Two ids share one value, so a colour value cannot be mapped back to a single id.
    EXPECT_EQ(getFactionColourValue(7), getFactionColourValue(9));  // khaki and arthroxgreen
    EXPECT_EQ(getFactionColourValue(13), Ogre::ColourValue(0.719f, 0.0f, 0.89f, 1.0f));
}

TEST(PlayerType, NamesBothWaysAndCpu)
{
    const char* names[] = {"player", "ai_hard", "ai_medium", "ai_easy"};
    for (int32_t type = 0; type < 4; ++type) {
        EXPECT_EQ(playerTypeToString(type), names[type]);
        EXPECT_EQ(parsePlayerType(names[type]), type);
    }
    // An extra name for reading: it gives 2, the same as "ai_medium", and playerTypeToString()
    // does not return it.
    EXPECT_EQ(parsePlayerType("cpu"), 2);
    EXPECT_EQ(parsePlayerType("Player"), -1);
    EXPECT_EQ(playerTypeToString(4), "unknown");
}

TEST(SlotStatus, NamesBothWaysAndClose)
{
    const char* names[] = {"closed", "open", "occupied"};
    for (int32_t status = 0; status < 3; ++status) {
        EXPECT_EQ(slotStatusToString(status), names[status]);
        EXPECT_EQ(parseSlotStatus(names[status]), status);
    }
    // Accepted besides "closed" and read as the same status.
    EXPECT_EQ(parseSlotStatus("close"), 0);
    EXPECT_EQ(parseSlotStatus("Closed"), -1);
    EXPECT_EQ(slotStatusToString(-1), "unknown");
}

// Writes the value, then reads it back from the element, as a faction definition does.
template <class Exchange>
int32_t roundTrip(Exchange exchange, int32_t value, std::string* written = nullptr)
{
    // A fresh element for each call, so the first child below is the one just written.
    TiXmlElement element("definition");
    exchange(&element, value, true);
    if (written) {
        const TiXmlElement* child = element.FirstChildElement();
        *written = child && child->GetText() ? child->GetText() : "";
    }
    // 99 is outside the three tables and is not the -1 for failure either, so an exchange that
    // leaves the value alone would show up in the result.
    int32_t read = 99;
    exchange(&element, read, false);
    return read;
}

TEST(LobbyExchange, RoundTripsAndElementNames)
{
    std::string text;
    EXPECT_EQ(roundTrip(exchangeSlotStatus, 0, &text), 0);
    EXPECT_EQ(text, "closed");
    EXPECT_EQ(roundTrip(exchangeFactionColour, 12, &text), 12);
    EXPECT_EQ(text, "blue");
    EXPECT_EQ(roundTrip(exchangePlayerType, 3, &text), 3);
    EXPECT_EQ(text, "ai_easy");
    // A value outside the table is written "unknown" and reads back -1.
    EXPECT_EQ(roundTrip(exchangeFactionColour, 20, &text), -1);
    EXPECT_EQ(text, "unknown");

    TiXmlElement element("definition");
    int32_t colour = 5;
    exchangeFactionColour(&element, colour, true);
    // The element is spelled "factionColor", unlike the function name, and files depend on that
    // spelling.
    EXPECT_NE(element.FirstChildElement("factionColor"), nullptr);
}

TEST(LobbyExchange, MissingElementsAndCpuInAFile)
{
    TiXmlDocument document;
    document.Parse("<definition><playerType>cpu</playerType></definition>");
    TiXmlElement* element = document.RootElement();
    // The start values are valid ones, so -1 afterwards shows that a missing element overwrites
    // the variable and does not keep what was there. A caller that wants a default has to set it
    // after reading.
    int32_t colour = 4, type = 0, status = 1;
    exchangeFactionColour(element, colour, false);
    exchangeSlotStatus(element, status, false);
    exchangePlayerType(element, type, false);
    EXPECT_EQ(colour, -1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(type, 2);
    // Written back under its own name.
    TiXmlElement out("definition");
    // The extra name is not preserved: "cpu" was read as 2, and 2 is written as "ai_medium".
    exchangePlayerType(&out, type, true);
    EXPECT_STREQ(out.FirstChildElement("playerType")->GetText(), "ai_medium");
}

}  // namespace
