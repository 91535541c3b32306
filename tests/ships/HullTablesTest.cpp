// The hull and mount vocabularies: every parser compares whole texts and falls back as the tables say.
#include <gtest/gtest.h>

#include "ships/HullTables.h"
#include "ships/WeaponMountType.h"

TEST(HullTablesTest, ParsersAndTheirFallbacks)
{
    // The fallback differs by parser: an unknown hull size gives 5, a purpose 3, a target size -1,
    // a mount side 4 and an exhaust size 5. Case counts, so "Light" is unknown as a hull size. The
    // target table accepts the spelling "missles", and data files have to use it.
    const struct {
        int32_t (*parse)(const std::string&);
        const char* text;
        int32_t value;
    } cases[] = {
        {hullSizeFromName, "light", 0},      {hullSizeFromName, "tail", 4},       {hullSizeFromName, "Light", 5},
        {hullPurposeFromName, "m", 2},       {hullPurposeFromName, "civil", 0},   {hullPurposeFromName, "s", 1},
        {hullPurposeFromName, "x", 3},       {targetSizeFromName, "missles", 0},  {targetSizeFromName, "missiles", -1},
        {targetSizeFromName, "light", 2},    {targetSizeFromName, "small", 2},    {targetSizeFromName, "structure", 5},
        {mountSideFromName, "r", 1},         {mountSideFromName, "b", 3},         {mountSideFromName, "left", 4},
        {exhaustSizeFromName, "titan", 4},   {exhaustSizeFromName, "tail", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.parse(c.text)) << c.text;
    EXPECT_EQ("unknown", hullSizeName(5));
    EXPECT_EQ("military", hullPurposeName(2));
    EXPECT_EQ("unknown", hullPurposeName(3));
}

TEST(HullTablesTest, WeaponMountTypesTakeShortNamesForTurrets)
{
    // A bare size means a turret: "light" gives 2 and not 0, the number of "fighter_light".
    EXPECT_EQ(2, weaponMountTypeFromName("light"));
    EXPECT_EQ(3, weaponMountTypeFromName("medium"));
    EXPECT_EQ(4, weaponMountTypeFromName("turret_heavy"));
    EXPECT_EQ(6, weaponMountTypeFromName("longaxis_heavy"));
    // The prefix may be left out but not doubled, so this text matches no type.
    EXPECT_EQ(-1, weaponMountTypeFromName("turret_turret_light"));
    EXPECT_EQ("fighter_light", weaponMountTypeName(0));
    // Valid numbers run from 0 to 6, and both sides beyond that range share one name.
    EXPECT_EQ("undefined", weaponMountTypeName(7));
    EXPECT_EQ("undefined", weaponMountTypeName(-1));
}
