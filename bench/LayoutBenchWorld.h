/*
 * Builds one shared set of ship parts per process and makes fresh layouts from it. The first call
 * of world() runs the constructor, which loads the board sizes, then creates the two hulls and
 * then the components, registering hulls and components with the resource manager. makeLayout()
 * only reads the stored pointers, so all layouts refer to the same hull, module and components. A
 * benchmark needs nothing but world().makeLayout().
 */
#pragma once
// The small ship data the layout benchmarks build on: board sizes in the globals, a hull with a module
// mount and two bound weapon mounts, a module hull, a weapon, a shield and a reactor. Registered once.
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "ships/EnergyComponent.h"
#include "ships/ModuleMount.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMount.h"

namespace layoutbench {

// Gives a component its board shape by wrapping the text in a small XML element and passing it to
// the component's own readShipFields(). It then sets a cost, registers the component under its id,
// and returns the same pointer in its concrete type, so the caller can store it directly.
template <class Component>
Component* shaped(Component* component, const std::string& shape)
{
    TiXmlElement element("shipcomponent");
    TiXmlElement board("layoutBoard");
    board.LinkEndChild(new TiXmlText(shape));
    element.InsertEndChild(board);
    component->readShipFields(element);
    component->setCost(0, 5.0f);
    ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", component->id, component);
    return component;
}

struct World {
    World()
    {
        const std::string globals = "/tmp/vr-layout-bench-globals.xml";
        if (std::FILE* file = std::fopen(globals.c_str(), "w")) {
            std::fputs("<shipdesigner><layoutBoard><cols value=\"20\"/><rows value=\"12\"/></layoutBoard>"
                       "<componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard></shipdesigner>",
                       file);
            // Closing flushes the buffered text, so load() below finds the complete file.
            std::fclose(file);
        }
        Globals::getSingleton()->load(globals);
        hull = new ShipHull("Bench/Hull");
        hull->layoutBoard.resize(20, 12);
        // Sets a block of 8 by 4 cells, 32 of the board's 240; makeLayout() places its parts
        // within this block.
        for (int32_t col = 0; col < 8; ++col)
            for (int32_t row = 0; row < 4; ++row)
                hull->layoutBoard.setCell(col, row, 1);
        // Mounts 0 and 1 are bound to cells (0, 0) and (1, 0), the cells where makeLayout() puts
        // the two lasers.
        for (int32_t id : {0, 1}) {
            auto* mount = new WeaponMount(id, WEAPON_MOUNT_TURRET_LIGHT);
            mount->position = Ogre::Vector3(static_cast<float>(id), 1.0f, 2.0f);
            hull->addWeaponMount(mount);
            hull->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, id, id, 0);
        }
        // The hull's only module mount, which makeLayout() fetches again with getModuleMount(0,
        // 1).
        auto* moduleMount = new ModuleMount(1, 0, 1);
        moduleMount->positions[3] = Ogre::Vector3(0.0f, 0.0f, 10.0f);
        moduleMount->orientations[3] = Ogre::Quaternion::IDENTITY;
        hull->addModuleMount(moduleMount);
        module = new ShipHull("Bench/Module");
        module->modulesize = 0;
        module->layoutBoard.resize(20, 12);
        // Four cells in the first row, enough for the laser at column 0 and the shield at column
        // 1.
        for (int32_t col = 0; col < 4; ++col)
            module->layoutBoard.setCell(col, 0, 1);
        auto* own = new ModuleMount(0, 0, 4);
        own->positions[3] = Ogre::Vector3(0.0f, 0.0f, 1.0f);
        own->orientations[3] = Ogre::Quaternion::IDENTITY;
        module->addModuleMount(own);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", module->id, module);
        laser = shaped(new WeaponComponent("Bench/Laser"), "1");
        laser->mountType = WEAPON_MOUNT_TURRET_LIGHT;
        shield = shaped(new ShieldComponent("Bench/Shield"), "11");
        reactor = shaped(new EnergyComponent("Bench/Reactor"), "1");
    }

    // Two weapons, a shield and reactors on the hull; a module holding a weapon and a shield.
    SpaceshipLayout* makeLayout() const
    {
        // World keeps no pointer to the new layout; it belongs to the caller. Each call takes
        // another id.
        auto* layout = new SpaceshipLayout(L"Bench", nextSpaceshipLayoutId(), hull);
        layout->addComponent(0, 0, laser, 0);
        layout->addComponent(1, 0, laser, 0);
        layout->addComponent(0, 1, shield, 0);
        // Six reactors, in columns 2 to 7 of the third row, clear of the weapons and the shield.
        for (int32_t col = 2; col < 8; ++col)
            layout->addComponent(col, 2, reactor, 0);
        // The module has a layout of its own, so the positions below count from the module's first
        // cell, not the hull's.
        LayoutHullBinding* binding = layout->addModule(module, hull->getModuleMount(0, 1));
        binding->subLayout->addComponent(0, 0, laser, 0);
        binding->subLayout->addComponent(1, 0, shield, 0);
        return layout;
    }

    ShipHull* hull = nullptr;
    ShipHull* module = nullptr;
    WeaponComponent* laser = nullptr;
    ShieldComponent* shield = nullptr;
    EnergyComponent* reactor = nullptr;
};

// The static is built on first use and only once, even with several threads, so the parts are
// never registered twice.
inline const World& world()
{
    static const World instance;
    return instance;
}

} // namespace layoutbench
