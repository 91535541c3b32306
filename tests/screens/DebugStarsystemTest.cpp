// The debug panel over the star-system view on the shipped overlay, headless: events wait in the queue
// until the update and run in order, the layout combo box is refilled from the local faction on every show,
// a layout chosen in the combo box arms the view's placement (a button firing the command does not), the
// reload commands with a unit of another kind or none, the reloads on a ship or planet with a body on a
// headless engine (material, shaders known or not, textures), and the console test command.
#include "ScreensFixture.h"

#include <algorithm>
#include <memory>

#include <OgreEntity.h>
#include <OgreGpuProgramManager.h>
#include <OgreHighLevelGpuProgram.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include "gamedata/Faction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ScreenManager.h"
#include "scene/SpaceUnitVisual.h"
#include "shipdesigner/DebugStarsystemControl.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/DebugStarsystem.h"
#include "support/HeadlessEngine.h"
#include "support/TestFiles.h"

namespace {

struct TestView : DebugStarsystem {
    TestView() : DebugStarsystem(nullptr) {}
};

class DebugStarsystemTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NE(gui->getOverlay("DebugStarsystem"), nullptr);
        local = addFaction(1, L"Local", 0);
        host.localFaction = local;
        screen = new DebugStarsystemControl(gui, gui->getOverlay("DebugStarsystem"));
        screen->init();
        screen->attachController(&view);
    }

    void TearDown() override
    {
        view.getSelected().clear();
        screen = nullptr;
        ScreensFixture::TearDown();
    }

    SpaceshipLayout* addLayout(int32_t id, const std::wstring& name, const std::string& category)
    {
        auto* layout = new SpaceshipLayout(name, id, &hull);
        local->layoutCategories.addLayout(layout, category);
        return layout;
    }

    ComboBox* combo() const { return dynamic_cast<ComboBox*>(element(DebugStarsystemControl::LAYOUT_LIST)); }

    // The combo box's command as it fires when a row is chosen.
    void chooseRow(const std::string& row)
    {
        ActionEvent event("LayoutChoosen", 0, combo(), row, std::wstring());
        screen->handleAction(event);
    }

    // A selected unit whose visual has the body given (none by default).
    void select(int32_t unitType, Ogre::Entity* body = nullptr)
    {
        units.push_back(std::make_unique<SpaceUnit>(7, unitType, 1, -1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO));
        visuals.push_back(std::make_unique<SpaceUnitVisual>(units.back().get(), nullptr, nullptr, body));
        view.getSelected().push_back(visuals.back().get());
    }

    std::string run(const std::string& command)
    {
        ActionEvent event(command, 0, nullptr);
        screen->handleAction(event);
        testing::internal::CaptureStdout();
        screen->update(0.1f);
        return testing::internal::GetCapturedStdout();
    }

    ShipHull hull{"Test/DebugHull"};
    Faction* local = nullptr;
    TestView view;
    DebugStarsystemControl* screen = nullptr;
    std::vector<std::unique_ptr<SpaceUnit>> units;
    std::vector<std::unique_ptr<SpaceUnitVisual>> visuals;
};

TEST_F(DebugStarsystemTest, ShowingFillsTheComboWithTheLocalLayoutsAndReplacesTheOldRows)
{
    addLayout(11, L"Raider", "_user_spaceships");
    addLayout(12, L"Hauler", "_initial_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    ASSERT_NE(combo(), nullptr);
    EXPECT_TRUE(shown("DebugOverlay"));
    EXPECT_EQ(combo()->getList()->getRows().size(), 2u);

    ScreenManager::getSingleton()->hideScreen("DebugStarsystem");
    EXPECT_EQ(combo()->getList()->getRows().size(), 0u);
    local->layoutCategories.clear();
    addLayout(13, L"Lancer", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    EXPECT_EQ(combo()->getList()->getRows().size(), 1u);
    EXPECT_EQ(screen->getGameData(), &data);
}

TEST_F(DebugStarsystemTest, EventsWaitForTheUpdateAndRunInOrder)
{
    addLayout(21, L"First", "_user_spaceships");
    addLayout(22, L"Second", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    chooseRow("21");
    chooseRow("22");
    // Nothing happens inside the input handling.
    EXPECT_EQ(screen->getQueue().size(), 2u);
    EXPECT_FALSE(view.hasSpawnRequest());
    screen->update(0.1f);
    EXPECT_TRUE(screen->getQueue().empty());
    ASSERT_TRUE(view.hasSpawnRequest());
    // Both ran; the later one holds.
    EXPECT_EQ(view.getSpawnLayoutName(), L"Second");
    EXPECT_EQ(view.getSpawnFactionId(), -1);
    EXPECT_EQ(screen->getSelectedLayout()[1], 22);
}

TEST_F(DebugStarsystemTest, LayoutChosenArmsPlacementOnlyFromTheComboBoxAndAKnownRow)
{
    addLayout(31, L"Raider", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    Button* button = gui->getButton("DebugOverlay/ReloadMaterial");
    ASSERT_NE(button, nullptr);
    ActionEvent fromButton("LayoutChoosen", 0, button, "31", std::wstring());
    screen->handleAction(fromButton);
    chooseRow("");
    chooseRow("99");
    screen->update(0.1f);
    EXPECT_FALSE(view.hasSpawnRequest());
    chooseRow("31");
    screen->update(0.1f);
    EXPECT_TRUE(view.hasSpawnRequest());
    EXPECT_EQ(view.getSpawnLayoutName(), L"Raider");
}

TEST_F(DebugStarsystemTest, ReloadCommandsNeedASelectedUnitOfTheirKind)
{
    const struct {
        const char* command;
        int32_t unitType;  // -1: nothing selected
        const char* printed;
    } cases[] = {
        {"ReloadMaterial", -1, ""},
        {"ReloadShader", -1, ""},
        {"ReloadTexture", -1, ""},
        {"ReloadShader", SPACEUNIT_STRUCTURE, ""},
        {"ReloadMaterial", SPACEUNIT_PLANET, ""},
        // A ship or planet whose visual has no body: its material is not found.
        {"ReloadMaterial", SPACEUNIT_SPACESHIP, "! ! ! Material not found ! ! !\n"},
        {"ReloadShader", SPACEUNIT_PLANET, "! ! ! Material not found ! ! !\n"},
        {"ReloadTexture", SPACEUNIT_SPACESHIP, "! ! ! Material not found ! ! !\n"},
        {"ReloadParticles", SPACEUNIT_SPACESHIP, ""},
        {"PlaceBuilding", SPACEUNIT_SPACESHIP, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.unitType));
        view.getSelected().clear();
        if (c.unitType >= 0)
            select(c.unitType);
        EXPECT_EQ(run(c.command), c.printed);
    }
}

// The texture registry a render system would bring; it makes no textures, so only names it was never given
// are looked up.
struct NoTextures : Ogre::TextureManager {
    Ogre::PixelFormat getNativeFormat(Ogre::TextureType, Ogre::PixelFormat format, int) override { return format; }
    Ogre::Resource* createImpl(const Ogre::String&, Ogre::ResourceHandle, const Ogre::String&, bool,
                               Ogre::ManualResourceLoader*, const Ogre::NameValuePairList*) override
    {
        return nullptr;
    }
};

// The reloads on a body: a headless engine with the program and texture registries of a render system, a
// loaded material of one pass running "Old/Vertex" and "Old/Pixel" with one texture unit, and a mesh of
// one sub-mesh wearing it.
class DebugStarsystemReloadTest : public DebugStarsystemTest {
protected:
    static constexpr const char* kMaterial = "Test/DebugShipHull";

    void SetUp() override
    {
        DebugStarsystemTest::SetUp();
        ASSERT_FALSE(HasFailure());
        engine = std::make_unique<HeadlessEngine>();
        programs = std::make_unique<Ogre::GpuProgramManager>();
        textures = std::make_unique<NoTextures>();
        knowPrograms({"Old/Vertex", "Old/Pixel"});
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kMaterial, Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setVertexProgram("Old/Vertex");
        pass->setFragmentProgram("Old/Pixel");
        pass->createTextureUnitState();
        // Only a loaded material is reloaded.
        material->load();
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("debug-ship.mesh", Ogre::RGN_DEFAULT);
        mesh->createSubMesh()->setMaterialName(kMaterial);
        mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
        mesh->setAutoBuildEdgeLists(false); // no geometry to build edges of
        mesh->load();
        body = engine->scene->createEntity(mesh);
    }

    void TearDown() override
    {
        view.getSelected().clear();
        visuals.clear();
        // The registries go before the root, whose resource groups they leave.
        textures.reset();
        programs.reset();
        engine.reset();
        DebugStarsystemTest::TearDown();
    }

    // Exactly these of the debug panel's program names are known to the engine, made but never compiled
    // (without a render system every language is the null one's).
    static void knowPrograms(const std::vector<std::string>& names)
    {
        Ogre::HighLevelGpuProgramManager& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
        for (const char* name : {"UnitVertexShader", "UnitPixelShader", "PlanetVertexShader2", "PlanetPixelShader2"})
            if (manager.resourceExists(name, Ogre::RGN_DEFAULT))
                manager.remove(name, Ogre::RGN_DEFAULT);
        for (const std::string& name : names)
            if (!manager.resourceExists(name, Ogre::RGN_DEFAULT))
                manager.createProgram(name, Ogre::RGN_DEFAULT, "glsl",
                                      name.find("Vertex") != std::string::npos ? Ogre::GPT_VERTEX_PROGRAM
                                                                               : Ogre::GPT_FRAGMENT_PROGRAM);
    }

    static Ogre::MaterialPtr material() { return Ogre::MaterialManager::getSingleton().getByName(kMaterial); }

    // The panel's own lines of log.txt.
    static std::vector<std::string> panelLog()
    {
        std::vector<std::string> lines = logFileLines("log.txt");
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return line.rfind("DebugStarsystem: ", 0) != 0; }),
                    lines.end());
        return lines;
    }

    static std::string missing(const std::string& program)
    {
        return "DebugStarsystem: no GPU program '" + program + "'; the material keeps its own";
    }

    std::unique_ptr<HeadlessEngine> engine;
    std::unique_ptr<Ogre::GpuProgramManager> programs;
    std::unique_ptr<NoTextures> textures;
    Ogre::Entity* body = nullptr;
};

TEST_F(DebugStarsystemReloadTest, ReloadsOnAUnitWithABody)
{
    const std::string reloadedLine = "+ + + Material <" + std::string(kMaterial) + "> Reloaded + + +\n";
    const std::string shader = "+ + + Shader Reloaded + + +\n";
    const struct {
        const char* command;
        int32_t unitType;
        std::vector<std::string> known;    // programs the engine knows
        std::string printed;
        std::vector<std::string> missing;  // logged, in order
        bool reloaded;                     // the material was reloaded
    } cases[] = {
        {"ReloadMaterial", SPACEUNIT_SPACESHIP, {}, reloadedLine, {}, true},
        // The unit's one texture unit names no texture the engine has: nothing to reload, the line all the same.
        {"ReloadTexture", SPACEUNIT_SPACESHIP, {}, "+ + + Textures Reloaded + + +\n", {}, false},
        // A program the engine does not know: no throw (a caught one would log a "failed" line), a line for
        // each missing one, the material untouched and no success line, also when the other program is there.
        {"ReloadShader", SPACEUNIT_SPACESHIP, {}, "", {"UnitVertexShader", "UnitPixelShader"}, false},
        {"ReloadShader", SPACEUNIT_SPACESHIP, {"UnitVertexShader"}, "", {"UnitPixelShader"}, false},
        {"ReloadShader", SPACEUNIT_SPACESHIP, {"UnitPixelShader"}, "", {"UnitVertexShader"}, false},
        // Both known: reloaded with its line. Without a render system a material has no supported technique,
        // so the passes taking the two programs cannot be seen here.
        {"ReloadShader", SPACEUNIT_SPACESHIP, {"UnitVertexShader", "UnitPixelShader"}, shader, {}, true},
        // A planet asks for its own programs; this one is not a gas planet.
        {"ReloadShader", SPACEUNIT_PLANET, {"UnitVertexShader", "UnitPixelShader"}, "",
         {"PlanetVertexShader2", "PlanetPixelShader2"}, false},
        {"ReloadShader", SPACEUNIT_PLANET, {"PlanetVertexShader2", "PlanetPixelShader2"}, shader, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.unitType) + " knowing " +
                     std::to_string(c.known.size()));
        knowPrograms(c.known);
        view.getSelected().clear();
        select(c.unitType, body);
        const std::vector<std::string> before = panelLog();
        const size_t states = material()->getStateCount();

        EXPECT_EQ(run(c.command), c.printed);

        const std::vector<std::string> after = panelLog();
        std::vector<std::string> expected = before;
        for (const std::string& program : c.missing)
            expected.push_back(missing(program));
        EXPECT_EQ(after, expected);
        EXPECT_EQ(material()->getStateCount() != states, c.reloaded);
        EXPECT_TRUE(material()->isLoaded());
        if (c.printed.empty()) {
            const Ogre::Pass* pass = material()->getTechnique(0)->getPass(0);
            EXPECT_EQ(pass->getVertexProgramName(), "Old/Vertex");
            EXPECT_EQ(pass->getFragmentProgramName(), "Old/Pixel");
        }
    }
}

TEST_F(DebugStarsystemTest, WithoutAControllerTheCommandsDoNothing)
{
    screen->attachController(nullptr);
    addLayout(41, L"Raider", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    chooseRow("41");
    EXPECT_EQ(run("ReloadCompositor"), "");
    EXPECT_EQ(run("ReloadMaterial"), "");
    EXPECT_FALSE(view.hasSpawnRequest());
}

TEST_F(DebugStarsystemTest, CompositorReloadReportsOnAView)
{
    // The view has no scene: the compositor has nowhere to go, the line is printed all the same.
    EXPECT_EQ(run("ReloadCompositor"), "+ + + Compositors reloaded\n");
}

TEST_F(DebugStarsystemTest, ConsoleTestCommand)
{
    EXPECT_EQ(screen->onConsoleCommand("cmd_test", "param_test"), 0);
    EXPECT_NE(screen->onConsoleCommand("cmd_test", "other"), 0);
    EXPECT_NE(screen->onConsoleCommand("other", "param_test"), 0);
}

} // namespace
