#pragma once
// The fourteen team colours of a faction slot (ids 0..13) with their names, their colour values and their
// XML exchange ("factionColor"). Used by faction definitions, the lobby and the colour chooser. Stateless.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

class TiXmlNode;

const int32_t FACTION_COLOUR_COUNT = 14;

// "unknown" for an id outside the table.
std::string factionColourToString(int32_t colour);
// Exact, case-sensitive match; -1 for any other text.
int32_t parseFactionColour(const std::string& name);
// The colour of ids 1..13; white (1, 1, 1, 1) for 0 and for any other id.
const Ogre::ColourValue& getFactionColourValue(int32_t colour);
// The child element "factionColor": written by name; read back through parseFactionColour (a missing
// element reads -1).
void exchangeFactionColour(TiXmlNode* element, int32_t& colour, bool write);
