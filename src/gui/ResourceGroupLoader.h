#pragma once
// The one resource-group loader: the declaration of the GUI texture banks into the engine's resource groups
// and the named load and unload operations of those groups. Created by the loading steps (createInstance),
// destroyed by the application's shutdown; it remembers which images it declared into which group, so a
// second declaration run (another race's GUI files) declares only the new ones.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/SingletonBase.h"

class ResourceGroupLoader : public SingletonBase {
public:
    // Creates the loader unless it exists; returns it.
    static ResourceGroupLoader* createInstance();
    static ResourceGroupLoader* getInstance();
    // Deletes the loader and clears the slot; the next createInstance makes a new one.
    static void destroyInstance();

    ResourceGroupLoader() = default;
    ~ResourceGroupLoader() override = default;
    ResourceGroupLoader(const ResourceGroupLoader&) = delete;
    ResourceGroupLoader& operator=(const ResourceGroupLoader&) = delete;

    // Declared here into the group (still a declaration while the group is not initialised).
    bool hasDeclared(const std::string& group, const std::string& image) const;
    void noteDeclared(const std::string& group, const std::string& image);

private:
    std::unordered_map<std::string, std::unordered_set<std::string>> declared;
};

// The resource group of a texture bank, chosen by the text before the first "/" of its id.
std::string guiTextureGroupOf(const std::string& bankId);

// Declares the images of every bank of "Gui/TextureBank" into its group; writes one "logGui.txt" line each.
void declareGuiTextureBank();

// The engine loads (main resources and world geometry) or unloads (reloadable resources) the group; a group
// the engine does not know is logged and skipped.
void loadResourceGroup(const std::string& group);
void unloadResourceGroup(const std::string& group);

void loadSharedTexturesHumans();
void loadSharedTexturesXor();
void loadSharedTexturesArthrox();
void unloadSharedTexturesHumans();
void unloadSharedTexturesXor();
void unloadSharedTexturesArthrox();
void unloadMainMenuTextures();
