// The XML form of SpaceshipLayout: one exchange routine for both directions, modules and structure layouts
// nested at most MAX_DEPTH deep.
#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {
// Only components with this id are built as objects of their own while reading; other ids are
// taken from the registry.
const char* const STRUCTURE_COMPONENT_ID = "DeepSpaceStructureComponent";

ShipComponent* findRegisteredComponent(const std::string& componentId)
{
    return ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", componentId);
}

// The outermost layout has depth 0, and a depth equal to MAX_DEPTH still passes. The first letter
// of form also picks the log: a text starting with 'X' goes to log.txt, any other to
// logNetwork.txt, so rewording the argument can move the message.
bool tooDeep(int depth, const char* form)
{
    if (depth <= SpaceshipLayout::MAX_DEPTH)
        return false;
    writeLog(std::string("SpaceshipLayout: ") + form + " nested deeper than " +
                 std::to_string(SpaceshipLayout::MAX_DEPTH) + " refused",
             form[0] == 'X' ? "log.txt" : "logNetwork.txt");
    return true;
}
} // namespace

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromXml(TiXmlElement* element) { return fromXmlAtDepth(element, 0); }

// Returns a new layout the caller must take over, or null for an absent element or one nested too
// deep. Null is how both readers below learn that there is nothing to attach.
SpaceshipLayout* SpaceshipLayout::fromXmlAtDepth(TiXmlElement* element, int depth)
{
    if (!element || tooDeep(depth, "XML layout"))
        return nullptr;
    auto* layout = new SpaceshipLayout();
    // The result needs no check, as exchangeAt returns false only for a null element. withId is
    // true but plays no part in reading.
    layout->exchangeAt(element, false, true, depth);
    return layout;
}

bool SpaceshipLayout::exchange(TiXmlElement* element, bool write, bool withId)
{
    return exchangeAt(element, write, withId, 0);
}

bool SpaceshipLayout::exchangeAt(TiXmlElement* element, bool write, bool withId, int depth)
{
    if (!element)
        return false;
    // Id and name come before the body because the body's log messages name the layout.
    exchangeId(element, write, withId);
    xmlExchangeWideString(element, "name", name, write, std::wstring());
    xmlExchangeBool(element, "internal", internal, write, false);
    if (write)
        writeXmlBody(element);
    else
        readXmlBody(element, depth);
    xmlExchangeInt(element, "version", version, write, 1);
    return true;
}

void SpaceshipLayout::exchangeId(TiXmlElement* element, bool write, bool withId)
{
    // Reading ignores withId: an absent id element gives -1, which adoptReadId turns into a new
    // number.
    if (!write) {
        const TiXmlElement* idElement = element->FirstChildElement("id");
        id = idElement ? getXmlElementInt(idElement) : -1;
        adoptReadId();
        return;
    }
    if (withId)
        xmlExchangeInt(element, "id", id, true, -1);
    // Even a layout written without its id is numbered, as a read would number it.
    if (id < 0)
        id = nextSpaceshipLayoutId();
    else
        raiseSpaceshipLayoutIds(id);
}

void SpaceshipLayout::adoptReadId()
{
    if (id > MAX_READ_ID) {
        writeLog("SpaceshipLayout: id " + std::to_string(id) + " out of range, replaced by a new id", "log.txt");
        // With -1 the test below treats the refused id like an absent one, so the id counter is
        // not raised to it. An id equal to MAX_READ_ID is still kept.
        id = -1;
    }
    if (id < 0)
        id = nextSpaceshipLayoutId();
    else
        raiseSpaceshipLayoutIds(id);
}

void SpaceshipLayout::writeXmlBody(TiXmlElement* element) const
{
    // The exchange helpers fill or write through the same reference, so this const method hands
    // them local copies.
    std::string hullId = getHullId();
    xmlExchangeString(element, "hull", hullId, true, std::string());
    TiXmlElement* list = xmlExchangeChild(element, "components", true);
    for (const auto& placement : components) {
        TiXmlElement* entry = xmlExchangeChild(list, "component", true);
        std::string componentId = placement->component->id;
        xmlExchangeString(entry, "componentId", componentId, true, std::string());
        TiXmlElement* position = xmlExchangeChild(entry, "layoutPosition", true);
        setXmlAttributeInt(position, "x", placement->x);
        setXmlAttributeInt(position, "y", placement->y);
        position->SetAttribute("orientation", componentOrientationName(placement->orientation));
        const auto* structure = dynamic_cast<const DeepSpaceStructureComponent*>(placement->component);
        // Id and position are enough for every other component, since the reader finds it again by
        // its id.
        if (!structure || componentId != STRUCTURE_COMPONENT_ID)
            continue;
        // Either the layout or its name is written, not both: the reader prefers the name element
        // and would then leave the layout element unread.
        if (structure->structureLayout) {
            structure->structureLayout->exchange(xmlExchangeChild(entry, "layout", true), true, true);
        } else {
            // Without its layout the component would read back as not found: keep at least the name.
            std::wstring layoutName = structure->structureLayoutName;
            xmlExchangeWideString(entry, "structureLayoutName", layoutName, true, std::wstring());
        }
    }
    TiXmlElement* moduleList = xmlExchangeChild(element, "modules", true);
    for (const auto& binding : modules) {
        TiXmlElement* entry = xmlExchangeChild(moduleList, "module", true);
        // A binding without a sub-layout still gets its module element, but reading drops such an
        // entry.
        if (binding->subLayout)
            binding->subLayout->exchange(xmlExchangeChild(entry, "layout", true), true, true);
        int mountId = binding->getMountId();
        xmlExchangeInt(entry, "mountId", mountId, true, -1);
    }
}

void SpaceshipLayout::readXmlBody(TiXmlElement* element, int depth)
{
    std::string hullId;
    xmlExchangeString(element, "hull", hullId, false, std::string());
    // The hull has to be in place before the modules are read, as readXmlModule looks up their
    // mounts on it. An unknown id leaves the hull the layout already had.
    ShipHull* found = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", hullId);
    // Board and costs are rebuilt once, after the last component.
    if (found)
        hull = found;
    else
        writeLog("HullData '" + hullId + "' not found in exchange of SpaceshipLayout '" + wideToUtf8(name) + "'",
                 "log.txt");
    if (TiXmlElement* list = element->FirstChildElement("components")) {
        int32_t count = 0;
        for (TiXmlElement* entry = list->FirstChildElement("component"); entry;
             entry = entry->NextSiblingElement("component")) {
            // Entries are counted, not successes, so a component that is not found uses up a place
            // too. With a limit of 3 the fourth entry is logged and ends the loop.
            if (++count > MAX_COMPONENTS) {
                writeLog("SpaceshipLayout: more than " + std::to_string(MAX_COMPONENTS) + " components on layout '" +
                             nameForLog() + "', the rest dropped",
                         "log.txt");
                break;
            }
            readXmlComponent(entry, depth);
        }
    }
    if (TiXmlElement* list = element->FirstChildElement("modules")) {
        int32_t count = 0;
        for (TiXmlElement* entry = list->FirstChildElement("module"); entry; entry = entry->NextSiblingElement("module")) {
            if (++count > MAX_MODULES) {
                writeLog("SpaceshipLayout: more than " + std::to_string(MAX_MODULES) + " modules on layout '" +
                             nameForLog() + "', the rest dropped",
                         "log.txt");
                break;
            }
            readXmlModule(entry, depth);
        }
    }
    rebuildBoard();
    recomputeCosts();
}

void SpaceshipLayout::readXmlComponent(TiXmlElement* entry, int depth)
{
    std::string componentId;
    xmlExchangeString(entry, "componentId", componentId, false, std::string());
    // At most one of the two pointers gets set: own for an object made for this placement,
    // registered for one borrowed from the registry. Both null means the component was not found.
    std::shared_ptr<ShipComponent> own;
    ShipComponent* registered = nullptr;
    TiXmlElement* layoutElement = entry->FirstChildElement("layout");
    TiXmlElement* nameElement = entry->FirstChildElement("structureLayoutName");
    // A structure component with neither element is not looked up in the registry; it falls
    // through to the not found message.
    if (componentId == STRUCTURE_COMPONENT_ID && (nameElement || layoutElement)) {
        auto structure = std::make_shared<DeepSpaceStructureComponent>(componentId, std::wstring());
        if (nameElement) {
            xmlExchangeWideString(entry, "structureLayoutName", structure->structureLayoutName, false, std::wstring());
        } else {
            // One level deeper than the layout holding it, so a chain of nested structures ends at
            // MAX_DEPTH.
            std::unique_ptr<SpaceshipLayout> carried(fromXmlAtDepth(layoutElement, depth + 1));
            if (carried) {
                // The name must be copied first, because after the move carried may no longer
                // point to the layout.
                structure->structureLayoutName = carried->name;
                structure->setStructureLayout(std::move(carried));
            } else {
                // A refused layout costs the whole component, not just its inner layout: own stays
                // null and the entry is logged as not found.
                structure.reset();
            }
        }
        own = structure;
    } else if (componentId != STRUCTURE_COMPONENT_ID) {
        registered = findRegisteredComponent(componentId);
    }
    if (!own && !registered) {
        writeLog("## ERROR - SpaceshipLayout.cpp ## component '" + componentId + "' not found on layout '" + nameForLog() +
                     "'",
                 "log.txt");
        return;
    }
    const TiXmlElement* position = entry->FirstChildElement("layoutPosition");
    const int32_t x = getXmlAttributeInt(position, "x");
    const int32_t y = getXmlAttributeInt(position, "y");
    // ORIENTATION_HORIZONTAL is used whether the attribute or the whole layoutPosition element is
    // absent.
    const char* orientationName = position ? position->Attribute("orientation") : nullptr;
    const int32_t orientation = orientationName ? componentOrientationFromName(orientationName) : ORIENTATION_HORIZONTAL;
    if (own)
        appendPlacement(x, y, own, orientation);
    else
        appendPlacement(x, y, registered, orientation);
}

void SpaceshipLayout::readXmlModule(TiXmlElement* entry, int depth)
{
    // Modules share the depth count with structure layouts, so a mix of both is limited as well. A
    // missing or refused layout adds no module.
    SpaceshipLayout* subLayout = fromXmlAtDepth(entry->FirstChildElement("layout"), depth + 1);
    if (!subLayout)
        return;
    int mountId = 0;
    xmlExchangeInt(entry, "mountId", mountId, false, 0);
    // The mount is searched on this layout's hull by the module size of the sub-layout's hull, so
    // both hulls are needed. If either is missing the module is still recorded, with a null mount.
    ModuleMount* mount = hull && subLayout->hull ? hull->getModuleMount(subLayout->hull->modulesize, mountId) : nullptr;
    addModuleRecord(new LayoutHullBinding(subLayout, mount, this));
}
