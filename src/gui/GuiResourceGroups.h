#pragma once
// The engine calls the GUI's texture banks make on resource groups, behind one small interface: OGRE's
// resource-group manager in the game, a fake in tests. A call on a group the engine does not know may throw
// (std::exception); the callers catch it. The installed instance is borrowed; without one the OGRE one serves.
#include <string>

class GuiResourceGroups {
public:
    virtual ~GuiResourceGroups() = default;

    virtual bool isInitialised(const std::string& group) = 0;
    // True when the file lies in one of the group's own locations.
    virtual bool fileExists(const std::string& group, const std::string& image) = 0;
    // True when the group already has a texture resource of that name.
    virtual bool holdsTexture(const std::string& group, const std::string& image) = 0;
    // On an initialised group: the texture resource made at once, as initialising the group would.
    virtual void createTexture(const std::string& image, const std::string& group) = 0;
    // On a group not yet initialised: a declaration that becomes a resource when it is.
    virtual void declareTexture(const std::string& image, const std::string& group) = 0;
    virtual void loadGroup(const std::string& group) = 0;
    virtual void unloadGroup(const std::string& group) = 0;

    // The instance in use: the installed one, else the process's OGRE one.
    static GuiResourceGroups& current();
    // Installs a borrowed instance (null restores OGRE); returns the one installed before (null for OGRE).
    static GuiResourceGroups* install(GuiResourceGroups* groups);
};
