/*
 * Builds the table of faction definitions, keyed by id, and carries it with the other match
 * settings through XML and the network stream. The constructor fills the table with default slots;
 * afterwards it can be rebuilt from the factions of a match or replaced by a list read from a
 * stream. The stream carries no field names of its own here, so writer and reader must handle the
 * same parts in the same order. The XML form covers the settings alone.
 */
#include "gamedata/GameCreationParameters.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/XmlExchange.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "transport/BitStream.h"

namespace {

const int MAX_OPEN_FACTIONS = 8;

int initialOpenFactions()
{
    const float value = getGameParameterFloat("network", "lobby", "initialOpenFactions");
    // The clamp happens while the value is still a float, because converting a float outside the
    // int range is undefined; NaN and infinity count as 0. The second clamp gives 1..8: 3.7
    // becomes 3, -5 becomes -1 and then 1, 250 becomes 100 and then 8.
    const int count = std::isfinite(value) ? static_cast<int>(std::max(-1.0f, std::min(value, 100.0f))) : 0;
    return std::max(1, std::min(count, MAX_OPEN_FACTIONS));
}

}  // namespace

Ogre::Vector3 readGlobalVector3(const std::string& group, const std::string& section)
{
    return Ogre::Vector3(getGameParameterFloat(group, section, "x"), getGameParameterFloat(group, section, "y"),
                         getGameParameterFloat(group, section, "z"));
}

GameCreationParameters::GameCreationParameters()
{
    addDefaultDefinitions();
}

void GameCreationParameters::addDefaultDefinitions()
{
    const int count = StartupOptions::getSingleton()->editor ? 2 : 8;
    // May exceed count in the editor; the loop ends at count, so both slots are then open.
    const int open = initialOpenFactions();
    for (int n = 0; n < count; ++n) {
        const Ogre::Vector3 pivot = readGlobalVector3("initGameCreationParameter", "defaultSystemCameraPivot");
        const Ogre::Vector3 position = readGlobalVector3("initGameCreationParameter", "defaultSystemCameraPosition");
        // Slot 4, for example, gets id 4, team 5, name Player4, race 1, primary 4 and secondary 9.
        // Every default slot has its own team, so no two of them start out allied.
        DefinitionPtr definition = addFactionDefinition(n, n + 1, L"Player" + std::to_wstring(n), n % 3, n, 13 - n,
                                                        -1, position, pivot);
        if (n < open) {
            // Replaces the n % 3 race passed above; slots that are not open are left with theirs.
            definition->setRace(0);
            definition->slotStatus = 1;
            definition->playerType = 3;
        } else {
            definition->slotStatus = 0;
        }
    }
}

GameCreationParameters::DefinitionPtr GameCreationParameters::addFactionDefinition(
    int id, int teamID, const std::wstring& name, int race, int primary, int secondary, int cameraStarsystemID,
    const Ogre::Vector3& position, const Ogre::Vector3& pivot)
{
    DefinitionPtr definition = std::make_shared<FactionDefinition>(id, teamID, name, race, primary, secondary,
                                                                   cameraStarsystemID, position, pivot);
    // Table and caller share one object, so fields set through the returned pointer, as the
    // default and rebuild loops do, change the stored definition.
    factionDefinitions[id] = definition;
    return definition;
}

void GameCreationParameters::clearFactionDefinitions()
{
    factionDefinitions.clear();
}

GameCreationParameters::DefinitionPtr GameCreationParameters::getFactionDefinition(int id) const
{
    const auto found = factionDefinitions.find(id);
    return found == factionDefinitions.end() ? DefinitionPtr() : found->second;
}

void GameCreationParameters::exchange(TiXmlElement* element, bool write)
{
    xmlExchangeBool(element, "multiplayer", multiplayer, write, false);
    galaxyCreationParameters.exchange(xmlExchangeChild(element, "galaxyCreationParameters", write), write);
    aiCreationParameters.exchange(xmlExchangeChild(element, "AICreationParameters", write), write);
    gameSettings.exchange(xmlExchangeChild(element, "gameSettings", write), write);
}

void GameCreationParameters::writeToBitStream(BitStream& stream) const
{
    stream.writeBit(multiplayer);
    galaxyCreationParameters.writeToBitStream(stream);
    aiCreationParameters.write(stream);
    gameSettings.writeToBitStream(stream);
    for (const auto& entry : factionDefinitions) {
        stream.writeBit(true);
        entry.second->writeToBitStream(stream);
    }
    stream.writeBit(false);
}

bool GameCreationParameters::readFromBitStream(BitStream& stream)
{
    // The chain stops at the first failed part, and nothing read before it is rolled back here.
    // Only the definition table is all or nothing.
    if (!stream.readBit(multiplayer) || !galaxyCreationParameters.readFromBitStream(stream) ||
        !aiCreationParameters.read(stream) || !gameSettings.readFromBitStream(stream))
        return false;
    return readDefinitions(stream);
}

bool GameCreationParameters::readDefinitions(BitStream& stream)
{
    // Records collect in a local table, so a list that breaks off halfway leaves the member
    // untouched.
    DefinitionTable read;
    for (int items = 0;; ++items) {
        bool more = false;
        if (!stream.readBit(more))
            break;
        if (!more) {
            factionDefinitions = std::move(read);
            return true;
        }
        DefinitionPtr definition = std::make_shared<FactionDefinition>();
        // The count is tested before the record is read, which bounds the loop whatever the stream
        // holds: after 16 records a further 1 bit ends in refusal. Repeated ids count towards the
        // 16 as well.
        if (items >= MAX_DEFINITIONS || !definition->readFromBitStream(stream) || definition->id < 0 ||
            definition->id >= MAX_DEFINITIONS)
            break;
        read[definition->id] = definition;
    }
    logNetworkRefusal("GameCreationParameters: faction definitions refused, the earlier ones are kept");
    return false;
}

// ---- definitions from a match ------------------------------------------------------------------------

void GameCreationParameters::rebuildFactionDefinitions(const GameData& gameData)
{
    clearFactionDefinitions();
    for (const auto& entry : gameData.getFactions()) {
        const Faction& faction = *entry.second;
        DefinitionPtr definition =
            addFactionDefinition(faction.id, faction.teamID, faction.name, faction.race, faction.primary,
                                 faction.secondary, faction.cameraStarsystemID, faction.position, faction.pivot);
        // These fields are not among the arguments of addFactionDefinition, so they are set on the
        // shared object afterwards.
        definition->playerType = faction.playerType;
        definition->setRace(faction.race >= 0 && faction.race <= 2 ? faction.race : 0);
        definition->slotStatus = 1;
    }
}

// gameData is only read; what changes is the table of this object.
void GameCreationParameters::applyToGameData(GameData& gameData) { rebuildFactionDefinitions(gameData); }
