// The star-system editor's planets on their orbits: the orbit arithmetic, a new planet on the free orbit
// nearest to the last right click, deleting the hovered planet, the names renumbered from the inside out, and
// a planet dragged around its orbit.
#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/MouseState.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetGeneration.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/Scene3D.h"

namespace {

const int32_t BUTTON_LEFT = 1;
const int32_t CONSISTENCY_GAS = 1;
const int32_t CONSISTENCY_DRAWN = -1;
// More orbits than this are no layout a person edits: the globals are refused rather than searched.
const int MAX_ORBITS = 100000;

// Checked ahead of the distance tests because every comparison with NaN is false: a NaN point
// would pass a test such as length() < MIN_PLANET_CLICK_DISTANCE.
bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A global truncated towards zero; a value that is no finite number, or lies beyond an int, reads as 0.
int truncatedGlobal(float value)
{
    // Half the int range is the limit because INT_MAX itself rounds up to 2^31 as a float, which
    // the cast could not hold; the half rounds to 2^30 and fits.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<float>(std::numeric_limits<int>::max() / 2))
        return 0;
    return static_cast<int>(value);
}

// Gives the visual as a planet only while it is alive and still has its unit; null input gives
// null. Dragging also runs the previously selected planet through it, so a dead one is left alone.
PlanetVisual* hoveredPlanet(SpaceUnitVisual* visual)
{
    if (!visual || visual->isDead() || visual->getUnitKind() != SPACEUNIT_PLANET || !visual->getSpaceUnit())
        return nullptr;
    return dynamic_cast<PlanetVisual*>(visual);
}

void showMarker(MarkerBillboard* marker, bool shown)
{
    if (marker)
        shown ? marker->show() : marker->hide();
}

} // namespace

// ---- orbits ----------------------------------------------------------------------------------------------

OrbitLayout OrbitLayout::fromGlobals()
{
    const Globals* globals = Globals::getSingleton();
    OrbitLayout layout;
    layout.numberOfOrbits = truncatedGlobal(globals->getNumberOrZero("galaxyParameters", "system", "numberOfOrbits"));
    layout.orbitDistance =
        static_cast<float>(truncatedGlobal(globals->getNumberOrZero("galaxyParameters", "system", "orbitDistance")));
    layout.sunToFirstOrbit =
        static_cast<float>(truncatedGlobal(globals->getNumberOrZero("galaxyParameters", "system", "sunToFirstOrbit")));
    const float factor = globals->getNumberOrZero("galaxyParameters", "system", "planetsPositionFactor");
    layout.positionFactor = std::isfinite(factor) ? factor : 0.0f;
    return layout;
}

// Two orbits are the minimum because the highest orbit handed out is numberOfOrbits - 1: with 2
// there is just orbit 1 to place a planet on.
bool OrbitLayout::usable() const
{
    return positionFactor > 0.0f && orbitDistance > 0.0f && numberOfOrbits >= 2 && numberOfOrbits <= MAX_ORBITS;
}

// The inverse of radius(), with a fraction for points between orbits. With factor 2,
// sunToFirstOrbit 10 and orbitDistance 5, a point 50 from the star gives (50 / 2 - 10) / 5 = 3,
// and radius(3) gives 2 * (10 + 15) = 50 again. A zero factor or distance makes the result
// infinite or NaN, which both callers test for.
float OrbitLayout::orbitValue(const Ogre::Vector3& point) const
{
    return (point.length() / positionFactor - sunToFirstOrbit) / orbitDistance;
}

float OrbitLayout::radius(int orbit) const
{
    return positionFactor * (sunToFirstOrbit + orbitDistance * static_cast<float>(orbit));
}

// Rounds to the nearest orbit, so float error in a stored position does not shift it: 2.98 and
// 3.02 both give 3. The result may be 0 or negative for a planet close to the star. On false,
// orbit is left as it was.
bool OrbitLayout::planetOrbit(const Ogre::Vector3& position, int& orbit) const
{
    if (!finite(position))
        return false;
    const float value = std::floor(orbitValue(position) + 0.5f);
    // Bounds the value before the cast to int, which is undefined for floats outside the int
    // range.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<float>(MAX_ORBITS) * 4.0f)
        return false;
    orbit = static_cast<int>(value);
    return true;
}

// Truncates where planetOrbit() rounds: a click at 3.9 aims at orbit 3. The result is clamped to
// 1..numberOfOrbits - 1, which needs a layout that passed usable(); a value that is not finite
// aims at orbit 1.
int OrbitLayout::aimedOrbit(const Ogre::Vector3& point) const
{
    const float value = orbitValue(point);
    if (!std::isfinite(value) || value < 1.0f)
        return 1;
    if (value >= static_cast<float>(numberOfOrbits))
        return numberOfOrbits - 1;
    const int aimed = static_cast<int>(value);
    return aimed < 1 ? 1 : (aimed >= numberOfOrbits ? numberOfOrbits - 1 : aimed);
}

// Searches outwards and inwards in turn, the outer neighbour first: aimed at 3 with 3 and 4 taken,
// it tries 4, then 2, and returns 2. It gives -1 when all orbits are taken. The aimed orbit must
// lie in range, as aimedOrbit() ensures, for the stop rule below to hold.
int OrbitLayout::freeOrbit(int aimed, const std::set<int>& occupied) const
{
    if (!occupied.count(aimed))
        return aimed;
    int outOfRange = 0;
    for (int step = 1;; ++step)
        for (int sign : {1, -1}) {
            const int candidate = aimed + sign * step;
            if (candidate < 1 || candidate >= numberOfOrbits) {
                // Two in a row out of range: both sides are used up.
                if (++outOfRange >= 2)
                    return -1;
                continue;
            }
            // A candidate in range restarts the count, so one exhausted side does not end the
            // search while the other still has orbits. With 4 orbits, aimed at 2 and 1 to 3 taken,
            // it tries 3 and 1, then 4 and 0 are both out and it gives up.
            outOfRange = 0;
            if (!occupied.count(candidate))
                return candidate;
        }
}

// Worked out from the positions, not the names. Planets sharing an orbit give one entry, and null
// planets or unreadable positions are left out.
std::set<int> OrbitLayout::occupiedOrbits(const std::vector<Planet*>& planets) const
{
    std::set<int> occupied;
    for (const Planet* planet : planets) {
        int orbit = 0;
        if (planet && planetOrbit(planet->position, orbit))
            occupied.insert(orbit);
    }
    return occupied;
}

// ---- the planet operations -------------------------------------------------------------------------------

bool StarsystemEditorController::createPlanet(bool gas)
{
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!shown || !data)
        return false;
    const OrbitLayout layout = OrbitLayout::fromGlobals();
    if (!layout.usable()) {
        writeLog("StarsystemEditorController: no planet made: the orbit globals (planetsPositionFactor, "
                 "orbitDistance above 0, numberOfOrbits 2 or more) are missing or wrong",
                 "log.txt");
        return false;
    }
    // The click is in scene units and planets are stored in unscaled system units, hence the
    // division; a scale that is not positive counts as 1.
    const float scale = scene->getSceneScale() > 0.0f ? scene->getSceneScale() : 1.0f;
    const Ogre::Vector3 point = mRightClickPoint / scale;
    if (!finite(point) || point.length() < MIN_PLANET_CLICK_DISTANCE) {
        writeLog("StarsystemEditorController: no planet made: the right click lies at the star", "log.txt");
        return false;
    }
    // A galaxy file gives a system no more planets than this: more would not come back from the saved file.
    if (shown->planets.size() >= static_cast<size_t>(Starsystem::MAX_CONTENTS)) {
        writeLog("StarsystemEditorController: no planet made: the star system holds the most planets a galaxy "
                 "file keeps",
                 "log.txt");
        return false;
    }
    if (SpaceUnitIDManager::getLastUsedID() > SpaceUnit::MAX_FILE_ID - 1) {
        writeLog("StarsystemEditorController: no unit id left, no planet made", "log.txt");
        return false;
    }
    std::set<int> occupied = layout.occupiedOrbits(shown->planets);
    const int orbit = layout.freeOrbit(layout.aimedOrbit(point), occupied);
    if (orbit < 0)
        return false;
    // Keeps the direction of the click and replaces its distance by the orbit's radius: a click at
    // (30, 0, 40), 50 from the star, with radius 100 gives (60, 0, 80).
    const Ogre::Vector3 position = point * (layout.radius(orbit) / point.length());
    // The orbit number in this name is provisional; renumberPlanets() below replaces it with the
    // planet's rank from the star.
    Planet* planet = generatePlanet(shown->name + L" - " + std::to_wstring(orbit), position, shown,
                                    gas ? CONSISTENCY_GAS : CONSISTENCY_DRAWN);
    if (!planet)
        return false;
    shown->planets.push_back(planet);
    if (!data->addSpaceUnit(planet, false)) {
        // Takes back the push above before deleting, so the system's list keeps no pointer to a
        // freed planet.
        shown->planets.pop_back();
        delete planet;
        return false;
    }
    // The set was built before the planet existed, so its orbit is added by hand. Renumbering
    // comes before the visual is made, which therefore finds the final name.
    occupied.insert(orbit);
    renumberPlanets(shown, occupied);
    scene->createUnitVisualIfSceneShown(planet);
    return true;
}

bool StarsystemEditorController::deleteHoveredPlanet()
{
    PlanetVisual* visual = hoveredPlanet(getHoveredObject());
    auto* planet = visual ? dynamic_cast<Planet*>(visual->getSpaceUnit()) : nullptr;
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = scene ? scene->getGameData() : nullptr;
    if (!planet || !shown || !data)
        return false;
    showMarker(visual->getHighlightMarker(), false);
    showMarker(visual->getSelectedMarker(), false);
    // Copied now because the planet is gone after removeAndDestroySpaceUnit(), yet the editor's
    // selected id is compared further down. The planet also leaves the system's list first, so the
    // renumbering at the end does not meet it.
    const int32_t id = planet->id;
    shown->removePlanet(planet);
    // Destroying the unit marks its visual dead; the scene takes it away with its plate.
    data->removeAndDestroySpaceUnit(id, false);
    setHoveredObject(nullptr);
    if (mSelectedPlanet == visual)
        mSelectedPlanet = nullptr;
    if (Editor* editor = findEditorScreen()) {
        editor->showSpaceUnitName(nullptr);
        if (editor->mSelectedPlanetId == id)
            editor->mSelectedPlanetId = -1;
    }
    // Closes the gap in the names: with planets on orbits 1, 3 and 4 named 1, 2 and 3, deleting
    // the one on orbit 3 renames the one on orbit 4 to 2.
    renumberPlanets(shown, OrbitLayout::fromGlobals().occupiedOrbits(shown->planets));
    return true;
}

// Names planets by their rank among the occupied orbits, not by orbit number: orbits 2, 5 and 9
// give 1, 2 and 3. Planets on orbits outside 1..numberOfOrbits keep their names.
void StarsystemEditorController::renumberPlanets(Starsystem* starsystem, const std::set<int>& occupied)
{
    if (!starsystem)
        return;
    const OrbitLayout layout = OrbitLayout::fromGlobals();
    // Both values are divisors in orbitValue(). This path does not go through usable(), so they
    // are tested here, and the orbit count is capped below for the same reason.
    if (layout.positionFactor == 0.0f || layout.orbitDistance == 0.0f)
        return;
    const int last = std::min(layout.numberOfOrbits, MAX_ORBITS);
    int counter = 1;
    for (int orbit = 1; orbit <= last; ++orbit) {
        if (!occupied.count(orbit))
            continue;
        // Of planets sharing an orbit only the first in list order is renamed.
        for (Planet* planet : starsystem->planets) {
            int own = 0;
            if (!planet || !layout.planetOrbit(planet->position, own) || own != orbit)
                continue;
            planet->name = starsystem->name + L" - " + std::to_wstring(counter);
            if (mPanel)
                mPanel->refreshPlanetPlate(planet);
            break;
        }
        // Steps once per occupied orbit, not per planet: two planets sharing an orbit use up one
        // number.
        ++counter;
    }
}

// Returns true only when the planet was moved. The selection and its marker change before the
// mouse point is tested, so a press that misses the plane still selects the planet.
bool StarsystemEditorController::dragPlanetOnOrbit(const MouseState& state)
{
    PlanetVisual* visual = hoveredPlanet(getHoveredObject());
    if (!visual || state.buttons != BUTTON_LEFT)
        return false;
    if (mSelectedPlanet && mSelectedPlanet != visual)
        if (PlanetVisual* before = hoveredPlanet(mSelectedPlanet))
            showMarker(before->getSelectedMarker(), false);
    mSelectedPlanet = visual;
    showMarker(visual->getSelectedMarker(), true);
    Ogre::Vector3 hit;
    if (!getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, hit, state.x, state.y) || !finite(hit))
        return false;
    SpaceUnit* planet = visual->getSpaceUnit();
    const float scale = getScene() && getScene()->getSceneScale() > 0.0f ? getScene()->getSceneScale() : 1.0f;
    const Ogre::Vector3 current = planet->position;
    const Ogre::Vector3 ground = hit / scale;
    if (ground.length() < MIN_PLANET_CLICK_DISTANCE || !finite(current))
        return false;
    // Kept at its distance from the star: the planet follows the mouse around its orbit.
    const Ogre::Vector3 moved = ground * (current.length() / ground.length());
    // The visual takes scene units and the unit system units; swapping them would misplace the
    // planet whenever the scale is not 1.
    visual->setPosition(moved * scale);
    planet->setPosition(moved);
    for (MarkerBillboard* marker : {visual->getHighlightMarker(), visual->getSelectedMarker(), visual->getOrbitMarker()})
        if (marker)
            marker->updatePosition();
    if (mPanel)
        mPanel->placeObjectPlates();
    return true;
}
