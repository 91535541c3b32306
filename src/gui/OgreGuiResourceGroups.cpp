/*
 * Passes the GUI's resource-group questions and requests on to OGRE's singleton managers, which
 * are fetched anew on each call. Queries, creation and declaration first run requireGroup, so an
 * unknown group name ends in an exception; loading and unloading hand the name straight to OGRE.
 */
#include "gui/OgreGuiResourceGroups.h"

#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include <stdexcept>

namespace {

Ogre::ResourceGroupManager& groupManager()
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups)
        throw std::runtime_error("no resource-group manager");
    return *groups;
}

Ogre::TextureManager& textureManager()
{
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    if (!textures)
        throw std::runtime_error("no texture manager");
    return *textures;
}

// OGRE answers "not initialised" for an unknown group; a missing group must read as an error here.
void requireGroup(const std::string& group)
{
    if (!groupManager().resourceGroupExists(group))
        throw std::runtime_error("Cannot locate a resource group called '" + group + "'");
}

} // namespace

bool OgreGuiResourceGroups::isInitialised(const std::string& group)
{
    requireGroup(group);
    return groupManager().isResourceGroupInitialised(group);
}

bool OgreGuiResourceGroups::fileExists(const std::string& group, const std::string& image)
{
    requireGroup(group);
    return groupManager().resourceExists(group, image);
}

bool OgreGuiResourceGroups::holdsTexture(const std::string& group, const std::string& image)
{
    requireGroup(group);
    // getByName returns a null pointer when the group has no such texture, so a file that exists
    // but was not created as a texture answers false.
    return static_cast<bool>(textureManager().getByName(image, group));
}

void OgreGuiResourceGroups::createTexture(const std::string& image, const std::string& group)
{
    requireGroup(group);
    // Only registers the texture under its name; no pixels are read until it is loaded.
    textureManager().create(image, group);
}

void OgreGuiResourceGroups::declareTexture(const std::string& image, const std::string& group)
{
    requireGroup(group);
    groupManager().declareResource(image, "Texture", group);
}

void OgreGuiResourceGroups::loadGroup(const std::string& group)
{
    groupManager().loadResourceGroup(group, true, true);
}

void OgreGuiResourceGroups::unloadGroup(const std::string& group)
{
    // The true limits unloading to reloadable resources, so manually made ones without a loader
    // stay.
    groupManager().unloadResourceGroup(group, true);
}
