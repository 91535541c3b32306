#pragma once
// Everything decided before a match starts: multiplayer, the galaxy to generate, the computer-opponent
// settings, the match rules and one faction definition per player slot. The lobby edits them, the server
// sends them to every client and the game data keeps them for the match.
#include <map>
#include <memory>
#include <string>

#include <OgreVector.h>

#include "gamedata/AISettings.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GameSettings.h"

class BitStream;
class GameData;
class TiXmlElement;

// The children "x", "y" and "z" of a globals section as numbers, each 0 when missing.
Ogre::Vector3 readGlobalVector3(const std::string& group, const std::string& section);

class GameCreationParameters {
public:
    // Definitions are shared: a lobby screen may hold one after the table has been cleared or replaced.
    using DefinitionPtr = std::shared_ptr<FactionDefinition>;
    using DefinitionTable = std::map<int, DefinitionPtr>;

    static const int MAX_DEFINITIONS = 16;

    // Eight default slots (two in editor mode); the first network/lobby/initialOpenFactions (1..8) open.
    GameCreationParameters();

    // Stored under id, replacing an earlier definition of that id.
    DefinitionPtr addFactionDefinition(int id, int teamID, const std::wstring& name, int race, int primary,
                                       int secondary, int cameraStarsystemID, const Ogre::Vector3& position,
                                       const Ogre::Vector3& pivot);
    void clearFactionDefinitions();
    const DefinitionTable& getFactionDefinitions() const { return factionDefinitions; }
    // Null when no definition has that id.
    DefinitionPtr getFactionDefinition(int id) const;
    // One open slot per faction of the match, in its table order, from the faction's own definition fields
    // and player type (a race other than 0, 1 or 2 becomes 0); the definitions held before are dropped.
    void rebuildFactionDefinitions(const GameData& gameData);
    // Brings a loaded match's own parameters in line with it: its factions become the lobby's slots.
    void applyToGameData(GameData& gameData);

    // "multiplayer", "galaxyCreationParameters", "AICreationParameters", "gameSettings"; a missing child
    // reads every field of its part as missing. The definitions are not part of this form.
    void exchange(TiXmlElement* element, bool write);
    // The four parts, each definition after a 1 bit, then a 0 bit.
    void writeToBitStream(BitStream& stream) const;
    // The definitions are replaced only when the whole list reads (at most MAX_DEFINITIONS, ids 0..15; a
    // repeated id replaces the earlier one). False on the first failed field.
    bool readFromBitStream(BitStream& stream);

    bool multiplayer = false;
    GalaxyCreationParameters galaxyCreationParameters;
    AISettings aiCreationParameters;
    GameSettings gameSettings;

private:
    void addDefaultDefinitions();
    bool readDefinitions(BitStream& stream);

    DefinitionTable factionDefinitions;
};
