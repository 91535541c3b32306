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

struct BoxGeometry {
    std::vector<float> vertices; // position, normal
    std::vector<uint16_t> indices;

    void addBox(const Ogre::Vector3& centre, const Ogre::Vector3& half)
    {
        static const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto& face : faces) {
            const Ogre::Vector3 normal(face[0], face[1], face[2]);
            const Ogre::Vector3 u = normal.perpendicular();
            const Ogre::Vector3 v = normal.crossProduct(u);
            const uint16_t first = static_cast<uint16_t>(vertices.size() / 6);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                const Ogre::Vector3 offset = normal + u * corner[0] + v * corner[1];
                const Ogre::Vector3 point = centre + offset * half;
                vertices.insert(vertices.end(), {point.x, point.y, point.z, normal.x, normal.y, normal.z});
            }
            indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                           first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        }
    }
};

// A ring of blocks in the x-y plane (the gate's opening faces +z): length across, width thick, height deep.
void addRing(BoxGeometry& geometry, const AssetModel& model)
{
    const int blocks = 16;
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
    geometry.addBox(Ogre::Vector3::ZERO, half * 0.7f);
    static const float knobs[4][3] = {{0.45f, 0.2f, 0.1f}, {-0.4f, -0.15f, 0.25f}, {0.1f, 0.45f, -0.35f},
                                      {-0.15f, -0.4f, -0.3f}};
    for (const auto& knob : knobs)
        geometry.addBox(Ogre::Vector3(knob[0], knob[1], knob[2]) * half * 1.1f, half * 0.4f);
}

// Turret bones get a small marker box, their symmetry copies one at the mirrored place.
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
    const Ogre::Vector3 half(model.length / 2, model.height / 2, model.width / 2);
    geometry.addBox(Ogre::Vector3::ZERO, half);
    const float marker = std::min(model.height, model.width) * 0.12f;
    for (const AssetBone& bone : model.bones) {
        if (bone.name.rfind("turret", 0) != 0)
            continue;
        geometry.addBox(Ogre::Vector3(bone.x, bone.y, bone.z), Ogre::Vector3(marker, marker, marker));
        if (bone.name.size() > 4 && bone.name.compare(bone.name.size() - 4, 4, "_sym") == 0)
            geometry.addBox(Ogre::Vector3(bone.x, bone.y, -bone.z), Ogre::Vector3(marker, marker, marker));
    }
    return geometry;
}

std::string number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    return out;
}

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
    for (const AssetModel& wreck : description.wrecks) {
        const std::string folder = contentRoot + "/media/models/wrecks";
        fs::create_directories(folder);
        writeSkeleton(wreck, folder + "/" + skeletonFile(wreck));
    }
    for (const AssetQuad& quad : description.quads) {
        if (!writeQuad(quad, error))
            return false;
    }
    fs::create_directories(contentRoot + "/data");
    for (const AssetGraph& graph : description.graphs) {
        if (!writeGraph(graph, error))
            return false;
    }
    return writeModelList(error) && writeStarsystemModelList(error);
}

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
    Ogre::Bone* root = skeleton->createBone("__dummy__");
    for (const AssetBone& spec : model.bones) {
        Ogre::Bone* bone = skeleton->createBone(spec.name);
        root->addChild(bone);
        bone->setPosition(spec.x, spec.y, spec.z);
    }
    skeleton->setBindingPose();
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), path);
    manager.remove(skeleton);
}

void ShipAssetWriter::writeMesh(const AssetModel& model, const std::string& path) const
{
    const BoxGeometry geometry = modelGeometry(model);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(meshFile(model), TOOL_GROUP);
    mesh->load();
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    const size_t vertexCount = geometry.vertices.size() / 6;
    sub->vertexData->vertexCount = vertexCount;
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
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
        for (size_t v = 0; v < vertexCount; ++v) {
            Ogre::VertexBoneAssignment assignment;
            assignment.vertexIndex = static_cast<unsigned int>(v);
            assignment.boneIndex = 0;
            assignment.weight = 1.0f;
            sub->addBoneAssignment(assignment);
        }
    }
    Ogre::AxisAlignedBox bounds;
    for (size_t v = 0; v < vertexCount; ++v)
        bounds.merge(Ogre::Vector3(&geometry.vertices[v * 6]));
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), path);
    Ogre::MeshManager::getSingleton().remove(mesh);
    if (standIn)
        Ogre::MaterialManager::getSingleton().remove(standIn);
    Ogre::SkeletonManager& skeletons = Ogre::SkeletonManager::getSingleton();
    if (skeletons.resourceExists(skeletonFile(model), TOOL_GROUP))
        skeletons.remove(skeletonFile(model), TOOL_GROUP);
}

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
                for (int axis = 0; axis < 3; ++axis)
                    vertices.push_back(h * (-face[axis] + corner[0] * face[3 + axis] + corner[1] * face[6 + axis]));
                for (int axis = 0; axis < 3; ++axis)
                    vertices.push_back(face[axis]);
                vertices.push_back((corner[0] + 1) / 2);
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
            for (int segment = 0; segment <= segments; ++segment) {
                const float u = float(segment) / segments;
                const float phi = u * Ogre::Math::TWO_PI;
                const float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = -std::sin(theta) * std::sin(phi);
                for (float value : {h * nx, h * ny, h * nz, nx, ny, nz, u, v})
                    vertices.push_back(value);
            }
        }
        for (int ring = 0; ring < rings; ++ring)
            for (int segment = 0; segment < segments; ++segment) {
                const uint16_t a = uint16_t(ring * (segments + 1) + segment), b = uint16_t(a + segments + 1);
                for (uint16_t index : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                    indices.push_back(index);
            }
    } else {
        // Facing +y; both windings, so it shows from below too.
        vertices = {-h, 0, -h, 0, 1, 0, 0, 0, h, 0, -h, 0, 1, 0, 1, 0,
                    h,  0, h,  0, 1, 0, 1, 1, -h, 0, h, 0, 1, 0, 0, 1};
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
    const float depth = quad.shape == "box" || quad.shape == "sphere" ? h : 0.01f;
    const Ogre::AxisAlignedBox bounds(-h, -depth, -h, h, depth, h);
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), folder + "/" + quad.id + ".mesh");
    Ogre::MeshManager::getSingleton().remove(mesh);
    if (standIn)
        Ogre::MaterialManager::getSingleton().remove(standIn);
    return true;
}

bool ShipAssetWriter::writeGraph(const AssetGraph& graph, std::string& error) const
{
    return writeText(contentRoot + "/data/" + graph.file, graphText(graph), error);
}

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
        const float top = static_cast<float>(h) * 600.0f;
        std::vector<std::vector<std::string>> slotIds(hull.rows.size());
        for (size_t row = 0; row < hull.rows.size(); ++row) {
            for (size_t col = 0; col < hull.rows[row].size(); ++col) {
                const char cell = hull.rows[row][col];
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
        std::vector<std::string> bones;
        for (const AssetEdge& edge : hull.edges) {
            const std::string label = "bone " + edge.mountType + " " + std::to_string(edge.mountId);
            std::string boneId;
            for (size_t b = 0; b < bones.size(); b += 2) {
                if (bones[b] == label)
                    boneId = bones[b + 1];
            }
            if (boneId.empty()) {
                boneId = group + "::n" + std::to_string(node++);
                bones.push_back(label);
                bones.push_back(boneId);
                text << shapeNode(boneId, "#FFCC00", label, 900.0f, top + (bones.size() / 2) * 40.0f);
            }
            edges << "    <edge id=\"e" << edgeNumber++ << "\" source=\"" << slotIds[edge.row][edge.col]
                  << "\" target=\"" << boneId << "\"/>\n";
        }
        for (const AssetModule& module : hull.modules)
            text << shapeNode(group + "::n" + std::to_string(node++), "#99CCFF",
                              "module " + module.size + " " + std::to_string(module.mountId), 1000.0f,
                              top + module.mountId * 40.0f);
        text << "      </graph>\n    </node>\n";
    }
    text << edges.str() << "  </graph>\n</graphml>\n";
    return text.str();
}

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

bool ShipAssetWriter::writeStarsystemModelList(std::string& error) const
{
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<!-- Written by tools/shipassets from its description: edit the description, not this file. -->\n"
         << "<starsystemModels>\n";
    for (const AssetModel& model : description.starsystemModels) {
        text << "  <model>\n"
             << "    <id>" << escaped(model.name) << "</id>\n"
             << "    <mesh>" << meshFile(model) << "</mesh>\n"
             << "    <scaling>" << number(model.scaling) << "</scaling>\n"
             << "  </model>\n";
    }
    text << "</starsystemModels>\n";
    return writeText(contentRoot + "/data/StarsystemModels.xml", text.str(), error);
}
