#pragma once
// The one resource-group loader: the engine's resource groups of the GUI looks and the declaration of
// the GUI texture bank into them. Created by the loading steps (createInstance), destroyed by the
// application's shutdown. Until the texture bank's declaration lands the groups load as resources.cfg
// declares them and the declaration does nothing.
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
};

// Declares the textures of "Gui/TextureBank" into the per-race GUI and shared texture groups.
void declareGuiTextureBank();
