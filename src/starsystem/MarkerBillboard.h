#pragma once
// One camera-facing square marker that follows a visual (a galaxy-map star system, a planet, the
// star-system view's own marker): shown and hidden on request, turned when its owner asks. Its billboard
// lives in a set that others own; the marker only adds and removes its own billboard.
namespace Ogre {
class Billboard;
class BillboardSet;
}
class SpaceUnitVisual;

class MarkerBillboard {
public:
    // Degrees per second of rotate.
    static constexpr float TURN_RATE = 14.4f;

    // Hidden until shown; neither the owner nor the set is owned.
    MarkerBillboard(SpaceUnitVisual* owner, float size, Ogre::BillboardSet* billboardSet);
    ~MarkerBillboard();
    MarkerBillboard(const MarkerBillboard&) = delete;
    MarkerBillboard& operator=(const MarkerBillboard&) = delete;

    // A white size x size billboard at the owner's position, facing along +Y; nothing when shown already.
    void show();
    void hide();
    // These two act only while shown.
    void updatePosition();
    void rotate(float dt);

    bool isShown() const { return billboard != nullptr; }
    Ogre::Billboard* getBillboard() const { return billboard; }
    Ogre::BillboardSet* getBillboardSet() const { return billboardSet; }

private:
    SpaceUnitVisual* owner;
    float size;
    Ogre::Billboard* billboard = nullptr;
    Ogre::BillboardSet* billboardSet;
};
