/*
 * Registers the images of the GUI texture banks with OGRE resource groups, and loads or unloads
 * such groups by name. The first part of a bank's id selects its group; each image is then checked
 * and either declared or created there. The single loader object remembers which images were
 * registered, so repeated runs skip them. Exceptions from the engine end in the log.
 */
#include "gui/ResourceGroupLoader.h"

#include <exception>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gui/GuiResourceGroups.h"
#include "gui/GuiTextureInfo.h"
#include "gui/GuiValueReaders.h"
#include "gui/TextureBank.h"

namespace {

// Returns a reference to the pointer itself, so creating and destroying the loader can both assign
// it.
ResourceGroupLoader*& loaderSlot()
{
    static ResourceGroupLoader* loader = nullptr;
    return loader;
}

void declareImage(ResourceGroupLoader& loader, GuiResourceGroups& engine, const std::string& group,
                  const GuiTextureInfo& texture)
{
    const std::string& image = texture.image;
    // Comes first, so a refused name never reaches the engine's lookups.
    if (!isSafeGuiFileName(image)) {
        logGui("declareGuiTextureBank - refused image '" + image + "' of '" + texture.id +
               "': not a relative path inside " + group);
        return;
    }
    // Covers an image named by several entries of the same group as well as one the engine already
    // holds.
    if (loader.hasDeclared(group, image) || engine.holdsTexture(group, image)) {
        // Only the target group is asked: with OGRE's strict groups one image may live in several.
        logGui("___skipped declaration (" + group + ") found in (" + group + "): " + image + "   id: " + texture.id);
        return;
    }
    if (!engine.fileExists(group, image)) {
        logGui("declareGuiTextureBank - image '" + image + "' of '" + texture.id + "' is not in the locations of " +
               group + ": not declared");
        return;
    }
    // A declaration on an initialised group would never become a resource: create it there instead.
    if (engine.isInitialised(group))
        engine.createTexture(image, group);
    else
        engine.declareTexture(image, group);
    // Reached only when the engine call did not throw, so a failed image can be tried again on a
    // later run.
    loader.noteDeclared(group, image);
    logGui("declared (" + group + "): " + image + "    id: " + texture.id);
}

// One try block spans the whole bank: an exception gives up its remaining images, while the caller
// goes on to the next bank. Entries without a texture are passed over.
void declareBank(ResourceGroupLoader& loader, GuiResourceGroups& engine, const TextureBank& bank)
{
    const std::string group = guiTextureGroupOf(bank.id);
    try {
        for (const auto& entry : bank.textures)
            if (entry.second)
                declareImage(loader, engine, group, *entry.second);
    } catch (const std::exception& error) {
        logGui("declareGuiTextureBank - bank '" + bank.id + "' skipped, resource group " + group + ": " +
               error.what());
    }
}

} // namespace

// Builds the loader on first use; getInstance never builds it and returns null until then.
ResourceGroupLoader* ResourceGroupLoader::createInstance()
{
    if (!loaderSlot())
        loaderSlot() = new ResourceGroupLoader();
    return loaderSlot();
}

ResourceGroupLoader* ResourceGroupLoader::getInstance()
{
    return loaderSlot();
}

// Also forgets all noted images. Pointers obtained earlier become invalid; a second call does
// nothing, and createInstance can start afresh.
void ResourceGroupLoader::destroyInstance()
{
    delete loaderSlot();
    loaderSlot() = nullptr;
}

bool ResourceGroupLoader::hasDeclared(const std::string& group, const std::string& image) const
{
    // Looking up with find keeps a mere question from adding an empty group.
    const auto found = declared.find(group);
    return found != declared.end() && found->second.count(image) > 0;
}

void ResourceGroupLoader::noteDeclared(const std::string& group, const std::string& image)
{
    declared[group].insert(image);
}

std::string guiTextureGroupOf(const std::string& bankId)
{
    static const char* const kGroups[][2] = {
        {"Humans", "TEXTURES_GUI_HUMANS"},   {"SharedHumans", "TEXTURES_SHARED_HUMANS"},
        {"Xor", "TEXTURES_GUI_XOR"},         {"SharedXor", "TEXTURES_SHARED_XOR"},
        {"Arthrox", "TEXTURES_GUI_ARTHROX"}, {"SharedArthrox", "TEXTURES_SHARED_ARTHROX"},
    };
    // "Humans/Buttons" gives "Humans" and so TEXTURES_GUI_HUMANS. Without a slash the whole id is
    // compared. The match is exact and case-sensitive; anything else falls to the general group.
    const std::string segment = bankId.substr(0, bankId.find('/'));
    for (const auto& pair : kGroups)
        if (segment == pair[0])
            return pair[1];
    return "TEXTURES_GUI_GENERAL";
}

void declareGuiTextureBank()
{
    ResourceTable<TextureBank>* banks = ResourceMananger::getSingleton()->getTable<TextureBank>("Gui/TextureBank");
    if (!banks)
        return;
    ResourceGroupLoader& loader = *ResourceGroupLoader::createInstance();
    GuiResourceGroups& engine = GuiResourceGroups::current();
    // The table itself holds the position for first and next, so nothing called in this loop may
    // walk the same table.
    for (TextureBank* bank = banks->first(); bank; bank = banks->next())
        declareBank(loader, engine, *bank);
}

// A failure is only logged, so callers carry on and cannot tell that the group is not loaded.
void loadResourceGroup(const std::string& group)
{
    try {
        GuiResourceGroups::current().loadGroup(group);
    } catch (const std::exception& error) {
        logGui("ResourceGroupLoader - could not load resource group " + group + ": " + error.what());
    }
}

// Handles failure like loadResourceGroup, so one group that cannot be unloaded does not stop a
// caller working through several.
void unloadResourceGroup(const std::string& group)
{
    try {
        GuiResourceGroups::current().unloadGroup(group);
    } catch (const std::exception& error) {
        logGui("ResourceGroupLoader - could not unload resource group " + group + ": " + error.what());
    }
}

void loadSharedTexturesHumans() { loadResourceGroup("TEXTURES_SHARED_HUMANS"); }
void loadSharedTexturesXor() { loadResourceGroup("TEXTURES_SHARED_XOR"); }
void loadSharedTexturesArthrox() { loadResourceGroup("TEXTURES_SHARED_ARTHROX"); }
void unloadSharedTexturesHumans() { unloadResourceGroup("TEXTURES_SHARED_HUMANS"); }
void unloadSharedTexturesXor() { unloadResourceGroup("TEXTURES_SHARED_XOR"); }
void unloadSharedTexturesArthrox() { unloadResourceGroup("TEXTURES_SHARED_ARTHROX"); }
// No bank id maps to this group in guiTextureGroupOf, so declareGuiTextureBank puts no images into
// it.
void unloadMainMenuTextures() { unloadResourceGroup("TEXTURES_GUI_MAINMENU"); }
