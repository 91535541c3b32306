// A match generated from the shipped globals and colour pairs: every system has a planet within the orbits,
// the factions get home systems whose home planets can be prepared.
#include "galaxy/GalaxyWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/StarsystemColorPair.h"

namespace {
// Swaps the small test globals for the shipped ones. Cleanup stays with the base destructor, which
// releases the colour pairs and the globals.
class ShippedContentTest : public GalaxyTest {
protected:
    ShippedContentTest()
    {
        // The base constructor has already loaded the small keys; they must go first so that no
        // test value mixes with the shipped ones.
        Globals::destroySingleton();
        Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
        loadStarsystemColors((std::string(VR_CONTENT_DIR) + "/data/StarsystemColors.xml").c_str());
    }
};
} // namespace

TEST_F(ShippedContentTest, AMatchFromTheShippedGlobalsHasPlanetsAndHomes)
{
    const Globals& globals = *Globals::getSingleton();
    const int orbits = static_cast<int>(globals.getNumberOrZero("galaxyParameters", "system", "numberOfOrbits"));
    // These limits are what the planet checks below rest on: at least one planet drawn, and no
    // more than there are orbits.
    ASSERT_GE(globals.getNumberOrZero("galaxyParameters", "system", "minPlanets"), 1.0f);
    ASSERT_LE(globals.getNumberOrZero("galaxyParameters", "system", "maxPlanets"), static_cast<float>(orbits));
    EXPECT_EQ(0.0f, globals.getNumberOrZero("galaxyParameters", "galaxy", "randomSeed")) << "every match differs";

    // The constructor taking creation parameters builds the galaxy and the factions itself, so
    // nothing is generated by hand here.
    GameData match(new GameCreationParameters(), "Server");
    ASSERT_TRUE(match.isInitialised());
    const GalaxyData* galaxy = match.getGalaxy();
    ASSERT_NE(nullptr, galaxy);
    ASSERT_FALSE(galaxy->getStarsystems().empty());
    EXPECT_FALSE(galaxy->getStarlanes().empty());
    bool tinted = false;
    for (const Starsystem* system : galaxy->getStarsystems()) {
        EXPECT_GE(system->planets.size(), 1u);
        EXPECT_LE(system->planets.size(), static_cast<size_t>(orbits));
        // One system that isn't white is enough, as white is also what a system gets when no pair
        // is found.
        tinted |= system->primaryColor != Ogre::ColourValue::White;
    }
    EXPECT_TRUE(tinted) << "colour pairs from the shipped file";
    EXPECT_FALSE(logHas("StarsystemColors")) << "no pair was missing";

    ASSERT_FALSE(match.getFactions().empty());
    for (const auto& entry : match.getFactions()) {
        Starsystem* home = galaxy->getStarsystem(entry.second->homeSystemID);
        ASSERT_NE(nullptr, home);
        // Choosing may create a planet, so the returned id is looked up to show that it is
        // registered.
        const int32_t planet = home->chooseHomePlanet(*entry.second);
        EXPECT_NE(nullptr, match.getSpaceUnit(planet));
    }
}
