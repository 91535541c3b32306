/*
 * Sets up a screen-space overlay that starts hidden and whose corners can be rewritten cheaply
 * while a box is drawn.
 */
#include "scene/SelectionRectangle.h"

#include <OgreMaterialManager.h>
#include <OgreRenderQueue.h>
#include <OgreResourceGroupManager.h>

#include "core/Logging.h"

const char* const SelectionRectangle::MATERIAL = "WhiteTrans33";

SelectionRectangle::SelectionRectangle() : Ogre::Rectangle2D(true, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE)
{
    // The corners are device coordinates, so no world-space box fits them; an infinite one keeps
    // frustum culling from dropping the rectangle.
    Ogre::AxisAlignedBox infinite;
    infinite.setInfinite();
    setBoundingBox(infinite);
    // No bits set means no query mask can match it.
    setQueryFlags(0);
    // Over the scene's own queues, under the GUI's overlay queue.
    setRenderQueueGroup(Ogre::RENDER_QUEUE_9);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        MATERIAL, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // A missing material is only logged; construction goes on.
    if (material)
        setMaterial(material);
    else
        writeLog(std::string("SelectionRectangle: material '") + MATERIAL + "' not found", "log.txt");
    setVisible(false);
}

SelectionRectangle::~SelectionRectangle() = default;
