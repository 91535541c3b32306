/*
 * Turns the children of a "shipcomponents" document into component definitions and files them in
 * the registry. The constructor does all the work: each element is created by kind, filled with
 * the common fields, registered by id and by number, and then placed in its group. The loader
 * keeps no component itself, so it can be discarded once constructed. A bad entry is logged and
 * skipped without stopping the rest.
 */
#include "ships/ShipComponentLoader.h"

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "ships/ArmorComponent.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/EmpBlockComponent.h"
#include "ships/EmpComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EnergyTransmitterComponent.h"
#include "ships/EngineComponent.h"
#include "ships/FieldGeneratorComponent.h"
#include "ships/MinerComponent.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/RepairModuleComponent.h"
#include "ships/ScannerComponent.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipDataXml.h"
#include "ships/TractorBeamComponent.h"
#include "ships/WeaponComponent.h"

ShipComponentLoader::ShipComponentLoader(const TiXmlDocument& document)
{
    // A document without this root loads nothing and logs nothing.
    const TiXmlElement* root = document.FirstChildElement("shipcomponents");
    if (!root)
        return;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement())
        loadComponent(*entry);
}

bool ShipComponentLoader::loadFile(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        writeLog("ShipComponentLoader: could not load '" + path + "', no ship components", "log.txt");
        return false;
    }
    // Constructing the loader is the load. The true below says that the document could be read,
    // not that its components were accepted.
    ShipComponentLoader loader(document);
    return true;
}

// Picks the reader for the kind and returns a new component that the caller owns, or null for a
// kind it does not know. Only the kind's own values are read here; loadComponent adds the shared
// ones.
ShipComponent* ShipComponentLoader::createComponent(const TiXmlElement& element, int32_t type)
{
    switch (type) {
    case SHIP_COMPONENT_WEAPON:
        return WeaponComponent::readXml(element);
    case SHIP_COMPONENT_SHIELD:
        return ShieldComponent::readXml(element);
    case SHIP_COMPONENT_ENGINE:
        return EngineComponent::readXml(element);
    case SHIP_COMPONENT_REACTOR:
        return EnergyComponent::readXml(element);
    case SHIP_COMPONENT_REPAIRMODULE:
        return RepairModuleComponent::readXml(element);
    // Scanners and sensors share one reader.
    case SHIP_COMPONENT_SCANNER:
    case SHIP_COMPONENT_SENSOR:
        return ScannerComponent::readXml(element);
    case SHIP_COMPONENT_FIELDGENERATOR:
        return FieldGeneratorComponent::readXml(element);
    case SHIP_COMPONENT_TRACTORBEAM:
        return TractorBeamComponent::readXml(element);
    case SHIP_COMPONENT_ENERGYTRANSFER:
        return EnergyTransmitterComponent::readXml(element);
    case SHIP_COMPONENT_MINER:
        return MinerComponent::readXml(element);
    case SHIP_COMPONENT_DEEPSPACESTRUCTURE:
        return DeepSpaceStructureComponent::readXml(element);
    case SHIP_COMPONENT_ORBITAL:
        return OrbitalModuleComponent::readXml(element);
    case SHIP_COMPONENT_EMPBLOCK:
        return EmpBlockComponent::readXml(element);
    // These kinds have no values of their own, so the base class is enough. The type is passed on
    // to keep them apart, and the id is read here because the constructor needs it.
    case SHIP_COMPONENT_HANGAR:
    case SHIP_COMPONENT_AFTERBURNER:
    case SHIP_COMPONENT_TARGETINGCOMPUTER:
    case SHIP_COMPONENT_SHIELDBOOSTER:
        return new ShipComponent(childText(element, "id"), type);
    case SHIP_COMPONENT_ARMOR:
        return ArmorComponent::readXml(element);
    case SHIP_COMPONENT_EMP:
        return EmpComponent::readXml(element);
    case SHIP_COMPONENT_STARLANE:
    case SHIP_COMPONENT_LAUNCHPAD:
    case SHIP_COMPONENT_CAPTUREMODULE:
        return EmpBlockComponent::readStandIn(element);
    default:
        return nullptr;
    }
}

void ShipComponentLoader::loadComponent(const TiXmlElement& element)
{
    // The element's name, not an attribute, decides the kind.
    const std::string& kind = element.ValueStr();
    ShipComponent* component = createComponent(element, shipComponentTypeFromName(kind));
    if (!component) {
        writeLog("## ERROR - ShipComponentLoader.cpp ## Could not create ShipComponent for Type: " + kind, "log.txt");
        writeLog("## ERROR - ShipComponentLoader.cpp ## Could not load ShipComponent for Type: " + kind, "log.txt");
        return;
    }
    // The number is used up even when registration then refuses the component, so a duplicate id
    // leaves a gap in the numbers; an unknown kind does not, as it has returned already.
    component->numberId = runningNumber++;
    // The fields are read before registering, so the registry and the groups receive a finished
    // component. joinGroup in particular files it by groupid and generation.
    component->readCommon(element);
    component->readShipFields(element);
    component->readSounds(element);
    // After a refusal the component has been deleted and must not be touched again, so it joins a
    // group only on success.
    if (registerComponent(component))
        joinGroup(component);
}

// Takes over the component: on success the registry owns it, on refusal it is deleted here. The
// first component with an id wins.
bool ShipComponentLoader::registerComponent(ShipComponent* component)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    if (!registry->addResource<ShipComponent>("ShipComponents", component->id, component)) {
        // A refused record would be left to a number entry and a group that no one deletes it from.
        writeLog("ShipComponentLoader: component '" + component->id + "' described twice, the later one dropped",
                 "log.txt");
        delete component;
        return false;
    }
    // The same pointer under its number as text, such as "12" for number 12; this second entry
    // does not own it.
    registry->addResource<ShipComponent>("ShipComponentsByNumberID", intToString(component->numberId), component);
    return true;
}

void ShipComponentLoader::joinGroup(ShipComponent* component)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    using ComponentGroup = DefinitionGroup<ShipComponent>;
    // The first member of a group makes it: a look-up that would log a missing record is wrong here.
    ResourceTable<ComponentGroup>* groups = registry->getTable<ComponentGroup>("ShipComponentGroups");
    // The table itself may be missing before the first group is made, which counts as no group
    // found.
    ComponentGroup* group = groups ? groups->get(component->groupid) : nullptr;
    if (!group) {
        group = new ComponentGroup(component->groupid);
        // If the new group is refused it is deleted, and the component stays registered by id and
        // number without a group.
        if (!registry->addResource<ComponentGroup>("ShipComponentGroups", component->groupid, group)) {
            delete group;
            return;
        }
    }
    // The generation is the component's place within its group.
    group->setItem(component->generation, component);
}
