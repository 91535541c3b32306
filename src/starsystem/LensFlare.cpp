/*
 * Reads flares from an XML set and draws each as one textured quad in its own section of a single
 * manual object. The vectors distances, radii and uvs run in step with the sections: entry i
 * describes section i, and later updates rely on that. load feeds addFlare, which appends to both
 * sides. After that, updatePositions rewrites the quads from the sun's pixel position, and
 * setVisible shows the node or hides it and collapses the quads.
 */
#include "starsystem/LensFlare.h"

#include <cmath>
#include <sstream>

#include <OgreAxisAlignedBox.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ScreenSize.h"
#include "platform/Paths.h"

namespace {

void logFlare(const std::string& text) { writeLog("LensFlare: " + text, "log.txt"); }

// A finite number from the attribute; false when it is missing or does not parse whole.
bool readNumber(const TiXmlElement* element, const char* attribute, float& out)
{
    // A missing element is handled like a missing attribute, so readFlare can pass child lookups
    // straight in. On failure out keeps its old value; "1e99", for instance, overflows a float and
    // is refused.
    const char* text = element ? element->Attribute(attribute) : nullptr;
    if (!text)
        return false;
    std::istringstream stream(text);
    float value = 0.0f;
    stream >> value;
    if (stream.fail() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool readFlare(const TiXmlElement* flare, float& distance, float& radius, std::array<float, 4>& uv)
{
    const TiXmlElement* uvs = flare->FirstChildElement("UVCoords");
    // Reading stops at the first number that fails, so the outputs may be partly filled; the
    // caller must drop them when this returns false.
    return readNumber(flare->FirstChildElement("Position"), "distance", distance) &&
           readNumber(flare->FirstChildElement("Radius"), "value", radius) && readNumber(uvs, "left", uv[0]) &&
           readNumber(uvs, "top", uv[1]) && readNumber(uvs, "right", uv[2]) && readNumber(uvs, "bottom", uv[3]);
}

} // namespace

LensFlare::LensFlare(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager)
{
    // Node and object have fixed names, and Ogre throws on a duplicate name, so one scene manager
    // can hold only one LensFlare at a time.
    node = sceneManager->getRootSceneNode()->createChildSceneNode("FlareNode", Ogre::Vector3::ZERO,
                                                                   Ogre::Quaternion::IDENTITY);
    object = sceneManager->createManualObject("LensFlareMain");
    object->setRenderQueueGroup(RENDER_QUEUE);
    // The vertices are normalised screen coordinates.
    object->setUseIdentityView(true);
    object->setUseIdentityProjection(true);
    object->setQueryFlags(0);
    // The quads lie in screen coordinates, so a box around them would mean nothing to the camera's
    // culling. An infinite box keeps the object from being culled.
    object->setBoundingBox(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE));
    node->attachObject(object);
    load(DEFAULT_SET);
    // No sun is seen before the first frame's query.
    setVisible(false);
}

LensFlare::~LensFlare() = default;

size_t LensFlare::load(const std::string& setName, const std::string& file)
{
    TiXmlDocument document;
    if (!document.LoadFile(toPosixPath(file).c_str())) {
        logFlare("cannot read " + file + ": no flares");
        return 0;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* set = root ? root->FirstChildElement(setName.c_str()) : nullptr;
    if (!set) {
        logFlare(file + " has no set " + setName + ": no flares");
        return 0;
    }
    const TiXmlElement* materialElement = set->FirstChildElement("Material");
    const char* name = materialElement ? materialElement->Attribute("name") : nullptr;
    if (!name || !*name) {
        logFlare("set " + setName + " of " + file + " names no material: no flares");
        return 0;
    }
    // Sections made by an earlier load keep the material they were begun with; only flares added
    // from here on use the new one.
    material = name;
    size_t added = 0;
    size_t index = 0;
    // Every sibling after the first "Flare" is a flare, whatever its name.
    for (const TiXmlElement* flare = set->FirstChildElement("Flare"); flare; flare = flare->NextSiblingElement(), ++index) {
        // radii also holds flares from earlier calls, so the limit applies to the object's total.
        if (radii.size() >= MAX_FLARES) {
            logFlare("set " + setName + " holds more than " + std::to_string(MAX_FLARES) + " flares: the rest skipped");
            break;
        }
        float distance = 0.0f, radius = 0.0f;
        std::array<float, 4> uv{};
        if (!readFlare(flare, distance, radius, uv)) {
            // index counts skipped flares as well, so the logged number is the zero-based place in
            // the file, not the section number.
            logFlare("flare " + std::to_string(index) + " of set " + setName + " lacks a number: skipped");
            continue;
        }
        addFlare(distance, radius, uv);
        ++added;
    }
    return added;
}

void LensFlare::addFlare(float distance, float radius, const std::array<float, 4>& uv)
{
    // One entry in each vector must go with exactly one begin and end pair below, or the section
    // numbers used by beginUpdate would shift against the vectors.
    distances.push_back(distance);
    radii.push_back(radius);
    uvs.push_back(uv);
    // A material the engine does not know draws with its default; say so once.
    static bool warned = false;
    if (!warned && !Ogre::MaterialManager::getSingleton().resourceExists(
                       material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)) {
        warned = true;
        logFlare("material '" + material + "' not found: the engine's default is used");
    }
    object->begin(material.empty() ? std::string("BaseWhiteNoLighting") : material,
                  Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // A placeholder at the screen centre, not yet corrected for the aspect ratio; updatePositions
    // gives the quad its real place and height.
    writeQuad(0.0f, 0.0f, radius, radius, uv);
    object->end();
}

void LensFlare::writeQuad(float cx, float cy, float rx, float ry, const std::array<float, 4>& uv)
{
    const float left = uv[0], top = uv[1], right = uv[2], bottom = uv[3];
    // Two triangles share the diagonal from (-rx, -ry) to (rx, ry). Both run counter-clockwise,
    // Ogre's default front side, so a changed corner order could make a quad vanish under
    // back-face culling.
    const struct {
        float x, y, u, v;
    } corners[6] = {{-rx, -ry, left, top},    {rx, ry, right, bottom}, {-rx, ry, left, bottom},
                    {-rx, -ry, left, top},    {rx, -ry, right, top},   {rx, ry, right, bottom}};
    for (const auto& corner : corners) {
        // In Ogre position starts a new vertex and textureCoord adds to it, so this order matters.
        object->position(cx + corner.x, cy + corner.y, 0.0f);
        object->textureCoord(corner.u, corner.v);
    }
}

void LensFlare::setVisible(bool value)
{
    // The sun's query runs while the frame draws, after the flare has been queued with its last visibility:
    // a flare hidden then still draws in this frame unless its quads shrink to nothing now (after a camera
    // jump that took the sun out of view it showed where the sun had been).
    if (visible && !value)
        for (size_t i = 0; i < radii.size(); ++i) {
            object->beginUpdate(i);
            writeQuad(0.0f, 0.0f, 0.0f, 0.0f, uvs[i]);
            object->end();
        }
    // Showing does not restore collapsed quads: after a hide, nothing can be seen until
    // updatePositions has written them again.
    visible = value;
    node->setVisible(value, true);
}

void LensFlare::updatePositions(float x, float y)
{
    if (radii.empty())
        return;
    const ScreenSize* screen = ScreenSize::getSingleton();
    // A screen size of zero or less counts as 1, which keeps the divisions below valid.
    const float w = float(screen->width > 0 ? screen->width : 1);
    const float h = float(screen->height > 0 ? screen->height : 1);
    // Pixels become coordinates from -1 to 1 with y pointing up. On a 1920 x 1080 screen the pixel
    // (1440, 270) gives sx = 0.5 and sy = 0.5.
    const float sx = x * 2.0f / w - 1.0f;
    const float sy = -(y * 2.0f / h - 1.0f);
    const float aspect = w / h;
    for (size_t i = 0; i < radii.size(); ++i) {
        // Distance 0 puts the flare on the sun, 1 on the screen centre and 2 on the mirrored
        // point: a sun at (0.5, 0.5) then gives (-0.5, -0.5).
        const float cx = sx * (1.0f - distances[i]);
        const float cy = sy * (1.0f - distances[i]);
        object->beginUpdate(i);
        // The aspect factor keeps the quad square in pixels. At 1920 x 1080 a radius of 0.1
        // becomes 0.1 by about 0.178, which is 96 pixels each way.
        writeQuad(cx, cy, radii[i], radii[i] * aspect, uvs[i]);
        object->end();
    }
}
