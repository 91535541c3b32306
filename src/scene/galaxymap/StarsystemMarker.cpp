/*
 * Puts a star system on the galaxy map as a sun billboard plus ring markers. The sun lives in a
 * billboard set shared with other systems and chosen by colour key, so the marker has to take out
 * its own billboard when it is remade or destroyed. In the game a marker only toggles its rings,
 * while in the editor moving it also writes the new position back to the star system and its
 * group.
 */
#include "scene/galaxymap/StarsystemMarker.h"

#include <algorithm>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreSceneManager.h>

#include "core/Globals.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "starsystem/MarkerBillboard.h"

namespace {

bool editorMode() { return StartupOptions::getSingleton()->editor; }

Faction* localFactionOf(const Scene* scene)
{
    GameData* data = scene ? scene->getGameData() : nullptr;
    const int32_t id = LocalFaction::getId();
    return data && id >= 0 ? data->getFaction(id) : nullptr;
}

} // namespace

// activeRing and knownRing stay null outside the editor, so their users must check them.
StarsystemMarker::StarsystemMarker(Starsystem* starsystem, GalaxyMapScene* scene, float scale)
    : SpaceUnitVisual(starsystem->position * scale, starsystem, scene), scale(scale), starsystem(starsystem),
      galaxyMap(scene)
{
    createSunBillboard();
    highlightRing = makeRing("HighlightRadius");
    selectedRing = makeRing("SelectedRadius");
    if (editorMode()) {
        activeRing = makeRing("StarsystemActiveMarker");
        if (starsystem->active)
            activeRing->show();
        knownRing = makeRing("StarsystemKnownMarker");
        const Faction* local = localFactionOf(scene);
        if (local && local->exploredStarsystems.count(starsystem->id))
            knownRing->show();
    }
}

StarsystemMarker::~StarsystemMarker()
{
    // The set outlives this marker, and the billboard would stay visible in it if it were not
    // removed here.
    if (sunSet && sunBillboard)
        sunSet->removeBillboard(sunBillboard);
    sunBillboard = nullptr;
    highlightRing.reset();
    selectedRing.reset();
    activeRing.reset();
    knownRing.reset();
}

std::unique_ptr<MarkerBillboard> StarsystemMarker::makeRing(const char* setName) const
{
    Ogre::BillboardSet* set = nullptr;
    // Ogre's getBillboardSet throws for an unknown name, hence the question first. A missing set
    // reaches the ring as null.
    if (sceneManager && sceneManager->hasBillboardSet(setName))
        set = sceneManager->getBillboardSet(setName);
    return std::make_unique<MarkerBillboard>(const_cast<StarsystemMarker*>(this), RING_SIZE, set);
}

void StarsystemMarker::createSunBillboard()
{
    // Has to happen before sunSet is reassigned below: a billboard can only be removed from the
    // set that created it.
    if (sunSet && sunBillboard)
        sunSet->removeBillboard(sunBillboard);
    sunBillboard = nullptr;
    const Faction* local = localFactionOf(galaxyMap);
    int32_t key = starsystem->sunColorType;
    if (local) {
        // An entry alone is not enough, its value must be true. The avoided key then replaces the
        // system's own sun colour for the local faction.
        auto avoided = starsystem->avoidedBy.find(local->id);
        if (avoided != starsystem->avoidedBy.end() && avoided->second)
            key = GalaxyMapScene::AVOIDED_SUN_KEY;
    }
    sunSet = galaxyMap ? galaxyMap->getSunSet(key) : nullptr;
    if (!sunSet)
        return; // a colour without a set shows no sun
    const float starsystemsScale = Globals::getSingleton()->getNumberOrZero("sceneVariables", "galaxyMap",
                                                                            "starsystemsScale");
    // A negative scale value would turn the billboard inside out: it shows nothing instead.
    const float size = std::max(0.0f, static_cast<float>(starsystem->scale) * scale * starsystemsScale);
    sunBillboard = sunSet->createBillboard(starsystem->position * scale, Ogre::ColourValue::White);
    if (sunBillboard)
        sunBillboard->setDimensions(size, size);
}

void StarsystemMarker::setPosition(const Ogre::Vector3& position)
{
    SpaceUnitVisual::setPosition(position);
    if (!editorMode())
        return;
    for (MarkerBillboard* ring : {highlightRing.get(), selectedRing.get(), activeRing.get(), knownRing.get()})
        if (ring)
            ring->updatePosition();
    // The position is stored unscaled and before updateCenter, which is handed the star system
    // map. The sun gets the scaled position, as in createSunBillboard.
    starsystem->position = position;
    if (sunBillboard)
        sunBillboard->setPosition(position * scale);
    GameData* data = galaxyMap ? galaxyMap->getGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    if (StarsystemGroup* group = galaxy ? galaxy->findGroupOfStarsystem(starsystem) : nullptr)
        group->updateCenter(galaxy->getStarsystemMap());
}

// Touches only the selection ring, so a highlight shown at the same time stays.
void StarsystemMarker::setSelected(bool selected)
{
    if (!selectedRing)
        return;
    if (selected)
        selectedRing->show();
    else
        selectedRing->hide();
}
