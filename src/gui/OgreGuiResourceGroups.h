#pragma once
// The GUI's resource-group calls on OGRE's resource-group and texture managers. Debian's OGRE keeps groups
// apart (strict resource manager): a texture is looked up in its own group only. Without a running engine
// (no resource-group manager) every call throws, so callers log it instead of crashing.
#include "gui/GuiResourceGroups.h"

class OgreGuiResourceGroups : public GuiResourceGroups {
public:
    bool isInitialised(const std::string& group) override;
    bool fileExists(const std::string& group, const std::string& image) override;
    bool holdsTexture(const std::string& group, const std::string& image) override;
    void createTexture(const std::string& image, const std::string& group) override;
    void declareTexture(const std::string& image, const std::string& group) override;
    void loadGroup(const std::string& group) override;
    void unloadGroup(const std::string& group) override;
};
