/*
 * Keeps at most one billboard in a shared set, and the billboard pointer doubles as the shown
 * state. show creates it, updatePosition and rotate change it, and hide gives it back; the
 * destructor hides too, so the set must outlive a marker that is shown.
 */
#include "starsystem/MarkerBillboard.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "core/Logging.h"
#include "scene/SpaceUnitVisual.h"

MarkerBillboard::MarkerBillboard(SpaceUnitVisual* owner, float size, Ogre::BillboardSet* billboardSet)
    : owner(owner), size(size), billboardSet(billboardSet)
{
}

MarkerBillboard::~MarkerBillboard() { hide(); }

void MarkerBillboard::show()
{
    // A second billboard would overwrite the pointer to the first, which could then no longer be
    // removed.
    if (billboard || !billboardSet)
        return;
    const Ogre::Vector3 position = owner ? owner->getPosition() : Ogre::Vector3::ZERO;
    billboard = billboardSet->createBillboard(position, Ogre::ColourValue::White);
    if (!billboard) {
        // A set without room and without auto-extension: the marker stays hidden.
        writeLog("MarkerBillboard: billboard set '" + billboardSet->getName() + "' is full, marker not shown",
                 "log.txt");
        return;
    }
    billboard->setDimensions(size, size);
    billboard->mDirection = Ogre::Vector3::UNIT_Y;
}

void MarkerBillboard::hide()
{
    if (!billboard)
        return;
    billboardSet->removeBillboard(billboard);
    // The set may reuse the removed billboard for another marker, so the pointer must not be kept.
    billboard = nullptr;
}

void MarkerBillboard::updatePosition()
{
    if (billboard && owner)
        billboard->setPosition(owner->getPosition());
}

void MarkerBillboard::rotate(float dt)
{
    // The turn adds up over calls: half a second adds 7.2 degrees, and a full circle takes 25
    // seconds.
    if (billboard)
        billboard->setRotation(billboard->getRotation() + Ogre::Degree(TURN_RATE * dt));
}
