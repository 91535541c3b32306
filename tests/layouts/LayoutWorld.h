/*
 * Gives a test a small, fully known set of hulls and components, so it can state exact costs,
 * cells and mount ids. SetUp empties the registries and the globals first, loads a short globals
 * file, restarts the layout ids, and then builds and registers the records. Tests reach those
 * records through plain pointers kept in the fixture, while the registry holds the records
 * themselves and deletes them on release. The pointers are therefore good from SetUp until
 * TearDown, and a derived fixture has to run this SetUp before it uses them and this TearDown
 * last.
 */
#pragma once
// A small ship-data world for the layout tests: a temporary profile with logging, the globals the layouts
// read, and hand-made hulls and components registered in "ShipHulls" / "ShipComponents" (released, records
// deleted, after each test). The layout id counter starts at -1 in every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EngineComponent.h"
#include "ships/MinerComponent.h"
#include "ships/ModuleMount.h"
#include "ships/RepairModuleComponent.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMount.h"

// Runs before a test as well as after it, so records left behind by another test in the same
// process cannot clash with the ids that buildHulls and buildComponents register. The categories
// go first, because the records are deleted through the registry that the last line destroys.
inline void releaseLayoutRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"ShipHulls", "ShipComponents"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

class LayoutWorld : public ::testing::Test {
protected:
    // Must agree with the layoutBoard cols in the globals text below, since hullOf sizes its
    // boards with it; the literal 12 there goes with the rows value.
    static constexpr int COLS = 20;

    void SetUp() override
    {
        releaseLayoutRegistries();
        Globals::destroySingleton();
        // The numbers here tie in with others: the 6 x 3 componentBoard matches the 18 characters
        // of the shape strings in buildComponents, and the miningRange of 400 decides which
        // positions in the miner tests are in range.
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml",
            "<?xml version=\"1.0\"?>\n<unused/>\n"
            "<shipdesigner><layoutBoard><cols value=\"20\"/><rows value=\"12\"/></layoutBoard>"
            "<componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard></shipdesigner>"
            "<economy><resourceFactors><rareResourcesFactor value=\"1.5\"/><miningRange value=\"400\"/>"
            "</resourceFactors></economy>"
            "<missionEditor><layoutManagement><defaultCategoryName string=\"_editor\"/></layoutManagement>"
            "</missionEditor>"));
        resetSpaceshipLayoutIds();
        buildHulls();
        buildComponents();
        // Comes last so that lines logged while building the records don't count in logged,
        // loggedContaining or logLineCount.
        clearLogFiles();
    }
    void TearDown() override
    {
        releaseLayoutRegistries();
        Globals::destroySingleton();
        resetSpaceshipLayoutIds();
    }

    // A component with a board shape, as the component file gives it.
    template <class Component>
    Component* shaped(Component* component, const std::string& shape, float ore)
    {
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        // TinyXML takes ownership of a linked node, whereas InsertEndChild stores a copy. The text
        // therefore has to be in the board before the board goes into the element; added
        // afterwards, it would reach only the local object.
        board.LinkEndChild(new TiXmlText(shape));
        element.InsertEndChild(board);
        element.InsertEndChild(TiXmlElement("shipComponentClass"));
        component->readShipFields(element);
        component->setCost(0, ore);
        // Registered under the component's own id. From here the registry deletes it, and the
        // returned pointer is only borrowed.
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", component->id, component);
        return component;
    }

    // Hitpoints and mass are the same for all hulls; ore goes to resource 0 and production to
    // resource 6. The modulesize isn't set here, so a caller that builds a module sets it
    // afterwards.
    ShipHull* hullOf(const std::string& id, int32_t hulltype, float ore, float production)
    {
        auto* hull = new ShipHull(id);
        hull->hulltype = hulltype;
        hull->hitpoints = 100;
        hull->mass = 10.0f;
        hull->setCost(0, ore);
        hull->setCost(6, production);
        hull->layoutBoard.resize(COLS, 12);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", id, hull);
        return hull;
    }

    // Fills from the corner (0, 0), and the cells outside stay as resize left them. For example, 4
    // columns and 2 rows set the eight cells (0, 0) to (3, 1). The rectangle must fit the 20 x 12
    // board.
    static void fillBoard(ShipHull& hull, int32_t cols, int32_t rows, int32_t value)
    {
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col)
                hull.layoutBoard.setCell(col, row, value);
    }

    static WeaponMount* mountOn(ShipHull& hull, int32_t id, int32_t type, const Ogre::Vector3& position)
    {
        auto* mount = new WeaponMount(id, type);
        mount->position = position;
        mount->orientation = Ogre::Quaternion::IDENTITY;
        hull.addWeaponMount(mount);
        return mount;
    }

    // Writes slot 3 of the positions and orientations and leaves the other slots as the
    // constructor made them, so a test that looks at another slot won't find this position.
    static ModuleMount* moduleMountOn(ShipHull& hull, int32_t id, int32_t size, int32_t side,
                                      const Ogre::Vector3& position)
    {
        auto* mount = new ModuleMount(id, size, side);
        mount->positions[3] = position;
        mount->orientations[3] = Ogre::Quaternion::IDENTITY;
        hull.addModuleMount(mount);
        return mount;
    }

    void buildHulls()
    {
        // A ship hull: 4 x 2 ordinary cells, one special cell at (4, 0); turret mounts 0 (with a symmetry copy
        // 1000) on cell (0, 0) and 1 on cell (1, 0); a light module mount (id 1) on side 1.
        frigate = hullOf("T/Hull/Frigate", 0, 100.0f, 50.0f);
        fillBoard(*frigate, 4, 2, 1);
        frigate->layoutBoard.setCell(4, 0, 2);
        mountOn(*frigate, 0, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(1, 0, 2));
        mountOn(*frigate, 1, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(-1, 0, 2));
        WeaponMount* mirrored = mountOn(*frigate, 1000, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(1, 0, -2));
        (void)mirrored;
        // Mount 0 is looked up by type and id, so it must already be on the hull. The copy 1000
        // sits at z -2 opposite z 2 and gets no cell of its own below; it is tied to the layout
        // through mount 0.
        frigate->getWeaponMount(WEAPON_MOUNT_TURRET_LIGHT, 0)->symmetryCopies.insert(1000);
        frigate->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 0, 0, 0);
        frigate->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 1, 1, 0);
        moduleMountOn(*frigate, 1, 0, 1, Ogre::Vector3(0, 0, 10));

        // A light module (purpose 3) with its own mount (0) and a medium module mount (id 1) of its own.
        pod = hullOf("T/Module/Pod", 1, 20.0f, 5.0f);
        pod->modulesize = 0;
        fillBoard(*pod, 2, 1, 1);
        mountOn(*pod, 0, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(0, 1, 3));
        pod->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 0, 0, 0);
        moduleMountOn(*pod, 0, 0, 4, Ogre::Vector3(0, 0, 1));
        // Size 1 equals the modulesize of the tip, as size 0 on the frigate equals that of the
        // pod. Together they allow a tree three hulls deep: frigate, pod, tip.
        moduleMountOn(*pod, 1, 1, 4, Ogre::Vector3(0, 2, 0));

        tip = hullOf("T/Module/Tip", 1, 7.0f, 1.0f);
        tip->modulesize = 1;
        fillBoard(*tip, 1, 1, 1);
        moduleMountOn(*tip, 0, 1, 4, Ogre::Vector3(0, 1, 0));

        station = hullOf("T/Structure/Station", 2, 300.0f, 80.0f);
        fillBoard(*station, 6, 3, 1);

        // A xor hull: two turret_light mounts, no bound cells; a xor module on its light mount.
        xorHull = hullOf("T/Xor/Hull", 3, 60.0f, 10.0f);
        fillBoard(*xorHull, 6, 2, 1);
        mountOn(*xorHull, 0, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(2, 0, 0));
        mountOn(*xorHull, 1, WEAPON_MOUNT_TURRET_LIGHT, Ogre::Vector3(-2, 0, 0));
        moduleMountOn(*xorHull, 1, 0, 0, Ogre::Vector3(0, 0, 5));
        xorModule = hullOf("T/Xor/Module", 4, 15.0f, 2.0f);
        xorModule->modulesize = 0;
        fillBoard(*xorModule, 2, 1, 1);
    }

    // A shape string has one character for each of the 6 x 3 board cells. The shield takes two
    // neighbouring cells; the engine's second 1 stands at index 6, one full row of six after the
    // first.
    void buildComponents()
    {
        laser = shaped(new WeaponComponent("T/Laser"), "100000000000000000", 10.0f);
        laser->mountType = WEAPON_MOUNT_TURRET_LIGHT;
        shield = shaped(new ShieldComponent("T/Shield"), "110000000000000000", 5.0f);
        reactor = shaped(new EnergyComponent("T/Reactor"), "100000000000000000", 3.0f);
        reactor->output = 10.0f;
        reactor->capacity = 4.0f;
        engine = shaped(new EngineComponent("T/Engine"), "100000100000000000", 2.0f);
        engine->energyDrain = 3.0f;
        // The commands are a bit mask: this sets bit 3, the value 8, and no other command.
        engine->unitCommands = 1u << 3;
        miner = shaped(new MinerComponent("T/Miner"), "100000000000000000", 1.0f);
        miner->value = 2.0f;
        repair = shaped(new RepairModuleComponent("T/Repair"), "100000000000000000", 1.0f);
        builder = shaped(new DeepSpaceStructureComponent("T/Builder", L"_Station"), "100000000000000000", 4.0f);
        // The 2 in the shape is the counterpart of the frigate's special cell at (4, 0), the one
        // cell with that value among these hulls.
        special = shaped(new ShieldComponent("T/Special"), "200000000000000000", 1.0f);
    }

    // Draws a new id on each call, so the order of calls within a test decides which layout gets
    // which id.
    SpaceshipLayout frigateLayout(const std::wstring& name = L"Lancer")
    {
        return SpaceshipLayout(name, nextSpaceshipLayoutId(), frigate);
    }

    // Compares whole lines, unlike loggedContaining, which accepts a part of one. Both read the
    // file anew on each call and so see what was written since the last check.
    bool logged(const std::string& line) const
    {
        for (const std::string& entry : TempProfile::logLines("log.txt"))
            if (entry == line)
                return true;
        return false;
    }
    bool loggedContaining(const std::string& part, const std::string& file = "log.txt") const
    {
        for (const std::string& entry : TempProfile::logLines(file))
            if (entry.find(part) != std::string::npos)
                return true;
        return false;
    }
    size_t logLineCount(const std::string& file = "log.txt") const { return TempProfile::logLines(file).size(); }

    // Constructed with the fixture, hence before SetUp writes globals.xml into it, and destroyed
    // after TearDown.
    TempProfile profile{true};
    ShipHull* frigate = nullptr;
    ShipHull* pod = nullptr;
    ShipHull* tip = nullptr;
    ShipHull* station = nullptr;
    ShipHull* xorHull = nullptr;
    ShipHull* xorModule = nullptr;
    WeaponComponent* laser = nullptr;
    ShieldComponent* shield = nullptr;
    EnergyComponent* reactor = nullptr;
    EngineComponent* engine = nullptr;
    MinerComponent* miner = nullptr;
    RepairModuleComponent* repair = nullptr;
    DeepSpaceStructureComponent* builder = nullptr;
    ShieldComponent* special = nullptr;
};
