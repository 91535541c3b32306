#include "gui/ResourceGroupLoader.h"

namespace {

ResourceGroupLoader*& loaderSlot()
{
    static ResourceGroupLoader* loader = nullptr;
    return loader;
}

} // namespace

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

void ResourceGroupLoader::destroyInstance()
{
    delete loaderSlot();
    loaderSlot() = nullptr;
}

void declareGuiTextureBank()
{
    // The texture bank's declaration comes with the GUI texture work; the groups of resources.cfg serve.
}
