/*
 * Turns a hull into a comparable list of the weapons it would carry. The constructor makes the
 * test weapons, arm() places them on a layout, and weaponsOf() builds the instances of that layout
 * and reduces each to plain values. Running weaponsOf() on two hulls and passing both lists to
 * expectSameWeapons() shows whether their mounts agree. The same HullWeapons object can serve both
 * hulls, since arming doesn't change it.
 */
#pragma once
// Arming a hull for tests that compare two copies of one hull: one test weapon per mount type, a weapon on
// every mount, and what each weapon instance shows of its mount, independent of which hull object owns it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ships/ComponentPlacement.h"
#include "ships/ShipHull.h"
#include "ships/SlotBoard.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "ships/WeaponMountPose.h"

// Holds values and an index but no pointers, so the entries stay valid after the layout and its
// instances are gone.
struct WeaponSeen {
    int32_t number;
    int32_t mountType;
    int32_t mountId;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    size_t placement;
};

class HullWeapons {
public:
    explicit HullWeapons(std::initializer_list<int32_t> mountTypes)
    {
        for (int32_t type : mountTypes) {
            auto weapon = std::make_unique<WeaponComponent>("Test/Weapon/" + std::to_string(type));
            weapon->mountType = type;
            weapons.push_back(std::move(weapon));
        }
    }

    // Null for a type that wasn't given to the constructor; arm() leaves mounts of such a type
    // empty. If a type was given twice, the first weapon is used.
    WeaponComponent* weaponFor(int32_t type) const
    {
        for (const auto& weapon : weapons)
            if (weapon->mountType == type)
                return weapon.get();
        return nullptr;
    }

    // A weapon on every board cell bound to a mount; a hull with mounts but no bound cells (xor) gets one
    // weapon per mount on the first row, which it hands out in mount order.
    void arm(SpaceshipLayout& layout, const ShipHull& hull) const
    {
        const int32_t cols = SlotBoard::layoutBoardCols();
        const int32_t rows = SlotBoard::layoutBoardRows();
        // Set only when a component was really accepted, so a hull whose bound cells all refuse
        // their weapon also falls through to the first-row placement.
        bool bound = false;
        for (const auto& type : hull.getBoardMounts())
            for (int32_t x = 0; x < cols; ++x)
                for (int32_t y = 0; y < rows; ++y)
                    if (hull.getBoardMount(type.first, x, y) && weaponFor(type.first) &&
                        layout.addComponent(x, y, weaponFor(type.first), 0))
                        bound = true;
        if (bound)
            return;
        // The column runs on across mount types: two mounts of one type and one of the next fill
        // columns 0, 1 and 2. Mounts beyond the board's width get no weapon.
        int32_t x = 0;
        for (const auto& type : hull.getWeaponMounts())
            for (size_t i = 0; i < type.second.size() && weaponFor(type.first) && x < cols; ++i)
                layout.addComponent(x++, 0, weaponFor(type.first), 0);
    }

    std::vector<WeaponSeen> weaponsOf(ShipHull* hull) const
    {
        SpaceshipLayout layout(L"armed", nextSpaceshipLayoutId(), hull);
        arm(layout, *hull);
        int32_t counter = -1;
        SpaceshipLayout::InstanceMap instances;
        std::vector<WeaponMountPose> poses;
        layout.createShpComponentInstances(counter, instances, poses, nullptr, Ogre::Vector3::ZERO,
                                           Ogre::Quaternion::IDENTITY, 0);
        std::vector<WeaponSeen> seen;
        for (const auto& entry : instances) {
            const auto* weapon = dynamic_cast<const WeaponInstance*>(entry.second);
            if (weapon && weapon->mount) {
                // Position of the weapon's component in the layout, found by comparing addresses.
                // An index can be compared between two layouts where the pointer can't; if nothing
                // matches it equals the number of components.
                size_t placement = 0;
                while (placement < layout.getComponents().size() &&
                       layout.getComponents()[placement].get() != weapon->placement)
                    ++placement;
                seen.push_back({weapon->instanceNumber, weapon->mount->type, weapon->mount->mountId,
                                weapon->position, weapon->mount->orientation, placement});
            }
            // The instances are released here, weapons or not, after their values have been copied
            // out.
            delete entry.second;
        }
        return seen;
    }

private:
    std::vector<std::unique_ptr<WeaponComponent>> weapons;
};

inline void expectSameWeapons(const std::vector<WeaponSeen>& seen, const std::vector<WeaponSeen>& expected,
                              const std::string& hullId)
{
    // Stops this function before the loop could index past a shorter list. Below, entries are
    // compared pairwise, so the order of the weapons must match too.
    ASSERT_EQ(seen.size(), expected.size()) << hullId;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].number, expected[i].number) << hullId << " weapon " << i;
        EXPECT_EQ(seen[i].mountType, expected[i].mountType) << hullId << " weapon " << i;
        EXPECT_EQ(seen[i].mountId, expected[i].mountId) << hullId << " weapon " << i;
        EXPECT_EQ(seen[i].position, expected[i].position) << hullId << " weapon " << i;
        EXPECT_EQ(seen[i].orientation, expected[i].orientation) << hullId << " weapon " << i;
        EXPECT_EQ(seen[i].placement, expected[i].placement) << hullId << " weapon " << i;
    }
}
