/*
 * Parses the ship asset XML into plain vectors of models, wrecks, star-system models, quads and
 * graphs, and refuses a description whose parts do not fit together. read() drives it all: it
 * pulls the elements out by name, so their order in the XML between kinds does not matter, and
 * hands them to the small readers above it. Shapes are checked as each kind is read. Hulls are
 * checked last, against the complete model list, for their size, their slots and their turret
 * bones. A failure returns false with a reason and leaves the description partly filled.
 */
#include "ShipAssetDescription.h"

#include <cstdlib>
#include <sstream>

#include <tinyxml.h>

namespace {

// The fallback stands in only for a missing attribute. Text that atof cannot parse gives 0, so
// length="abc" yields 0 and not 1.
float attributeFloat(const TiXmlElement& element, const char* name, float fallback)
{
    const char* text = element.Attribute(name);
    return text ? static_cast<float>(std::atof(text)) : fallback;
}

// A missing attribute and an empty one both come back as an empty string, so a caller that must
// tell them apart has to ask the element itself, as readModel does for the shape.
std::string attributeText(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? text : "";
}

AssetModel readModel(const TiXmlElement& element)
{
    AssetModel model;
    model.id = attributeText(element, "id");
    model.race = attributeText(element, "race");
    model.length = attributeFloat(element, "length", 1.0f);
    model.height = attributeFloat(element, "height", 1.0f);
    model.width = attributeFloat(element, "width", 1.0f);
    model.scaling = attributeFloat(element, "scaling", 1.0f);
    // Only the exact word "none" switches the skeleton off; without the attribute, or with any
    // other text, the model keeps one.
    model.skeleton = attributeText(element, "skeleton") != "none";
    model.name = attributeText(element, "name");
    // Assigned only when the attribute is present, so that the default "box" of AssetModel
    // survives a model without one.
    if (element.Attribute("shape"))
        model.shape = attributeText(element, "shape");
    model.material = attributeText(element, "material");
    for (const TiXmlElement* bone = element.FirstChildElement("bone"); bone; bone = bone->NextSiblingElement("bone"))
        model.bones.push_back(AssetBone{attributeText(*bone, "name"), attributeFloat(*bone, "x", 0.0f),
                                        attributeFloat(*bone, "y", 0.0f), attributeFloat(*bone, "z", 0.0f)});
    return model;
}

// "3/2 turret_light 1": the slot and the mount it is wired to.
bool readEdge(const std::string& text, AssetEdge& edge)
{
    std::istringstream words(text);
    std::string slot;
    if (!(words >> slot >> edge.mountType >> edge.mountId))
        return false;
    const size_t slash = slot.find('/');
    // The column stands before the slash and the row after it: "3/2 turret_light 1" gives col 3,
    // row 2, mount type turret_light and mount id 1. Words after the third are ignored, and a part
    // that is no number becomes 0.
    if (slash == std::string::npos)
        return false;
    edge.col = std::atoi(slot.substr(0, slash).c_str());
    edge.row = std::atoi(slot.substr(slash + 1).c_str());
    return true;
}

bool readHull(const TiXmlElement& element, AssetHull& hull, std::string& error)
{
    hull.id = attributeText(element, "id");
    hull.model = attributeText(element, "model");
    // An empty row element still adds an empty string, because the index in rows is the row number
    // the edges refer to; skipping it would shift the rows below.
    for (const TiXmlElement* row = element.FirstChildElement("row"); row; row = row->NextSiblingElement("row"))
        hull.rows.push_back(row->GetText() ? row->GetText() : "");
    for (const TiXmlElement* edge = element.FirstChildElement("edge"); edge; edge = edge->NextSiblingElement("edge")) {
        AssetEdge parsed;
        // An edge without text is passed on as an empty string, which readEdge refuses, so it ends
        // as a malformed edge rather than a null pointer.
        if (!readEdge(edge->GetText() ? edge->GetText() : "", parsed)) {
            error = "hull " + hull.id + ": malformed edge";
            return false;
        }
        hull.edges.push_back(parsed);
    }
    for (const TiXmlElement* module = element.FirstChildElement("module"); module;
         module = module->NextSiblingElement("module"))
        hull.modules.push_back(AssetModule{attributeText(*module, "size"), std::atoi(attributeText(*module, "id").c_str())});
    return true;
}

bool hasTurretBone(const AssetModel& model, const AssetEdge& edge)
{
    // "turret-light_1", "turret-light_1_sym" or "turret_light-1" all provide (turret_light, 1).
    const std::string size = edge.mountType.substr(edge.mountType.find('_') + 1);
    const std::string id = std::to_string(edge.mountId);
    // The size is what follows the first underscore of the mount type: turret_light with id 1
    // looks for turret-light_1. The "_sym" form is matched as a prefix, so turret-light_1_sym2
    // counts too. The plain form needs the whole name, which keeps id 1 from matching
    // turret-light_12.
    for (const AssetBone& bone : model.bones) {
        if (bone.name == "turret-" + size + "_" + id || bone.name.rfind("turret-" + size + "_" + id + "_sym", 0) == 0 ||
            bone.name == edge.mountType + "-" + id)
            return true;
    }
    return false;
}

} // namespace

// Searches in reading order, so the first of two models with the same id wins. The pointer leads
// into the models vector and holds only until that vector changes; null means no such id.
const AssetModel* ShipAssetDescription::findModel(const std::string& id) const
{
    for (const AssetModel& model : models) {
        if (model.id == id)
            return &model;
    }
    return nullptr;
}

// Appends to the vectors without clearing them, so it expects a fresh description; a second call
// would add to what the first one read.
bool ShipAssetDescription::read(const std::string& path, std::string& error)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        error = "cannot read " + path;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("shipassets");
    if (!root) {
        error = path + " has no shipassets element";
        return false;
    }
    // Read as floats and cut to whole numbers, so 20.5 becomes 20 columns.
    boardCols = static_cast<int>(attributeFloat(*root, "boardCols", 20.0f));
    boardRows = static_cast<int>(attributeFloat(*root, "boardRows", 12.0f));
    for (const TiXmlElement* model = root->FirstChildElement("model"); model; model = model->NextSiblingElement("model"))
        models.push_back(readModel(*model));
    // The looks allowed for ships. "ring" and "rock" are missing because they belong to the
    // star-system models, which have their own check below; wrecks get no shape check.
    static const char* const shipShapes[] = {"box", "fuselage", "crystal", "carapace", "segments", "pod",
                                             "station", "gunTurret", "beamTurret"};
    for (const AssetModel& model : models) {
        bool known = false;
        for (const char* shape : shipShapes)
            known = known || model.shape == shape;
        if (!known) {
            error = "model " + model.id + ": unknown shape " + model.shape;
            return false;
        }
    }
    for (const TiXmlElement* wreck = root->FirstChildElement("wreck"); wreck; wreck = wreck->NextSiblingElement("wreck"))
        wrecks.push_back(readModel(*wreck));
    for (const TiXmlElement* model = root->FirstChildElement("starsystemModel"); model;
         model = model->NextSiblingElement("starsystemModel"))
        starsystemModels.push_back(readModel(*model));
    for (const AssetModel& model : starsystemModels) {
        if (model.name.empty() || (model.shape != "box" && model.shape != "ring" && model.shape != "rock")) {
            error = "star-system model " + model.id + ": no name or an unknown shape";
            return false;
        }
    }
    for (const TiXmlElement* quad = root->FirstChildElement("quad"); quad; quad = quad->NextSiblingElement("quad"))
    {
        const std::string shape = attributeText(*quad, "shape");
        quads.push_back(AssetQuad{attributeText(*quad, "id"), attributeText(*quad, "folder"),
                                  attributeFloat(*quad, "size", 1.0f), attributeText(*quad, "material"),
                                  shape.empty() ? std::string("square") : shape});
        if (quads.back().shape != "square" && quads.back().shape != "box" && quads.back().shape != "sphere" &&
            quads.back().shape != "disc") {
            error = "quad " + quads.back().id + ": unknown shape " + shape;
            return false;
        }
    }
    for (const TiXmlElement* graph = root->FirstChildElement("graph"); graph; graph = graph->NextSiblingElement("graph")) {
        AssetGraph parsed;
        parsed.file = attributeText(*graph, "file");
        for (const TiXmlElement* hull = graph->FirstChildElement("hull"); hull; hull = hull->NextSiblingElement("hull")) {
            AssetHull read;
            if (!readHull(*hull, read, error))
                return false;
            parsed.hulls.push_back(read);
        }
        graphs.push_back(parsed);
    }
    // The writer indexes its slot table straight from the edges, without bounds checks of its own,
    // so what passes here must be fully resolvable.
    for (const AssetGraph& graph : graphs) {
        for (const AssetHull& hull : graph.hulls) {
            const AssetModel* model = findModel(hull.model);
            if (!model) {
                error = "hull " + hull.id + ": no model " + hull.model;
                return false;
            }
            if (static_cast<int>(hull.rows.size()) > boardRows) {
                error = "hull " + hull.id + ": more rows than the board";
                return false;
            }
            for (const std::string& row : hull.rows) {
                if (static_cast<int>(row.size()) > boardCols) {
                    error = "hull " + hull.id + ": a row wider than the board";
                    return false;
                }
            }
            for (const AssetEdge& edge : hull.edges) {
                // The order of the conditions matters: the row is proven in range before its text
                // is measured, and the column before the cell is read. With the single row "011",
                // edge 0/0 fails because '0' draws no slot, 1/0 passes, and 3/0 is past the row's
                // end.
                const bool drawn = edge.row >= 0 && edge.row < static_cast<int>(hull.rows.size()) && edge.col >= 0 &&
                                   edge.col < static_cast<int>(hull.rows[edge.row].size()) &&
                                   hull.rows[edge.row][edge.col] != '0';
                if (!drawn || !hasTurretBone(*model, edge)) {
                    error = "hull " + hull.id + ": edge " + std::to_string(edge.col) + "/" + std::to_string(edge.row) +
                            " " + edge.mountType + " " + std::to_string(edge.mountId) + " has no slot or bone";
                    return false;
                }
            }
        }
    }
    return true;
}
