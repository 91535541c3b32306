// The GUI texture banks on the real engine: the shipped general and Humans texture files declared into
// OGRE's resource groups, one group not yet initialised (a declaration, made a resource by initialising),
// one already initialised (the texture created at once, as after a race change of the GUI), each loaded and
// unloaded by name; with the strict groups a Humans image is found in its own group only, and a group the
// engine lacks is skipped. Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/ResourceGroupLoader.h"

#include "GuiWindowRig.h"

namespace {

const char* const kGeneral = "TEXTURES_GUI_GENERAL";
const char* const kHumans = "TEXTURES_GUI_HUMANS";

class GuiTextureBankWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiWindowRig::Options options;
        options.name = "GuiTextureBankWindowTest";
        options.logFile = "gui-texture-bank-window-test.log";
        options.width = 320;
        options.height = 240;
        if (!rig.open(options))
            return; // skipped without a display, or failed
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiManager::replaceSingleton(new GuiManager());
        // Groups named after the open: the general one stays uninitialised, the Humans one is initialised.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string content(VR_CONTENT_DIR);
        groups.addResourceLocation(content + "/gui/general", "FileSystem", kGeneral);
        groups.addResourceLocation(content + "/gui/humans", "FileSystem", kHumans);
        groups.initialiseResourceGroup(kHumans);
        const std::filesystem::path back = std::filesystem::current_path();
        std::filesystem::current_path(content);
        for (const char* index : {"gui\\Gui_General.xml", "gui\\Gui_Humans.xml"})
            ASSERT_TRUE(GuiLoader::loadIndex(index, elements, overlays, nullptr, 1.0f)) << index;
        std::filesystem::current_path(back);
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        for (auto& entry : overlays)
            delete entry.second;
        ResourceGroupLoader::destroyInstance();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/Textures", "Gui/TextureBank"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        rig.close();
    }
    static Ogre::TexturePtr texture(const std::string& image, const std::string& group)
    {
        return Ogre::TextureManager::getSingleton().getByName(image, group);
    }

    GuiWindowRig rig;
    GuiLoader::ElementRegistry elements;
    GuiLoader::OverlayRegistry overlays;
};

TEST_F(GuiTextureBankWindowTest, DeclaredBanksLoadAndUnloadInTheirOwnGroups)
{
    declareGuiTextureBank();  // the Humans file's shared bank names a group this engine lacks: skipped

    // Not initialised: only a declaration until the group is.
    EXPECT_FALSE(texture("TextBox.png", kGeneral));
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGeneral);
    ASSERT_TRUE(texture("TextBox.png", kGeneral));
    loadResourceGroup(kGeneral);
    EXPECT_TRUE(texture("TextBox.png", kGeneral)->isLoaded());
    EXPECT_EQ(texture("TextBox.png", kGeneral)->getWidth(), 32u);
    unloadResourceGroup(kGeneral);
    EXPECT_FALSE(texture("TextBox.png", kGeneral)->isLoaded());

    // Initialised before the declaration: created there at once, and only there.
    ASSERT_TRUE(texture("HumansPanel.png", kHumans));
    EXPECT_FALSE(texture("HumansPanel.png", kGeneral));
    loadResourceGroup(kHumans);
    EXPECT_TRUE(texture("HumansPanel.png", kHumans)->isLoaded());

    // A second run declares nothing new and throws nothing; a group the engine lacks is only logged.
    declareGuiTextureBank();
    loadResourceGroup("TEXTURES_SHARED_HUMANS");
    unloadSharedTexturesHumans();
}

}  // namespace
