#pragma once
// A small ship world for the unit tests: the motion globals, a hand-made hull (board, two bound weapon mounts
// with a symmetry copy, a model with a box and a sphere) and components registered in "ShipHulls" /
// "ShipComponents", released with their records after each test. Layouts are built from them by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/Box.h"
#include "core/ResourceMananger.h"
#include "core/Sphere.h"
#include "core/xml/TempProfile.h"
#include "motion/MotionGlobals.h"
#include "ships/ArmorComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EngineComponent.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMount.h"

// A model with the given collision shapes and mesh half size.
class FakeShipModel : public ShipModelView {
public:
    const std::string& getName() const override { return name; }
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return shapes.size(); }
    const Shape* getCollisionShape(size_t index) const override
    {
        return index < shapes.size() ? shapes[index].get() : nullptr;
    }
    Ogre::Vector3 getMeshHalfSize() const override { return halfSize; }
    std::string getSkeletonName() const override { return std::string(); }

    std::string name = "FakeModel";
    std::vector<std::unique_ptr<Shape>> shapes;
    Ogre::Vector3 halfSize = Ogre::Vector3(2, 3, 4);
};

inline void releaseShipRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"ShipHulls", "ShipComponents"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

class ShipWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        releaseShipRegistries();
        resetSpaceshipLayoutIds();
        hull = hullOf("T/Hull/Frigate");
        auto* box = new Box();
        box->length = 8.0f;
        box->height = 2.0f;
        box->width = 2.0f;
        model.shapes.emplace_back(box);
        model.shapes.emplace_back(new Sphere(Ogre::Vector3(0, 0, 3), 1.5f));
        hull->model = &model;
        engine = shaped(new EngineComponent("T/Engine"));
        engine->power = 5.0f;
        engine->impulse = 10.0f;
        engine->soundCueExtension = "_small";
        reactor = shaped(new EnergyComponent("T/Reactor"));
        reactor->output = 10.0f;
        reactor->capacity = 0.0f;
        laser = shaped(new WeaponComponent("T/Laser"));
        laser->mountType = WEAPON_MOUNT_TURRET_LIGHT;
        laser->range = 300.0f;
        shieldGenerator = shaped(new ShieldComponent("T/Shield"));
        shieldGenerator->energy = 50;
        plating = shaped(new ArmorComponent("T/Plating"));
        plating->massFactor = 0.5f;
    }
    void TearDown() override
    {
        releaseShipRegistries();
        resetSpaceshipLayoutIds();
    }

    // A registered one-cell component.
    template <class Component>
    Component* shaped(Component* component, const std::string& shape = "100000000000000000")
    {
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        board.LinkEndChild(new TiXmlText(shape));
        element.InsertEndChild(board);
        element.InsertEndChild(TiXmlElement("shipComponentClass"));
        component->readShipFields(element);
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", component->id, component);
        return component;
    }

    // A ship hull of 6 x 2 cells, hit points 100, mass 10; light mounts 0 (symmetry copy 1000) on cell (0, 0)
    // and 1 on cell (1, 0).
    ShipHull* hullOf(const std::string& id)
    {
        auto* made = new ShipHull(id);
        made->hulltype = 0;
        made->race = 0;
        made->hitpoints = 100;
        made->mass = 10.0f;
        made->layoutBoard.resize(20, 12);
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t col = 0; col < 6; ++col)
                made->layoutBoard.setCell(col, row, 1);
        mountOn(*made, 0, Ogre::Vector3(1, 0, 2));
        mountOn(*made, 1, Ogre::Vector3(-1, 0, 2));
        mountOn(*made, 1000, Ogre::Vector3(1, 0, -2));
        made->getWeaponMount(WEAPON_MOUNT_TURRET_LIGHT, 0)->symmetryCopies.insert(1000);
        made->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 0, 0, 0);
        made->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 1, 1, 0);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", id, made);
        return made;
    }

    static void mountOn(ShipHull& on, int32_t id, const Ogre::Vector3& position)
    {
        auto* mount = new WeaponMount(id, WEAPON_MOUNT_TURRET_LIGHT);
        mount->position = position;
        mount->orientation = Ogre::Quaternion::IDENTITY;
        on.addWeaponMount(mount);
    }

    // A layout of the hull with the components placed left to right on the first row (weapons on cell 0 and
    // 1 land on the bound mounts).
    SpaceshipLayout layoutWith(const std::vector<ShipComponent*>& components, ShipHull* of = nullptr)
    {
        SpaceshipLayout layout(L"Lancer", nextSpaceshipLayoutId(), of ? of : hull);
        int32_t x = 0;
        for (ShipComponent* component : components)
            layout.addComponent(x++, 0, component, ORIENTATION_HORIZONTAL);
        return layout;
    }

    // A ship of the layout at the origin, faction 0, system 1.
    std::unique_ptr<Spaceship> shipOf(const SpaceshipLayout& layout)
    {
        return std::make_unique<Spaceship>(21, SPACEUNIT_SPACESHIP, 0, 1, Ogre::Vector3::ZERO, &layout);
    }

    TempProfile profile{true};
    MotionGlobals globals{profile};
    FakeShipModel model;
    ShipHull* hull = nullptr;
    EngineComponent* engine = nullptr;
    EnergyComponent* reactor = nullptr;
    WeaponComponent* laser = nullptr;
    ShieldComponent* shieldGenerator = nullptr;
    ArmorComponent* plating = nullptr;
};
