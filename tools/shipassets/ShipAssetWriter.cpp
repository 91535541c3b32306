/*
 * Turns a read ship asset description into Ogre meshes and skeletons, graph files and two XML
 * model lists below the content root. writeAll() runs the whole job and stops at the first
 * reported failure, leaving what was already written. For a model, modelGeometry() picks a shape
 * builder, the builders append lofts and boxes to one BoxGeometry, and writeMesh() copies that
 * into a temporary Ogre mesh, exports it and removes it again. Quads build their own textured
 * vertices, and the lists and graphs are assembled as text. The Ogre managers must exist before
 * writeAll() is called.
 */
#include "ShipAssetWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <vector>

#include <OgreBone.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreResourceGroupManager.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>
#include <OgreSubMesh.h>

const char* const ShipAssetWriter::TOOL_GROUP = "ShipAssetTool";

namespace {

// Collects one triangle list with six floats per vertex. Faces do not share vertices, since each
// corner carries its own face's normal for flat shading. The indices are 16 bits wide, so one
// model must stay within 65536 vertices; a box takes 24 of them and a loose triangle 3.
struct BoxGeometry {
    std::vector<float> vertices; // position, normal
    std::vector<uint16_t> indices;

    void addBox(const Ogre::Vector3& centre, const Ogre::Vector3& half)
    {
        static const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto& face : faces) {
            const Ogre::Vector3 normal(face[0], face[1], face[2]);
            // u, v and the normal form a right-handed set, as u cross v gives the normal back. The
            // corners below therefore run counter-clockwise seen from outside, which is the front
            // side for Ogre.
            const Ogre::Vector3 u = normal.perpendicular();
            const Ogre::Vector3 v = normal.crossProduct(u);
            const uint16_t first = static_cast<uint16_t>(vertices.size() / 6);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                const Ogre::Vector3 offset = normal + u * corner[0] + v * corner[1];
                // The product is taken per axis, so the offset of plus or minus 1 on each axis
                // scales to the half size there: centre 0 and half (5, 1, 2) give corners such as
                // (5, -1, 2).
                const Ogre::Vector3 point = centre + offset * half;
                vertices.insert(vertices.end(), {point.x, point.y, point.z, normal.x, normal.y, normal.z});
            }
            indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                           first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        }
    }

    // A flat-shaded triangle whose normal points away from `inside`; a degenerate one is left out.
    void addTriangle(Ogre::Vector3 a, Ogre::Vector3 b, Ogre::Vector3 c, const Ogre::Vector3& inside)
    {
        // The cross product is twice the triangle's area in length. Triangles whose two corners
        // meet in a tip fall under the limit and are dropped here, before normalising a zero
        // vector could go wrong.
        Ogre::Vector3 normal = (b - a).crossProduct(c - a);
        if (normal.squaredLength() < 1e-12f)
            return;
        normal.normalise();
        // The winding the caller used does not matter: if the normal looks towards the inside
        // point, two corners are swapped and the normal turned round with them, so that winding
        // and normal keep agreeing. The corners are taken by value for this swap.
        if (normal.dotProduct((a + b + c) / 3.0f - inside) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        const uint16_t first = static_cast<uint16_t>(vertices.size() / 6);
        for (const Ogre::Vector3& point : {a, b, c})
            vertices.insert(vertices.end(), {point.x, point.y, point.z, normal.x, normal.y, normal.z});
        indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
    }

    // The corners must go round the outline, since the quad is split along a to c. When c and d
    // coincide, as at the tip of a loft, the second triangle has no area and only the first
    // remains.
    void addQuad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c, const Ogre::Vector3& d,
                 const Ogre::Vector3& inside)
    {
        addTriangle(a, b, c, inside);
        addTriangle(a, c, d, inside);
    }
};

// One cross-section of a loft: its centre on the loft's axis (along x before the turn) and its two half sizes.
struct Section {
    // The same struct also carries fractions of the envelope on their way into scaledSections, so
    // the units depend on where a Section is used.
    float x, y, z;     // centre
    float halfHeight;  // along y
    float halfWidth;   // along z
};

// A hull piece swept through its sections: a polygon of `sides` corners per section (flat on top, or with a
// corner on top when `pointed`), joined face by face, closed at both ends; turned by `turn` and moved to
// `at` (so a piece can run along any axis).
void addLoft(BoxGeometry& geometry, const std::vector<Section>& sections, int sides,
             const Ogre::Quaternion& turn = Ogre::Quaternion::IDENTITY, const Ogre::Vector3& at = Ogre::Vector3::ZERO,
             bool pointed = false)
{
    const float step = Ogre::Math::TWO_PI / sides;
    // The flat variant sets the first corner half a step off the top. Six sides put corners at 60
    // and 120 degrees with a flat edge between them, but the top then lies at sin 60, about 0.87
    // of the half height. With four sides it is about 0.71. A pointed loft has a corner at 90
    // degrees and reaches the full half height.
    const float phase = pointed ? Ogre::Math::HALF_PI : std::fmod(Ogre::Math::HALF_PI - step / 2, step);
    std::vector<std::vector<Ogre::Vector3>> rings;
    std::vector<Ogre::Vector3> centres;
    for (const Section& section : sections) {
        const Ogre::Vector3 centre(section.x, section.y, section.z);
        std::vector<Ogre::Vector3> ring;
        for (int k = 0; k < sides; ++k) {
            const float angle = phase + Ogre::Math::TWO_PI * k / sides;
            // The section lies in the y-z plane at its x, and is turned before it is moved, so the
            // turn pivots on the loft's own origin and not on the model's.
            ring.push_back(at + turn * (centre + Ogre::Vector3(0.0f, section.halfHeight * std::sin(angle),
                                                                section.halfWidth * std::cos(angle))));
        }
        rings.push_back(ring);
        centres.push_back(at + turn * centre);
    }
    for (size_t s = 0; s + 1 < rings.size(); ++s) {
        // The middle of the axis between the two sections lies inside the piece as long as its
        // cross-sections are convex round their centres, which is what lets addTriangle turn each
        // side face outwards.
        const Ogre::Vector3 inside = (centres[s] + centres[s + 1]) * 0.5f;
        for (int k = 0; k < sides; ++k) {
            const int next = (k + 1) % sides;
            geometry.addQuad(rings[s][k], rings[s][next], rings[s + 1][next], rings[s + 1][k], inside);
        }
    }
    // The end caps, each seen from outside (their inside point lies towards the neighbouring section).
    for (size_t end : {size_t(0), rings.size() - 1}) {
        const size_t neighbour = end == 0 ? 1 : rings.size() - 2;
        // With fewer than two sections there is no neighbour to take an inside point from, and no
        // cap is made. The neighbour index computed above is not usable then, so this check must
        // come before it is used.
        if (rings.size() < 2)
            break;
        const Ogre::Vector3 inside = centres[end] + (centres[neighbour] - centres[end]) * 0.5f;
        // A fan from corner 0 closes the polygon with sides - 2 triangles, four for a six-sided
        // piece. An end section of size zero yields only degenerate ones, so a tip gets no cap.
        for (int k = 1; k + 1 < sides; ++k)
            geometry.addTriangle(rings[end][0], rings[end][k], rings[end][k + 1], inside);
    }
}

// A ring of blocks in the x-y plane (the gate's opening faces +z): length across, width thick, height deep.
void addRing(BoxGeometry& geometry, const AssetModel& model)
{
    const int blocks = 16;
    // The radius runs to the middle of the blocks, so that the block on an axis ends at half the
    // length: length 10 and width 2 give radius 4 and half 1, reaching 5. The blocks are not
    // turned along the ring but stay parallel to the axes.
    const float radius = (model.length - model.width) / 2;
    const float half = model.width / 2;
    for (int i = 0; i < blocks; ++i) {
        const float angle = Ogre::Math::TWO_PI * static_cast<float>(i) / blocks;
        geometry.addBox(Ogre::Vector3(radius * std::cos(angle), radius * std::sin(angle), 0.0f),
                        Ogre::Vector3(half, half, model.height / 2));
    }
}

// A lump: a core with four smaller knobs, fitting in length x height x width.
void addRock(BoxGeometry& geometry, const AssetModel& model)
{
    const Ogre::Vector3 half(model.length / 2, model.height / 2, model.width / 2);
    // The parts are scaled from the half sizes. The largest knob offset is 0.45 * 1.1 = 0.495, and
    // with the knob's own 0.4 it ends at 0.895 of the half size: outside the core's 0.7 and still
    // within the envelope. Larger values in the table can break that.
    geometry.addBox(Ogre::Vector3::ZERO, half * 0.7f);
    static const float knobs[4][3] = {{0.45f, 0.2f, 0.1f}, {-0.4f, -0.15f, 0.25f}, {0.1f, 0.45f, -0.35f},
                                      {-0.15f, -0.4f, -0.3f}};
    for (const auto& knob : knobs)
        geometry.addBox(Ogre::Vector3(knob[0], knob[1], knob[2]) * half * 1.1f, half * 0.4f);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The length is compared first, because the start position would wrap round for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The engine's size from its bone name ("engine-1_heavy"): a factor on the nacelle's thickness.
float engineSize(const std::string& bone)
{
    if (endsWith(bone, "_light"))
        return 0.7f;
    if (endsWith(bone, "_medium"))
        return 0.85f;
    if (endsWith(bone, "_heavy"))
        return 1.0f;
    // Also the answer for a name without any of the three endings above.
    return 1.2f; // giant
}

// Sections given as fractions of the model's envelope: x of the length, sizes of the half height and width.
std::vector<Section> scaledSections(const AssetModel& model, std::initializer_list<Section> fractions)
{
    std::vector<Section> sections;
    // The x fraction runs from -0.5 to 0.5 over the whole length, while the others are relative to
    // half the height or width. For length 10 and height 4, x 0.35 and halfHeight 0.6 become 3.5
    // and 1.2.
    for (const Section& f : fractions)
        sections.push_back({f.x * model.length, f.y * model.height / 2, f.z * model.width / 2,
                            f.halfHeight * model.height / 2, f.halfWidth * model.width / 2});
    return sections;
}

// A column from inside the hull up to a turret bone (and its mirror for a symmetric one), so the turret
// the weapon brings stands on something.
void addTurretSockets(BoxGeometry& geometry, const AssetModel& model, float rise)
{
    const float radius = std::min(model.height, model.width) * 0.1f;
    for (const AssetBone& bone : model.bones) {
        // A prefix test, so both spellings of turret bones count, "turret-light_1" as well as
        // "turret_light-1".
        if (bone.name.rfind("turret", 0) != 0)
            continue;
        // The bone is stored on one side only when its name ends in one of these symmetric
        // suffixes; the other side is the same place with z negated.
        std::vector<float> sides{bone.z};
        if (endsWith(bone.name, "_sym") || endsWith(bone.name, "_sym2") || endsWith(bone.name, "_sym3"))
            sides.push_back(-bone.z);
        for (float z : sides) {
            // The column starts rise below the bone and ends at the bone's own height, widening by
            // 1.3 so that the top forms a small platform. Callers pass rise as a share of the
            // model's height, enough to root it in the hull.
            const std::vector<Section> column{{0.0f, 0.0f, 0.0f, radius, radius},
                                              {rise, 0.0f, 0.0f, radius * 1.3f, radius * 1.3f}};
            // Along y: the loft's x axis turned up.
            addLoft(geometry, column, 6, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z),
                    Ogre::Vector3(bone.x, bone.y - rise, z));
        }
    }
}

// Engine nacelles at the engine bones, their nozzles past the stern.
void addNacelles(BoxGeometry& geometry, const AssetModel& model)
{
    for (const AssetBone& bone : model.bones) {
        if (bone.name.rfind("engine", 0) != 0)
            continue;
        // The thickness follows the smaller of height and width: for height 2 and width 4 a heavy
        // engine gets 2 * 0.2 * 1.0 = 0.4 and a light one 0.28.
        const float r = std::min(model.height, model.width) * 0.2f * engineSize(bone.name);
        const float l = model.length;
        // The bow is at +x, so the nozzle is the short narrow end 0.04 of the length behind the
        // bone, and the body runs forward from the bone for 0.26 of the length, tapering into the
        // hull.
        addLoft(geometry,
                {{bone.x - 0.04f * l, bone.y, bone.z, r * 0.8f, r * 0.8f},
                 {bone.x, bone.y, bone.z, r, r},
                 {bone.x + 0.18f * l, bone.y, bone.z, r, r},
                 {bone.x + 0.26f * l, bone.y, bone.z, r * 0.4f, r * 0.4f}},
                8);
    }
}

// The humans' hulls: a long six-sided body tapering to the bow, swept wings, a bridge aft and the nacelles.
void addFuselage(BoxGeometry& geometry, const AssetModel& model)
{
    // The sections run from stern to bow. The negative y fractions of the last two let the nose
    // droop a little below the axis.
    addLoft(geometry,
            scaledSections(model, {{-0.5f, 0.0f, 0.0f, 0.7f, 0.7f},
                                   {-0.35f, 0.0f, 0.0f, 1.0f, 0.9f},
                                   {0.05f, 0.0f, 0.0f, 1.0f, 0.75f},
                                   {0.35f, -0.05f, 0.0f, 0.6f, 0.45f},
                                   {0.5f, -0.1f, 0.0f, 0.12f, 0.1f}}),
            6);
    const float l = model.length, h = model.height, w = model.width;
    for (float side : {1.0f, -1.0f}) {
        // A flat wing: root chord along the hull, a shorter tip chord swept back.
        const float t = h * 0.05f;
        // The roots sit at 0.3 of the width, while the body is at least 0.35 wide on each side
        // along the chord, from -0.42 to 0.1 of the length. The open inner edge of the wing is
        // thus buried in the hull, so that only five faces are made and none for the root.
        const Ogre::Vector3 rootFront(0.1f * l, 0.0f, side * 0.3f * w), rootBack(-0.42f * l, 0.0f, side * 0.3f * w);
        const Ogre::Vector3 tipFront(-0.22f * l, 0.0f, side * 0.62f * w), tipBack(-0.45f * l, 0.0f, side * 0.62f * w);
        const Ogre::Vector3 up(0.0f, t, 0.0f);
        // One point in the middle of the wing serves all its faces, as addQuad needs it only to
        // tell inside from outside. That also lets both sides share the same corner order although
        // one mirrors the other.
        const Ogre::Vector3 inside = (rootFront + rootBack + tipFront + tipBack) / 4.0f;
        geometry.addQuad(rootFront + up, tipFront + up, tipBack + up, rootBack + up, inside);
        geometry.addQuad(rootFront - up, tipFront - up, tipBack - up, rootBack - up, inside);
        geometry.addQuad(tipFront + up, tipBack + up, tipBack - up, tipFront - up, inside);
        geometry.addQuad(rootFront + up, tipFront + up, tipFront - up, rootFront - up, inside);
        geometry.addQuad(rootBack + up, tipBack + up, tipBack - up, rootBack - up, inside);
    }
    // The bridge: a raised block aft of the middle.
    geometry.addBox(Ogre::Vector3(-0.27f * l, 0.5f * h, 0.0f), Ogre::Vector3(0.07f * l, 0.16f * h, 0.14f * w));
    // The upper bar spans 0.63 to 0.73 of the height and the block below ends at 0.66, so the two
    // overlap and leave no gap. The bar is the wider of the two across the hull.
    geometry.addBox(Ogre::Vector3(-0.25f * l, 0.68f * h, 0.0f), Ogre::Vector3(0.035f * l, 0.05f * h, 0.2f * w));
    // Nacelles and sockets are appended as separate closed pieces that simply run into the hull;
    // nothing is cut or merged, so the order of the parts does not matter.
    addNacelles(geometry, model);
    addTurretSockets(geometry, model, h * 0.35f);
}

// The Xor's hulls: a four-sided crystal drawn out to the bow, with blades above, below and to the sides.
void addCrystal(BoxGeometry& geometry, const AssetModel& model)
{
    // Pointed, so the four corners lie at the top, the bottom and the sides and reach the full
    // section sizes. The last section has size zero: the side faces shrink to single triangles
    // that meet in the bow's tip.
    addLoft(geometry,
            scaledSections(model, {{-0.5f, 0.0f, 0.0f, 0.35f, 0.3f},
                                   {-0.15f, 0.0f, 0.0f, 1.0f, 0.8f},
                                   {0.2f, 0.0f, 0.0f, 0.75f, 0.55f},
                                   {0.5f, 0.0f, 0.0f, 0.0f, 0.0f}}),
            4, Ogre::Quaternion::IDENTITY, Ogre::Vector3::ZERO, true);
    const float l = model.length, h = model.height, w = model.width;
    // The turns send the loft's x axis outwards: about y by -90 degrees for +z and 90 for -z,
    // about z by 90 for up and -90 for down. A turn about y lays the section's width along the
    // hull, one about z its height, which is why the length-based size stands in the width of the
    // blades but in the height of the fins.
    for (float side : {1.0f, -1.0f}) {
        // Side blades: flat diamonds reaching out to the envelope, swept back.
        addLoft(geometry,
                {{0.0f, 0.0f, 0.0f, 0.06f * h, 0.22f * l}, {0.5f * w, 0.0f, 0.0f, 0.03f * h, 0.08f * l}},
                4, Ogre::Quaternion(Ogre::Degree(side * -90.0f), Ogre::Vector3::UNIT_Y),
                Ogre::Vector3(-0.12f * l, 0.0f, side * 0.15f * w));
        // A fin above and one below.
        addLoft(geometry,
                {{0.0f, 0.0f, 0.0f, 0.2f * l, 0.04f * w}, {0.55f * h, 0.0f, 0.0f, 0.06f * l, 0.02f * w}},
                4, Ogre::Quaternion(Ogre::Degree(side * 90.0f), Ogre::Vector3::UNIT_Z),
                Ogre::Vector3(-0.28f * l, side * 0.2f * h, 0.0f));
    }
    addNacelles(geometry, model);
    addTurretSockets(geometry, model, h * 0.3f);
}

// The Arthrox heads: a rounded carapace with two mandibles at the front and a ridge of spines on its back.
void addCarapace(BoxGeometry& geometry, const AssetModel& model)
{
    addLoft(geometry,
            scaledSections(model, {{-0.5f, 0.0f, 0.0f, 0.5f, 0.55f},
                                   {-0.3f, 0.05f, 0.0f, 0.95f, 1.0f},
                                   {0.0f, 0.05f, 0.0f, 1.0f, 0.95f},
                                   {0.25f, 0.0f, 0.0f, 0.8f, 0.7f},
                                   {0.42f, -0.05f, 0.0f, 0.45f, 0.42f},
                                   {0.5f, -0.1f, 0.0f, 0.15f, 0.15f}}),
            8);
    const float l = model.length, h = model.height, w = model.width;
    // Each mandible starts inside the head at 0.3 of the length and closes inwards, from 0.3 to
    // 0.12 of the width, into a tip at 0.6, ahead of the bow at 0.5.
    for (float side : {1.0f, -1.0f})
        addLoft(geometry,
                {{0.3f * l, -0.1f * h, side * 0.3f * w, 0.12f * h, 0.12f * w},
                 {0.48f * l, -0.12f * h, side * 0.28f * w, 0.08f * h, 0.08f * w},
                 {0.6f * l, -0.15f * h, side * 0.12f * w, 0.0f, 0.0f}},
                4, Ogre::Quaternion::IDENTITY, Ogre::Vector3::ZERO, true);
    for (int spine = 0; spine < 3; ++spine) {
        // The spines stand at -0.3, -0.1 and 0.1 of the length. Their base is at 0.4 of the
        // height, within the back, and their tip at 0.75.
        const float x = (-0.3f + 0.2f * spine) * l;
        addLoft(geometry, {{0.0f, 0.0f, 0.0f, 0.06f * l, 0.05f * w}, {0.35f * h, 0.0f, 0.0f, 0.0f, 0.0f}}, 4,
                Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z), Ogre::Vector3(x, 0.4f * h, 0.0f));
    }
    addNacelles(geometry, model);
    addTurretSockets(geometry, model, h * 0.3f);
}

// An Arthrox tail: three segments getting smaller towards its end (its connector is at +x).
void addSegments(BoxGeometry& geometry, const AssetModel& model)
{
    const float l = model.length;
    for (int segment = 0; segment < 3; ++segment) {
        const float size = 1.0f - 0.2f * segment;
        // A segment is 0.32 long and the next starts 0.34 further back, which leaves a gap of 0.02
        // between them. The three run 0.5 to 0.18, 0.16 to -0.16 and -0.18 to -0.5 and so fill the
        // length exactly; the sizes go 1, 0.8, 0.6. Changing the segment count means retuning
        // these steps.
        const float front = 0.5f - segment * 0.34f, back = front - 0.32f;
        addLoft(geometry,
                {{front * l, 0.0f, 0.0f, 0.5f * size * model.height / 2, 0.5f * size * model.width / 2},
                 {(front - 0.08f) * l, 0.0f, 0.0f, size * model.height / 2, size * model.width / 2},
                 {(back + 0.06f) * l, 0.0f, 0.0f, 0.9f * size * model.height / 2, 0.9f * size * model.width / 2},
                 {back * l, 0.0f, 0.0f, 0.4f * size * model.height / 2, 0.4f * size * model.width / 2}},
                8);
    }
    addTurretSockets(geometry, model, model.height * 0.3f);
}

// A module: a rounded pod along the hull with a fin on its outer side.
void addPod(BoxGeometry& geometry, const AssetModel& model)
{
    // The sections are fractions of the model's envelope. With eight flat-topped sides the
    // thickest one reaches about 0.92 of the half height and half width, since its corners lie at
    // 22.5 degrees off the axes.
    addLoft(geometry,
            scaledSections(model, {{-0.5f, 0.0f, 0.0f, 0.45f, 0.45f},
                                   {-0.38f, 0.0f, 0.0f, 0.95f, 0.95f},
                                   {0.3f, 0.0f, 0.0f, 1.0f, 1.0f},
                                   {0.5f, 0.0f, 0.0f, 0.45f, 0.45f}}),
            8);
    addTurretSockets(geometry, model, model.height * 0.3f);
}

// A station: a hub standing upright, a ring around it on four spokes, and a mast.
void addStation(BoxGeometry& geometry, const AssetModel& model)
{
    const float l = model.length, h = model.height;
    // Turns the loft's x axis up, so the first number of the sections below is a height. The hub,
    // ring and mast are sized from length and height alone; the width counts only for the turret
    // sockets.
    const Ogre::Quaternion upright(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    addLoft(geometry,
            {{-0.5f * h, 0.0f, 0.0f, 0.12f * l, 0.12f * l},
             {-0.35f * h, 0.0f, 0.0f, 0.2f * l, 0.2f * l},
             {0.3f * h, 0.0f, 0.0f, 0.2f * l, 0.2f * l},
             {0.45f * h, 0.0f, 0.0f, 0.1f * l, 0.1f * l}},
            8, upright);
    addLoft(geometry, {{0.45f * h, 0.0f, 0.0f, 0.02f * l, 0.02f * l}, {0.75f * h, 0.0f, 0.0f, 0.0f, 0.0f}}, 4,
            upright);
    const int blocks = 16;
    // The middle of the blocks, which are 0.17 of the length wide. Sixteen of them round this
    // radius stand about 0.164 apart, so neighbours overlap and the ring is closed; fewer blocks
    // or a larger radius would open gaps.
    const float radius = 0.42f * l;
    for (int i = 0; i < blocks; ++i) {
        const float angle = Ogre::Math::TWO_PI * static_cast<float>(i) / blocks;
        geometry.addBox(Ogre::Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)),
                        Ogre::Vector3(0.085f * l, 0.07f * h, 0.085f * l));
    }
    for (int spoke = 0; spoke < 4; ++spoke) {
        const float angle = Ogre::Math::HALF_PI * spoke + Ogre::Math::PI / 4;
        // A spoke is centred at 0.6 of the radius and reaches 0.4 of it both ways: from 0.2, which
        // is inside the hub, to the middle of the ring's blocks.
        const Ogre::Vector3 middle(radius * 0.6f * std::cos(angle), 0.0f, radius * 0.6f * std::sin(angle));
        // The angle is negated because a positive turn about y takes +x towards -z, while the
        // spoke's middle was computed with +z for a positive sine.
        addLoft(geometry, {{-radius * 0.4f, 0.0f, 0.0f, 0.03f * h, 0.03f * l}, {radius * 0.4f, 0.0f, 0.0f, 0.03f * h, 0.03f * l}},
                4, Ogre::Quaternion(Ogre::Radian(-angle), Ogre::Vector3::UNIT_Y), middle);
    }
    addTurretSockets(geometry, model, h * 0.5f);
}

// A weapon's turret: a round base, a housing and its barrels along +x ending at the muzzle bones; a beam
// emitter has one thick barrel, a launcher a box.
void addTurret(BoxGeometry& geometry, const AssetModel& model)
{
    const float l = model.length, h = model.height, w = model.width;
    const Ogre::Quaternion upright(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    addLoft(geometry, {{0.0f, 0.0f, 0.0f, 0.5f * w, 0.5f * w}, {0.35f * h, 0.0f, 0.0f, 0.42f * w, 0.42f * w}}, 8,
            upright);
    // The housing spans 0.35 to 0.85 of the height, so it stands directly on the base, whose top
    // is at 0.35.
    geometry.addBox(Ogre::Vector3(-0.05f * l, 0.6f * h, 0.0f), Ogre::Vector3(0.22f * l, 0.25f * h, 0.3f * w));
    for (const AssetBone& bone : model.bones) {
        if (bone.name.rfind("muzzle", 0) != 0)
            continue;
        const float r = model.shape == "beamTurret" ? 0.16f * h : 0.08f * h;
        // The barrel starts at 0.1 of the length, within the housing that ends at 0.17, and ends
        // exactly at the bone, where shots leave. The bone must lie further out than 0.15 of the
        // length, or the sections would run backwards. A beam barrel narrows to half at the
        // muzzle; the others flare to 1.2. Without muzzle bones only base and housing remain.
        addLoft(geometry,
                {{0.1f * l, bone.y, bone.z, r, r}, {bone.x - 0.05f * l, bone.y, bone.z, r, r},
                 {bone.x, bone.y, bone.z, r * (model.shape == "beamTurret" ? 0.5f : 1.2f),
                  r * (model.shape == "beamTurret" ? 0.5f : 1.2f)}},
                model.shape == "beamTurret" ? 6 : 4);
    }
}

// Builds the triangles for a model's shape. The names must match those accepted by
// ShipAssetDescription::read: a name known there but not here quietly becomes the plain block of
// the last branch, which is also what "box" uses.
BoxGeometry modelGeometry(const AssetModel& model)
{
    BoxGeometry geometry;
    if (model.shape == "ring") {
        addRing(geometry, model);
        return geometry;
    }
    if (model.shape == "rock") {
        addRock(geometry, model);
        return geometry;
    }
    if (model.shape == "fuselage")
        addFuselage(geometry, model);
    else if (model.shape == "crystal")
        addCrystal(geometry, model);
    else if (model.shape == "carapace")
        addCarapace(geometry, model);
    else if (model.shape == "segments")
        addSegments(geometry, model);
    else if (model.shape == "pod")
        addPod(geometry, model);
    else if (model.shape == "station")
        addStation(geometry, model);
    else if (model.shape == "gunTurret" || model.shape == "beamTurret")
        addTurret(geometry, model);
    else
        geometry.addBox(Ogre::Vector3::ZERO, Ogre::Vector3(model.length / 2, model.height / 2, model.width / 2));
    return geometry;
}

// Streams with the default six significant digits, so 0.1f is written as 0.1 rather than its
// longer exact value.
std::string number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Replaces ampersands and less-than signs, enough for text between tags. Quotes pass unchanged, so
// it does not make a text fit for an attribute value.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

// Binary mode keeps the line ends as written on each platform. A file that could not be opened
// leaves the stream failed and the output does nothing, so the one check afterwards covers the
// opening too. The folder must exist already.
bool writeText(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Gives one node line of a graph. The label is escaped here, so callers pass it raw; id and colour
// go in as they are. Nodes are 30 wide and callers step by 40, which leaves 10 between neighbours.
std::string shapeNode(const std::string& id, const std::string& color, const std::string& label, float x, float y)
{
    return "        <node id=\"" + id + "\"><data key=\"d6\"><y:ShapeNode><y:Geometry height=\"30.0\" width=\"30.0\" x=\"" +
           number(x) + "\" y=\"" + number(y) + "\"/><y:Fill color=\"" + color +
           "\" transparent=\"false\"/><y:NodeLabel>" + escaped(label) + "</y:NodeLabel></y:ShapeNode></data></node>\n";
}

} // namespace

bool ShipAssetWriter::writeAll(std::string& error) const
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Created only if absent, so that a second run in the same process does not fail on the
    // existing group. The models below are made in this group and need it first.
    if (!groups.resourceGroupExists(TOOL_GROUP))
        groups.createResourceGroup(TOOL_GROUP, false);
    namespace fs = std::filesystem;
    for (const AssetModel& model : description.models) {
        if (!writeModel(model, contentRoot + "/media/models/" + model.race, error))
            return false;
    }
    for (const AssetModel& model : description.starsystemModels) {
        if (!writeModel(model, contentRoot + "/media/models/" + model.race, error))
            return false;
    }
    // Wrecks get a skeleton only, no mesh and no entry in the model lists.
    for (const AssetModel& wreck : description.wrecks) {
        const std::string folder = contentRoot + "/media/models/wrecks";
        fs::create_directories(folder);
        writeSkeleton(wreck, folder + "/" + skeletonFile(wreck));
    }
    for (const AssetQuad& quad : description.quads) {
        if (!writeQuad(quad, error))
            return false;
    }
    // The graph files and both lists go into this folder, and opening a file does not create it.
    fs::create_directories(contentRoot + "/data");
    for (const AssetGraph& graph : description.graphs) {
        if (!writeGraph(graph, error))
            return false;
    }
    return writeModelList(error) && writeStarsystemModelList(error);
}

// Only a folder that cannot be created is reported through error; the two writers called below
// return nothing. The skeleton and mesh file go side by side into the same folder.
bool ShipAssetWriter::writeModel(const AssetModel& model, const std::string& folder, std::string& error) const
{
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = "cannot create " + folder;
        return false;
    }
    if (model.skeleton)
        writeSkeleton(model, folder + "/" + skeletonFile(model));
    writeMesh(model, folder + "/" + meshFile(model));
    return true;
}

void ShipAssetWriter::writeSkeleton(const AssetModel& model, const std::string& path) const
{
    Ogre::SkeletonManager& manager = Ogre::SkeletonManager::getSingleton();
    Ogre::SkeletonPtr skeleton = manager.create(skeletonFile(model), TOOL_GROUP, true);
    // Loaded (there is no loader) before the bones are made, so removing it deletes them again.
    skeleton->load();
    // The first bone made gets handle 0, and writeMesh binds the whole hull to that handle, so the
    // root must stay first. It is left at the origin, which makes the positions of its children
    // plain model coordinates.
    Ogre::Bone* root = skeleton->createBone("__dummy__");
    for (const AssetBone& spec : model.bones) {
        Ogre::Bone* bone = skeleton->createBone(spec.name);
        root->addChild(bone);
        bone->setPosition(spec.x, spec.y, spec.z);
    }
    // Records the bones' current positions as the rest pose, so it has to follow the loop that
    // places them.
    skeleton->setBindingPose();
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), path);
    // Frees the name, which writeMesh needs again when it names the model's skeleton.
    manager.remove(skeleton);
}

void ShipAssetWriter::writeMesh(const AssetModel& model, const std::string& path) const
{
    const BoxGeometry geometry = modelGeometry(model);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(meshFile(model), TOOL_GROUP);
    // Marked as loaded while still empty, as with the skeleton, so that removing it later also
    // releases the sub-mesh and its buffers.
    mesh->load();
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    // Owned by the sub-mesh from here on, which deletes it together with itself.
    sub->vertexData = new Ogre::VertexData();
    const size_t vertexCount = geometry.vertices.size() / 6;
    sub->vertexData->vertexCount = vertexCount;
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // The layout must match BoxGeometry: three floats of position and three of normal, 12 bytes
    // each, making the 24-byte stride used below. One box is 24 vertices or 576 bytes.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(24, vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), geometry.vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, geometry.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), geometry.indices.data(), true);
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexCount = geometry.indices.size();
    // A ship's race material, which mixes the team colours in (the star-system models, which carry a registry
    // name, keep the plain one); the mesh keeps the name only for a material that exists, so a stand-in lives
    // while it is written.
    const std::string material = model.name.empty() ? hullMaterial(model) : std::string("BaseWhite");
    Ogre::MaterialPtr standIn;
    if (!Ogre::MaterialManager::getSingleton().resourceExists(material, TOOL_GROUP))
        standIn = Ogre::MaterialManager::getSingleton().create(material, TOOL_GROUP);
    sub->setMaterialName(material, TOOL_GROUP);
    if (model.skeleton) {
        mesh->setSkeletonName(skeletonFile(model));
        // All vertices hang on the root bone with full weight, so the hull moves as one rigid
        // piece and the other bones serve only as places to attach things.
        for (size_t v = 0; v < vertexCount; ++v) {
            Ogre::VertexBoneAssignment assignment;
            assignment.vertexIndex = static_cast<unsigned int>(v);
            assignment.boneIndex = 0;
            assignment.weight = 1.0f;
            sub->addBoneAssignment(assignment);
        }
    }
    Ogre::AxisAlignedBox bounds;
    // A mesh built by hand gets no bounds from Ogre, and the exporter writes them into the file,
    // so they are gathered first. The step of 6 lands on the position of each vertex.
    for (size_t v = 0; v < vertexCount; ++v)
        bounds.merge(Ogre::Vector3(&geometry.vertices[v * 6]));
    mesh->_setBounds(bounds);
    // Half the diagonal of the box: extents of 10 by 2 by 4 give the root of 25 + 1 + 4, about
    // 5.48.
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), path);
    Ogre::MeshManager::getSingleton().remove(mesh);
    // Set only when the material was missing before; one that already existed is not ours to
    // remove.
    if (standIn)
        Ogre::MaterialManager::getSingleton().remove(standIn);
    // Naming the skeleton on the mesh makes Ogre register a skeleton resource under that name. It
    // is dropped here to leave the name free; the check is needed because a model without a
    // skeleton never registered one.
    Ogre::SkeletonManager& skeletons = Ogre::SkeletonManager::getSingleton();
    if (skeletons.resourceExists(skeletonFile(model), TOOL_GROUP))
        skeletons.remove(skeletonFile(model), TOOL_GROUP);
}

// Builds position, normal and texture coordinates for one of four shapes, eight floats per vertex,
// and then exports them like writeMesh but without a skeleton. The flat square is the fallback
// branch, so a shape accepted by ShipAssetDescription::read needs its own branch here to look
// different.
bool ShipAssetWriter::writeQuad(const AssetQuad& quad, std::string& error) const
{
    const std::string folder = contentRoot + "/media/models/" + quad.folder;
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = "cannot create " + folder;
        return false;
    }
    const float h = quad.size / 2;
    // Position, normal and texture coordinate per corner.
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    if (quad.shape == "box") {
        // Each face: its inward normal and two edge directions; wound to be seen from inside.
        const float faces[6][9] = {{-1, 0, 0, 0, 0, 1, 0, 1, 0}, {1, 0, 0, 0, 0, -1, 0, 1, 0},
                                   {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
                                   {0, 0, -1, -1, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0}};
        for (const auto& face : faces) {
            const uint16_t first = uint16_t(vertices.size() / 8);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                // The face lies opposite to its inward normal, so the normal is subtracted: with
                // size 4 the face with normal (-1, 0, 0) sits at x = 2. The two edge directions
                // cross to that normal, which gives the winding for a viewer inside.
                for (int axis = 0; axis < 3; ++axis)
                    vertices.push_back(h * (-face[axis] + corner[0] * face[3 + axis] + corner[1] * face[6 + axis]));
                for (int axis = 0; axis < 3; ++axis)
                    vertices.push_back(face[axis]);
                vertices.push_back((corner[0] + 1) / 2);
                // Texture v runs downwards, so the corner at the upper edge gets 0: corner (-1,
                // -1) maps to (0, 1) and corner (1, 1) to (1, 0).
                vertices.push_back((1 - corner[1]) / 2);
            }
            for (uint16_t index : {0, 1, 2, 0, 2, 3})
                indices.push_back(uint16_t(first + index));
        }
    } else if (quad.shape == "sphere") {
        // A UV sphere of diameter size seen from outside: u around the y axis, v from the north pole down.
        const int rings = 24, segments = 48;
        for (int ring = 0; ring <= rings; ++ring) {
            const float v = float(ring) / rings;
            const float theta = v * Ogre::Math::PI;
            // Runs one past the last segment: the closing column repeats the positions of the
            // first but has u = 1 instead of 0. Sharing the first column would squeeze the whole
            // texture backwards into the last strip. This makes 25 * 49 = 1225 vertices.
            for (int segment = 0; segment <= segments; ++segment) {
                const float u = float(segment) / segments;
                const float phi = u * Ogre::Math::TWO_PI;
                // The negated z makes u grow from left to right for a viewer outside, so the
                // texture is not mirrored; the index order below relies on the same direction.
                const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = -std::sin(theta) * std::sin(phi);
                for (float value : {h * nx, h * ny, h * nz, nx, ny, nz, u, v})
                    vertices.push_back(value);
            }
        }
        for (int ring = 0; ring < rings; ++ring)
            for (int segment = 0; segment < segments; ++segment) {
                // b is the vertex straight below a, one ring of 49 further on. Ring 1, segment 2
                // gives a = 51 and b = 100, and the triangles 51, 100, 52 and 52, 100, 101. At the
                // poles one of the two has no area.
                const uint16_t a = uint16_t(ring * (segments + 1) + segment), b = uint16_t(a + segments + 1);
                for (uint16_t index : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                    indices.push_back(index);
            }
    } else if (quad.shape == "disc") {
        // A round disc of diameter size in the x-z plane, facing +y, wound both ways so it shows from below.
        const int segments = 64;
        for (float value : {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f})
            vertices.push_back(value);
        for (int segment = 0; segment < segments; ++segment) {
            const float angle = Ogre::Math::TWO_PI * float(segment) / float(segments);
            const float x = std::cos(angle), z = std::sin(angle);
            for (float value : {h * x, 0.0f, h * z, 0.0f, 1.0f, 0.0f, 0.5f + 0.5f * x, 0.5f + 0.5f * z})
                vertices.push_back(value);
        }
        for (int segment = 0; segment < segments; ++segment) {
            // Vertex 0 is the centre and the rim is 1 to 64. The last segment wraps back to 1,
            // which needs no repeated seam vertex because the texture is laid flat over the disc
            // and does not run round it.
            const uint16_t a = uint16_t(1 + segment), b = uint16_t(1 + (segment + 1) % segments);
            for (uint16_t index : {uint16_t(0), b, a, uint16_t(0), a, b})
                indices.push_back(index);
        }
    } else {
        // Facing +y; both windings, so it shows from below too.
        vertices = {-h, 0, -h, 0, 1, 0, 0, 0, h, 0, -h, 0, 1, 0, 1, 0,
                    h,  0, h,  0, 1, 0, 1, 1, -h, 0, h, 0, 1, 0, 0, 1};
        // The first six indices face up and the last six face down over the same four corners. The
        // normal stays +y for both, so the underside is lit like the top.
        indices = {0, 3, 2, 0, 2, 1, 0, 1, 2, 0, 2, 3};
    }
    const size_t vertexCount = vertices.size() / 8;
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(quad.id + ".mesh", TOOL_GROUP);
    mesh->load();
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    sub->vertexData->vertexCount = vertexCount;
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // Must match the order in which the branches above push their values: position, normal, then
    // the texture pair at byte 24, for a stride of 32.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(0, 24, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer =
        buffers.createVertexBuffer(32, vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    Ogre::HardwareIndexBufferSharedPtr indexBuffer =
        buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexCount = indices.size();
    // The mesh keeps the material's name only for a material that exists: a stand-in lives while it is written.
    Ogre::MaterialPtr standIn;
    if (!quad.material.empty() && !Ogre::MaterialManager::getSingleton().resourceExists(quad.material, TOOL_GROUP))
        standIn = Ogre::MaterialManager::getSingleton().create(quad.material, TOOL_GROUP);
    sub->setMaterialName(quad.material.empty() ? std::string("BaseWhite") : quad.material, TOOL_GROUP);
    // The box and the sphere extend as far up as sideways; the flat shapes get a thin 0.01 so that
    // their bounds keep a little thickness. A square of size 4 is bounded by 2, 0.01 and 2 on each
    // side of the origin.
    const float depth = quad.shape == "box" || quad.shape == "sphere" ? h : 0.01f;
    const Ogre::AxisAlignedBox bounds(-h, -depth, -h, h, depth, h);
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), folder + "/" + quad.id + ".mesh");
    Ogre::MeshManager::getSingleton().remove(mesh);
    // Null when the quad names no material or the material was already there.
    if (standIn)
        Ogre::MaterialManager::getSingleton().remove(standIn);
    return true;
}

bool ShipAssetWriter::writeGraph(const AssetGraph& graph, std::string& error) const
{
    return writeText(contentRoot + "/data/" + graph.file, graphText(graph), error);
}

// Writes one group node per hull, holding its slot, bone and module nodes, and collects the edges
// apart so they follow all groups. Node numbers restart in each hull and are made unique by the
// group's prefix, while edge numbers run through the whole file. It relies on the edge checks done
// by ShipAssetDescription::read.
std::string ShipAssetWriter::graphText(const AssetGraph& graph) const
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         << "<!-- Written by tools/shipassets from its description: edit the description, not this file. -->\n"
         << "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
         << "  <key for=\"node\" id=\"d6\" yfiles.type=\"nodegraphics\"/>\n"
         << "  <graph edgedefault=\"directed\" id=\"G\">\n";
    std::ostringstream edges;
    int edgeNumber = 0;
    for (size_t h = 0; h < graph.hulls.size(); ++h) {
        const AssetHull& hull = graph.hulls[h];
        const std::string group = "n" + std::to_string(h);
        text << "    <node id=\"" << group << "\" yfiles.foldertype=\"group\">\n"
             << "      <data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers active=\"0\"><y:GroupNode>"
             << "<y:Fill color=\"#F5F5F5\" transparent=\"false\"/><y:NodeLabel>hull " << escaped(hull.id)
             << "</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>\n"
             << "      <graph edgedefault=\"directed\" id=\"" << group << ":\">\n";
        int node = 0;
        // Hulls are drawn 600 apart; a board of 12 rows takes 12 * 40 = 480, so they do not
        // overlap.
        const float top = static_cast<float>(h) * 600.0f;
        // Has the same shape as the hull's rows, so that an edge's row and column find the slot's
        // node id directly.
        std::vector<std::vector<std::string>> slotIds(hull.rows.size());
        for (size_t row = 0; row < hull.rows.size(); ++row) {
            for (size_t col = 0; col < hull.rows[row].size(); ++col) {
                const char cell = hull.rows[row][col];
                // The id is stored before the counter moves on. An undrawn cell blanks its entry
                // to keep the columns aligned and uses up no number: the row "012" in the first
                // hull gives an empty entry, n0::n0 and n0::n1.
                slotIds[row].push_back(group + "::n" + std::to_string(node));
                if (cell == '0') {
                    slotIds[row].back().clear();
                    continue;
                }
                text << shapeNode(group + "::n" + std::to_string(node++), cell == '2' ? "#FF0000" : "#C0C0C0",
                                  "slot " + std::to_string(col) + "/" + std::to_string(row), col * 40.0f,
                                  top + row * 40.0f);
            }
        }
        // Pairs laid flat: a label at each even index and its node id right after it, which is why
        // the search steps by two.
        std::vector<std::string> bones;
        for (const AssetEdge& edge : hull.edges) {
            const std::string label = "bone " + edge.mountType + " " + std::to_string(edge.mountId);
            std::string boneId;
            for (size_t b = 0; b < bones.size(); b += 2) {
                if (bones[b] == label)
                    boneId = bones[b + 1];
            }
            // The bone's node is made the first time an edge names it. Two slots wired to
            // turret_light 1 thus give one bone node and two edges leading to it.
            if (boneId.empty()) {
                boneId = group + "::n" + std::to_string(node++);
                bones.push_back(label);
                bones.push_back(boneId);
                text << shapeNode(boneId, "#FFCC00", label, 900.0f, top + (bones.size() / 2) * 40.0f);
            }
            edges << "    <edge id=\"e" << edgeNumber++ << "\" source=\"" << slotIds[edge.row][edge.col]
                  << "\" target=\"" << boneId << "\"/>\n";
        }
        // Modules carry on with the hull's node counter, so they must come after slots and bones
        // have taken their numbers. They are placed by mount id and have no edges.
        for (const AssetModule& module : hull.modules)
            text << shapeNode(group + "::n" + std::to_string(node++), "#99CCFF",
                              "module " + module.size + " " + std::to_string(module.mountId), 1000.0f,
                              top + module.mountId * 40.0f);
        text << "      </graph>\n    </node>\n";
    }
    text << edges.str() << "  </graph>\n</graphml>\n";
    return text.str();
}

// Writes the ship models with a collision box of the same length, height and width the mesh was
// built from. The sizes are written unscaled, with the scaling beside them. A model whose id
// contains "_module_" gets a second entry with "/Right" added to the id, the same mesh and z
// negated, and no collision box of its own.
bool ShipAssetWriter::writeModelList(std::string& error) const
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<!-- Written by tools/shipassets from its description: edit the description, not this file.\n"
         << "     Each box matches its mesh; the game multiplies its sizes by the scaling. -->\n"
         << "<shipModels>\n";
    for (const AssetModel& model : description.models) {
        text << "  <model>\n"
             << "    <id>" << escaped(model.id) << "</id>\n"
             << "    <mesh>" << meshFile(model) << "</mesh>\n"
             << "    <material>" << hullMaterial(model) << "</material>\n"
             << "    <scaling>" << number(model.scaling) << "</scaling>\n"
             << "    <collisionShapes>\n"
             << "      <box><size length=\"" << number(model.length) << "\" height=\"" << number(model.height)
             << "\" width=\"" << number(model.width) << "\"/><position x=\"0\" y=\"0\" z=\"0\"/>"
             << "<orientation x=\"0\" y=\"0\" z=\"0\"/></box>\n"
             << "    </collisionShapes>\n"
             << "  </model>\n";
        // A module on a right-side mount shows the mirror image of its model.
        if (model.id.find("_module_") != std::string::npos)
            text << "  <model>\n"
                 << "    <id>" << escaped(model.id) << "/Right</id>\n"
                 << "    <mesh>" << meshFile(model) << "</mesh>\n"
                 << "    <material>" << hullMaterial(model) << "</material>\n"
                 << "    <scaling>" << number(model.scaling) << "</scaling>\n"
                 << "    <scale x=\"1\" y=\"1\" z=\"-1\"/>\n"
                 << "  </model>\n";
    }
    text << "</shipModels>\n";
    return writeText(contentRoot + "/data/ShipModels.xml", text.str(), error);
}

// Entries are keyed by the model's registry name, not by its id, and carry no collision shapes. A
// model without a material of its own gets no material element at all.
bool ShipAssetWriter::writeStarsystemModelList(std::string& error) const
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<!-- Written by tools/shipassets from its description: edit the description, not this file. -->\n"
         << "<starsystemModels>\n";
    for (const AssetModel& model : description.starsystemModels) {
        text << "  <model>\n"
             << "    <id>" << escaped(model.name) << "</id>\n"
             << "    <mesh>" << meshFile(model) << "</mesh>\n";
        // The mesh keeps the plain material; a model's own one is put on by the view that shows it.
        if (!model.material.empty())
            text << "    <material>" << escaped(model.material) << "</material>\n";
        text << "    <scaling>" << number(model.scaling) << "</scaling>\n"
             << "  </model>\n";
    }
    text << "</starsystemModels>\n";
    return writeText(contentRoot + "/data/StarsystemModels.xml", text.str(), error);
}
