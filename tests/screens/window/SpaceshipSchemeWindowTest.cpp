// The ship status scheme drawn by the real renderer with its own program: the shipped scheme picture of a
// human corvette tinted by a ship whose weapons are whole and whose other systems are gone, then the other
// way round. Regions of the picture differ in colour, and they change with the values. The pictures are
// kept in the build folder ("spaceship-scheme-window-test*.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "screens/ScreenHost.h"
#include "screens/SpaceshipScheme.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

#include "gui/window/GuiWindowRig.h"

namespace {

// The test renders a SpaceshipScheme through a real GUI and judges the result by counting red and
// green pixels. SetUp opens the rig, loads the textures and the overlay, and installs this host so
// that the client game data can be reached through ScreenHost. The test body then mounts
// components, builds the scheme, renders, changes the ship, updates the scheme and renders again.
// The pixel counts of the first picture serve as the baseline for the second.
struct SchemeHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return false;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    GameData* getClientGameData() const override { return data; }
    // Null until SetUp points it at the fixture's data, which has to happen before a scheme is
    // built.
    GameData* data = nullptr;
};

// The scheme pictures from the install root, then this test's display panel.
bool loadSchemeGui(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays,
                   ChangeListener* listener, float scale)
{
    char here[4096];
    // Relative paths depend on the working directory, so it is saved first; if either call fails,
    // nothing has been loaded yet.
    if (!getcwd(here, sizeof here) || chdir(VR_CONTENT_DIR) != 0)
        return false;
    GuiLoader::loadTextureFile("gui\\general\\Gui_SpaceshipSchemeTextures.xml");
    // The directory is restored before the index is loaded, because that file belongs to the
    // test's own directory and not to the content root. If the way back fails, the index is not
    // attempted.
    const bool back = chdir(here) == 0;
    return back && GuiLoader::loadIndex("gui\\Gui_Scheme.xml", elements, overlays, listener, scale);
}

class SpaceshipSchemeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("SpaceshipSchemeWindowTest", "spaceship-scheme-window-test.log")));
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            // Only the request for the initial overlay file is answered with the scheme's GUI; for
            // any other file the callback returns false without loading anything.
            return file == "gui\\Gui_InitOverlay.xml" && loadSchemeGui(elements, overlays, listener, scale);
        });
        ASSERT_TRUE(rig.manager->show("Scheme"));
        host.data = &data;
        ScreenHost::set(&host);
        auto* faction = new Faction(&data);
        faction->id = 1;
        data.addFaction(faction);
        SpaceshipLayout layout(L"corvette", 1, &hull);
        ship = new Spaceship(10, SPACEUNIT_SPACESHIP, 1, 7, Ogre::Vector3::ZERO, &layout);
        // An empty hull, 0 of 400, so that its region starts on the red side of the first picture.
        ship->hitpoints = 0;
        ship->hitpointsmax = 400;
        ASSERT_TRUE(data.addSpaceUnit(ship, false));
    }

    void TearDown() override
    {
        // Runs even when SetUp skipped or failed, so both calls are also reached with a rig that
        // was never opened. The global host pointer is cleared because the host dies with the
        // fixture.
        ScreenHost::set(nullptr);
        rig.close();
    }

    // A mounted instance of a component of that class at the health given.
    void mount(int32_t componentClass, float health)
    {
        components.push_back(std::make_unique<ShipComponent>("Test/Class" + std::to_string(componentClass), 1));
        components.back()->componentClass = componentClass;
        placements.push_back(std::make_unique<ComponentPlacement>(components.back().get(), 0, 0, 0, nullptr));
        auto* instance = new ShipComponentInstance(Ogre::Vector3::ZERO, counter, placements.back().get(), ship);
        instance->maxHitpoints = 100;
        // The cast cuts off fractions; the healths used here, 0 and 1, become exactly 0 and 100.
        instance->hitpoints = static_cast<int32_t>(health * 100.0f);
        ship->instances[instance->instanceNumber] = instance;
    }

    // Changes every instance of the class but only in the ship; the scheme shows it after the next
    // updateSystemStatus(). Instances without a component are passed over.
    void setHealth(int32_t componentClass, float health)
    {
        for (auto& entry : ship->instances)
            if (entry.second->getComponent() && entry.second->getComponent()->componentClass == componentClass)
                entry.second->hitpoints = static_cast<int32_t>(health * 100.0f);
    }

    // Pixels of the display that are clearly red and clearly green.
    std::pair<int, int> redAndGreen() const
    {
        int red = 0, green = 0;
        for (int y = 100; y < 356; ++y)
            for (int x = 100; x < 612; ++x) {
                const std::vector<int> p = rig.at(x, y);
                // The margin of 60 keeps greys and mixed tones out of both counts: (200, 90) is
                // red, (90, 200) is green, while (200, 180) is neither. No pixel can count twice,
                // and blue is ignored.
                red += p[0] > p[1] + 60 ? 1 : 0;
                green += p[1] > p[0] + 60 ? 1 : 0;
            }
        return {red, green};
    }

    GuiWindowRig rig;
    SchemeHost host;
    GameData data;
    ShipHull hull{"Humans/ShipHull/Corvette"};
    Spaceship* ship = nullptr;
    std::vector<std::unique_ptr<ShipComponent>> components;
    std::vector<std::unique_ptr<ComponentPlacement>> placements;
    int32_t counter = 100;
};

TEST_F(SpaceshipSchemeWindowTest, RegionsAreTintedByTheirHealth)
{
    // Class 0 starts at full health and the other classes at zero, so green can be told apart from
    // the rest by region.
    for (int32_t componentClass : {0, 1, 3, 4, 6, 7})
        mount(componentClass, componentClass == 0 ? 1.0f : 0.0f);
    Panel* display = rig.manager->getElement("Scheme/Display");
    ASSERT_NE(display, nullptr);
    auto* scheme = new SpaceshipScheme("Scheme/Display/SpaceshipStatus", "SpaceshipStatus");
    display->add(scheme, -1, true);
    ASSERT_TRUE(scheme->build(ship));
    // The scheme starts hidden, so without this call the render would not contain it and both
    // counts would miss its colours.
    scheme->setVisible(true, false);
    rig.manager->update(0.0f);
    rig.renderAndRead("spaceship-scheme-window-test-weapons.png");
    // Kept for the second half, where the limits are relative to this picture.
    const std::pair<int, int> weaponsWhole = redAndGreen();
    EXPECT_GT(weaponsWhole.first, 500) << "the broken systems, the hull and the shield are red";
    EXPECT_GT(weaponsWhole.second, 50) << "the whole weapons are green";

    // Swaps the healths: class 0 drops to 0, the other mounted classes rise to 100 of 100, and the
    // hull goes to 400 of 400.
    setHealth(0, 0.0f);
    for (int32_t componentClass : {1, 3, 4, 6, 7})
        setHealth(componentClass, 1.0f);
    ship->hitpoints = 400;
    // The scheme is not built again; the new tint has to come from the refreshed values alone.
    scheme->updateSystemStatus();
    rig.renderAndRead("spaceship-scheme-window-test-repaired.png");
    const std::pair<int, int> repaired = redAndGreen();
    // The gain is measured against the first picture: with 60 green pixels there, more than 560
    // are needed here.
    EXPECT_GT(repaired.second, weaponsWhole.second + 500) << "most regions turned green";
    EXPECT_GT(repaired.first, 20) << "the weapons turned red";
    EXPECT_LT(repaired.first, weaponsWhole.first);
    // Takes the scheme off the display while the GUI still exists, before TearDown closes the rig.
    display->removeChild(scheme, true);
}

} // namespace
