/*
 * Turns each "shiphull" element of the data file into a registered hull and files it in its group
 * under its generation number. Registration comes first, because a group only points at hulls and
 * relies on the registry to keep them alive.
 */
#include "ships/ShipHullDataLoader.h"

#include <iostream>

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "ships/ShipHull.h"

bool ShipHullDataLoader::load(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "\n\nCould not load XML-File 'shiphulldata.xml'" << std::endl;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("shiphulls");
    // The result tells only whether the document loaded, so one without the root element still
    // counts as success with no hulls.
    if (!root)
        return true;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* entry = root->FirstChildElement("shiphull"); entry;
         entry = entry->NextSiblingElement("shiphull")) {
        ShipHull* hull = ShipHull::readHull(*entry);
        if (!registry->addResource<ShipHull>("ShipHulls", hull->id, hull)) {
            // Grouping a refused hull would leave the group pointing at a hull no registry owns.
            writeLog("ShipHullDataLoader: hull '" + hull->id + "' described twice, the later one dropped", "log.txt");
            delete hull;
            continue;
        }
        readHullGroups(hull);
    }
    return true;
}

void ShipHullDataLoader::readHullGroups(ShipHull* hull)
{
    if (hull->internal)
        return;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    using HullGroup = DefinitionGroup<ShipHull>;
    // The first member of a group makes it: a look-up that would log a missing record is wrong here.
    ResourceTable<HullGroup>* groups = registry->getTable<HullGroup>("ShipHullGroups");
    // The table pointer may be null, which is treated like a missing group and leads to creating
    // one.
    HullGroup* group = groups ? groups->get(hull->groupid) : nullptr;
    if (!group) {
        group = new HullGroup(hull->groupid);
        // On refusal the hull stays registered but belongs to no group.
        if (!registry->addResource<HullGroup>("ShipHullGroups", hull->groupid, group)) {
            delete group;
            return;
        }
    }
    group->setItem(hull->generation, hull);
}
