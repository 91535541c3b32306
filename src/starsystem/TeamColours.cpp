/*
 * Answers which colours and skin a faction shows and puts them on Ogre objects. forFaction starts
 * from the defaults and overwrites them when a definition is found, so a caller always gets a
 * complete Choice. skinMaterial turns the skin number into a material, and setParameters writes
 * the two colours to the sub-entities. The only lasting result of skin handling is the cloned
 * material, found again by its name.
 */
#include "starsystem/TeamColours.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gui/ScreenManager.h"
#include "network/ServerBase.h"
#include "screens/ScreenHost.h"

// The position is the skin number stored in faction definitions, so reordering the names would
// change the skin of existing factions.
const char* const TeamColours::SKIN_IDENTIFIERS[SKIN_COUNT] = {"stripes", "chevron", "plates", "weathered"};
const char* const TeamColours::SKIN_TEXTURE_UNIT = "UnitsColorAlpha";
const char* const TeamColours::COLOUR_CHOOSER_SCREEN = "ColorChooser";

namespace {

Ogre::Vector4 asParameter(const Ogre::ColourValue& colour) { return Ogre::Vector4(colour.r, colour.g, colour.b, colour.a); }

bool colourChooserActive()
{
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens && screens->getScreen(TeamColours::COLOUR_CHOOSER_SCREEN) &&
           screens->isScreenActive(TeamColours::COLOUR_CHOOSER_SCREEN);
}

// Null as soon as one link is missing: no host, no server interface, no creation parameters or no
// definition. The caller copies what it needs at once and does not keep the pointer.
const FactionDefinition* lobbyDefinition(int32_t factionId)
{
    ScreenHost* host = ScreenHost::get();
    ServerBase* server = host ? host->getServerInterface() : nullptr;
    GameCreationParameters* parameters = server ? server->getGameCreationParameters() : nullptr;
    return parameters ? parameters->getFactionDefinition(factionId).get() : nullptr;
}

} // namespace

TeamColours::Choice TeamColours::defaults()
{
    const Globals* globals = Globals::getSingleton();
    Choice choice;
    choice.primary = globals->getColourValue("teamColors", "defaultPrimary");
    choice.secondary = globals->getColourValue("teamColors", "defaultSecondary");
    return choice;
}

TeamColours::Choice TeamColours::forFaction(int32_t factionId, const GameData* gameData, bool lobbyAllowed)
{
    Choice choice = defaults();
    const FactionDefinition* definition = nullptr;
    // While the chooser is active and allowed, the lobby is the only source. A faction missing
    // there gets the defaults, even if the game data knows it.
    if (lobbyAllowed && colourChooserActive())
        definition = lobbyDefinition(factionId);
    else if (gameData)
        definition = gameData->getFaction(factionId);
    if (!definition)
        return choice;
    choice.primary = definition->getPrimaryTeamColor();
    choice.secondary = definition->getSecondaryTeamColor();
    choice.skin = definition->teamColorPatternId;
    // -1 is a valid choice meaning no skin, so it passes without a log line; 4 or -2 is logged and
    // becomes -1. The colours are kept in either case.
    if (choice.skin < -1 || choice.skin >= SKIN_COUNT) {
        // Lobby data, savegames and peers may carry any number: only the four skins exist.
        writeLog("TeamColours: skin " + std::to_string(choice.skin) + " of faction " + std::to_string(factionId) +
                     " does not exist, the base material is shown",
                 "log.txt");
        choice.skin = -1;
    }
    return choice;
}

Ogre::MaterialPtr TeamColours::skinMaterial(const std::string& baseMaterial, int skin)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr base = materials.getByName(baseMaterial, Ogre::RGN_AUTODETECT);
    if (skin < 0 || skin >= SKIN_COUNT || !base)
        return base;
    const std::string skinId = SKIN_IDENTIFIERS[skin];
    const std::string name = baseMaterial + "/" + skinId;
    // The material manager serves as the cache: skin 1 of "hull" is looked up as "hull/chevron".
    // Material names must be unique in Ogre, so cloning without this lookup would fail on the
    // second request.
    if (Ogre::MaterialPtr existing = materials.getByName(name, Ogre::RGN_AUTODETECT))
        return existing;
    Ogre::MaterialPtr clone = base->clone(name);
    Ogre::Technique* technique = clone->getNumTechniques() > 0 ? clone->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() > 0 ? technique->getPass(0) : nullptr;
    // Only the first pass of the first technique is changed. A texture "mask.dds" becomes
    // "chevron/mask.dds"; if the unit is absent, the clone looks like the base but is still kept
    // under the skin's name.
    if (Ogre::TextureUnitState* unit = pass ? pass->getTextureUnitState(SKIN_TEXTURE_UNIT) : nullptr)
        unit->setTextureName(skinId + "/" + unit->getTextureName(), Ogre::TEX_TYPE_2D);
    return clone;
}

void TeamColours::setParameters(Ogre::Entity* entity, const Choice& choice)
{
    if (!entity)
        return;
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i) {
        // Materials read these values through Ogre's custom auto parameters by index, so 1 and 2
        // have to match the numbers used there.
        entity->getSubEntity(i)->setCustomParameter(1, asParameter(choice.primary));
        entity->getSubEntity(i)->setCustomParameter(2, asParameter(choice.secondary));
    }
}
