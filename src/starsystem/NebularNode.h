#pragma once
// The 3-D object of one nebula (unit kind 13) in the star-system view: a node "Nebular/<id>" at the nebula's
// place holding a cloud of camera-facing billboards spread over spheres around it, drawn with the nebula
// template's material, colour and billboard scaling. Owned by the scene that shows it; the scene manager
// owns node and billboard set, which the visual destroys with itself.
#include <cstdint>

#include "scene/SpaceUnitVisual.h"

class NebularData;

namespace Ogre {
class BillboardSet;
}

class NebularNode : public SpaceUnitVisual {
public:
    // Hostile sizes (savegames, the host, the console) cannot make more billboards than this.
    static constexpr uint32_t MAX_BILLBOARDS = 4096;

    // The size factor multiplies the billboards' sides: the scene's scale from the visual factory, 1 for
    // the scene's own nebulae. Without a template the node shows nothing.
    NebularNode(NebularData* nebula, Scene* scene, float sizeFactor);
    ~NebularNode() override;

    // The cloud never changes.
    bool update(float dt, GameData* gameData) override;

    // The shown nebula; null once the unit went.
    NebularData* getNebula() const;
    Ogre::BillboardSet* getBillboardSet() const { return billboardSet; }
    float getSizeFactor() const { return sizeFactor; }

    // trunc(trunc(size / sqrt(size)) / scaling), at most MAX_BILLBOARDS; 0 for a size or scaling that is not
    // a positive finite number.
    static uint32_t billboardCount(float size, float scaling);

private:
    void buildCloud(NebularData* nebula);

    float sizeFactor;
    Ogre::BillboardSet* billboardSet = nullptr;
};

// The visual factory's nebula (kind 13), added to nothing: the caller adds it.
NebularNode* createNebularNode(NebularData* nebula, Scene* scene, float sizeFactor);
