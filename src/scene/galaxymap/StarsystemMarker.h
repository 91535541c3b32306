#pragma once
// One star system on the galaxy map: its sun billboard in the map's shared sun sets and the rings that mark
// it highlighted or selected (in the editor also active and known). Made and owned by the galaxy map scene;
// the star system only points at it.
#include <memory>

#include "scene/SpaceUnitVisual.h"

namespace Ogre {
class Billboard;
class BillboardSet;
}
class GalaxyMapScene;
class MarkerBillboard;
class Starsystem;

class StarsystemMarker : public SpaceUnitVisual {
public:
    // The rings' edge length.
    static constexpr float RING_SIZE = 25.0f;

    // At the system's position x scale.
    StarsystemMarker(Starsystem* starsystem, GalaxyMapScene* scene, float scale);
    ~StarsystemMarker() override;

    // The sun billboard in the set of the system's colour key; made again when the avoid flag changes.
    void createSunBillboard();
    // Editor mode moves the rings, the stored system position and the sun with the marker; the game does not.
    void setPosition(const Ogre::Vector3& position) override;
    void setSelected(bool selected) override;

    Starsystem* getStarsystem() const { return starsystem; }
    Ogre::BillboardSet* getSunSet() const { return sunSet; }
    Ogre::Billboard* getSunBillboard() const { return sunBillboard; }
    MarkerBillboard* getHighlightRing() const { return highlightRing.get(); }
    MarkerBillboard* getSelectedRing() const { return selectedRing.get(); }
    MarkerBillboard* getActiveRing() const { return activeRing.get(); }
    MarkerBillboard* getKnownRing() const { return knownRing.get(); }

private:
    std::unique_ptr<MarkerBillboard> makeRing(const char* setName) const;

    float scale;
    Starsystem* starsystem;
    GalaxyMapScene* galaxyMap;
    Ogre::BillboardSet* sunSet = nullptr;
    Ogre::Billboard* sunBillboard = nullptr;
    std::unique_ptr<MarkerBillboard> highlightRing;
    std::unique_ptr<MarkerBillboard> selectedRing;
    std::unique_ptr<MarkerBillboard> activeRing;
    std::unique_ptr<MarkerBillboard> knownRing;
};
