// The GUI look of the player's race: the look loaded by the loading steps is switched to the profile's
// race, with its texture group and GUI file, and the text models applied again.
#include "app/VardaneApp.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/RaceTypes.h"
#include "gui/GuiManager.h"
#include "gui/ResourceGroupLoader.h"

namespace {

const int kSelectSoundBank = 9;
const char* const kRule = "#############################################";

struct GuiLook {
    const char* textureGroup;
    const char* file;
    const char* raceName;
};
// The position is the race number used by lookOf: race 1 gives the entry with TEXTURES_GUI_XOR.
// Reordering the rows would give races the wrong look.
const GuiLook kLooks[] = {
    {"TEXTURES_GUI_HUMANS", "gui\\Gui_Humans.xml", "human"},
    {"TEXTURES_GUI_XOR", "gui\\Gui_Xor.xml", "xor"},
    {"TEXTURES_GUI_ARTHROX", "gui\\Gui_Arthrox.xml", "arthrox"},
};

// A race outside 0 to 2 has no look: for 3 the result is null, and changeGuiRace then skips the
// unloading or loading step for it.
const GuiLook* lookOf(int race)
{
    return race >= 0 && race <= 2 ? &kLooks[race] : nullptr;
}

} // namespace

// Compares the race held by the GUI manager with the profile's, race 0 without a profile, and
// swaps the look only if they differ.
void VardaneApp::changeGuiRace()
{
    const int current = raceTypeFromString(guiManager ? guiManager->getGuiRace() : std::string());
    const int wanted = playerProfile ? playerProfile->race : 0;
    // Sent before the comparison, so the sound bank is selected even when the look already fits.
    SoundMessage bank(raceTypeToString(wanted));
    soundDispatcher.broadcast(bank, kSelectSoundBank);
    if (wanted == current)
        return;

    logGui(kRule);
    logGui("##    change gui from " + raceTypeToString(current) + " to " + raceTypeToString(wanted));
    logGui(kRule);
    // The old race's textures are unloaded before the new group is loaded, so the two are not held
    // together.
    if (const GuiLook* old = lookOf(current)) {
        logGui(std::string("VardaneApp - unload Ogre Resource Group ") + old->textureGroup);
        ResourceGroupLoader::createInstance();
        unloadResourceGroup(old->textureGroup);
        logGui(std::string("VardaneApp - unload ") + old->textureGroup + " done.");
    }
    if (const GuiLook* look = lookOf(wanted)) {
        const std::string line = std::string("VardaneApp - loading Gui File: '") + look->file + "'";
        logGui(line);
        loadGuiLookFile(look->file);
        logGui(line + " done.");
        ResourceGroupLoader::createInstance();
        declareGuiTextureBank();
        loadResourceGroup(look->textureGroup);
        // The next call reads this name back as the current race and returns early if the profile
        // has not changed.
        if (guiManager)
            guiManager->setGuiRace(look->raceName);
    }
    // Comes after the new GUI file is loaded, so the texts are applied to the elements now in
    // place.
    reapplyTextModels();
}

bool VardaneApp::loadGuiLookFile(const std::string& file)
{
    return guiManager && guiManager->loadGuiFile(file);
}

void VardaneApp::reapplyTextModels()
{
    if (guiManager)
        guiManager->reapplyAllTextModels();
}

// Does nothing when Ogre's resource manager does not exist; an Ogre exception is logged and the
// caller carries on.
void VardaneApp::loadResourceGroup(const std::string& group)
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups)
        return;
    try {
        groups->loadResourceGroup(group, true, true);
    } catch (const Ogre::Exception& error) {
        // A group missing from resources.cfg must not end a running match.
        logGui("VardaneApp - could not load resource group " + group + ": " + error.getDescription());
    }
}
