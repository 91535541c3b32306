/*
 * Builds the component registry from an XML file, one child element at a time. The element's name
 * picks the class, the common and the planet fields are read into the new object, and only then is
 * it registered by id and entered in its upgrade group. Ownership passes from a local unique_ptr
 * to the registry at the moment registration succeeds; the groups are filled with pointers to the
 * same objects.
 */
#include "gamedata/PlanetComponentLoader.h"

#include <memory>

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/SpecialComponentDefinition.h"

namespace {

using ComponentGroup = DefinitionGroup<PlanetComponentDefinition>;

std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

// The class by the element's name; null for a name that is no definition.
std::unique_ptr<PlanetComponentDefinition> createDefinition(const TiXmlElement& element)
{
    // The id and the type are constructor arguments, so they are read here, ahead of the other
    // fields. Names are matched exactly, and an unmatched element yields null, which
    // readDefinition skips without a log entry.
    const std::string& kind = element.ValueStr();
    const std::string id = childText(element, "id");
    if (kind == "pcbasic")
        return std::make_unique<PlanetComponentDefinition>(id, STRUCTURE_PLANETCOMPONENT);
    if (kind == "pcshipyard")
        return std::make_unique<SpecialComponentDefinition>(id, STRUCTURE_SHIPYARD);
    if (kind == "pcxenoruin" || kind == "pcxenoresearcher") {
        const int32_t level = getXmlElementInt(element.FirstChildElement("level"));
        return std::make_unique<SpecialComponentDefinition>(
            id, kind == "pcxenoruin" ? STRUCTURE_XENORUIN : STRUCTURE_XENORESEARCHER, level);
    }
    if (kind == "pcorbitalstructure") {
        const TiXmlElement* special = element.FirstChildElement("specialplanetcomponenttype");
        // A missing element gives -1 directly; calling structureTypeFromString with an empty name
        // instead would log an error for a legitimate omission.
        const int32_t specialType = special ? structureTypeFromString(getElementText(special)) : -1;
        return std::make_unique<OrbitalStructureComponentDefinition>(id, specialType,
                                                                     utf8ToWide(childText(element, "layoutid")));
    }
    return nullptr;
}

void enterInGroup(PlanetComponentDefinition* definition)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    auto* table = registry->getTable<ComponentGroup>("PlanetComponentGroups");
    // Groups are made on demand: the first definition of a groupid creates the group, and later
    // ones find it here.
    ComponentGroup* group = table ? table->get(definition->groupid) : nullptr;
    if (!group) {
        group = new ComponentGroup(definition->groupid);
        // A group the registry refuses is still owned here and must be deleted. The definition
        // itself stays registered, only without a group.
        if (!registry->addResource<ComponentGroup>("PlanetComponentGroups", definition->groupid, group)) {
            delete group;
            return;
        }
    }
    // A later definition of the same generation takes the place in the group; both stay registered.
    group->setItem(definition->generation, definition);
}

void readDefinition(const TiXmlElement& element)
{
    std::unique_ptr<PlanetComponentDefinition> definition = createDefinition(element);
    if (!definition)
        return;
    // Both reads come before registration, so the registry and the group see the finished
    // definition with its groupid and generation.
    definition->readCommon(element);
    definition->readPlanetFields(element);
    PlanetComponentDefinition* read = definition.get();
    // On a duplicate id the first definition wins. The unique_ptr still owns the second one and
    // deletes it on return.
    if (!ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", read->id,
                                                                                  read)) {
        writeLog("PlanetComponents: second definition '" + read->id + "' ignored", "log.txt");
        return;
    }
    // This must follow the successful addResource: released earlier, a refused definition would
    // leak, and not released at all, it would be deleted while the registry still holds it.
    definition.release();
    enterInGroup(read);
}

} // namespace

bool loadPlanetComponents(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return false;
    // A file may hold several "planetcomponents" lists side by side; they are read in document
    // order, which decides who wins on a duplicate id.
    for (const TiXmlElement* list = document.FirstChildElement("planetcomponents"); list;
         list = list->NextSiblingElement("planetcomponents"))
        for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement())
            readDefinition(*child);
    return true;
}
