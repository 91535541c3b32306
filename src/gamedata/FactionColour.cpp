/*
 * Keeps the team colours in one fixed table and answers every query from it: id to name, name to
 * id, id to colour value. An id is simply a row's position, so reordering the rows changes the
 * meaning of ids already stored or sent as numbers. The XML form uses the name instead.
 */
#include "gamedata/FactionColour.h"

#include <iterator>

#include "core/XmlExchange.h"

namespace {

struct ColourEntry {
    const char* name;
    Ogre::ColourValue value;
};

// Does no range check, so callers test with inTable first or loop below FACTION_COLOUR_COUNT.
const ColourEntry& entry(int32_t colour)
{
    // "khaki" and "arthroxgreen" share one value.
    static const ColourEntry table[] = {
        {"white", Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f)},
        {"black", Ogre::ColourValue(0.137f, 0.137f, 0.137f, 1.0f)},
        {"grey", Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f)},
        {"red", Ogre::ColourValue(0.525f, 0.047f, 0.0f, 1.0f)},
        {"winered", Ogre::ColourValue(0.4f, 0.0f, 0.1f, 1.0f)},
        {"orange", Ogre::ColourValue(0.768f, 0.266f, 0.0f, 1.0f)},
        {"yellow", Ogre::ColourValue(0.949f, 0.698f, 0.0f, 1.0f)},
        {"khaki", Ogre::ColourValue(0.364f, 0.682f, 0.0f, 1.0f)},
        {"green", Ogre::ColourValue(0.168f, 0.282f, 0.058f, 1.0f)},
        {"arthroxgreen", Ogre::ColourValue(0.364f, 0.682f, 0.0f, 1.0f)},
        {"olive", Ogre::ColourValue(0.258f, 0.25f, 0.184f, 1.0f)},
        {"turquoise", Ogre::ColourValue(0.0f, 0.647f, 0.552f, 1.0f)},
        {"blue", Ogre::ColourValue(0.098f, 0.239f, 0.474f, 1.0f)},
        {"purple", Ogre::ColourValue(0.719f, 0.0f, 0.89f, 1.0f)}};
    // Ties the row count to the constant that inTable relies on; the order of the rows is not
    // checked.
    static_assert(std::size(table) == FACTION_COLOUR_COUNT, "one entry per colour");
    return table[colour];
}

bool inTable(int32_t colour)
{
    return colour >= 0 && colour < FACTION_COLOUR_COUNT;
}

}  // namespace

std::string factionColourToString(int32_t colour)
{
    return inTable(colour) ? entry(colour).name : "unknown";
}

int32_t parseFactionColour(const std::string& name)
{
    for (int32_t colour = 0; colour < FACTION_COLOUR_COUNT; ++colour) {
        if (name == entry(colour).name)
            return colour;
    }
    return -1;
}

const Ogre::ColourValue& getFactionColourValue(int32_t colour)
{
    return entry(inTable(colour) ? colour : 0).value;
}

void exchangeFactionColour(TiXmlNode* element, int32_t& colour, bool write)
{
    std::string text = write ? factionColourToString(colour) : "unknown";
    // An id outside the table, such as -1, is written as "unknown", which no row carries, so it
    // reads back as -1.
    xmlExchangeString(element, "factionColor", text, write, "");
    if (!write)
        colour = parseFactionColour(text);
}
