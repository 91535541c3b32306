// Layout files: "layouts" elements holding one category each and loose "layout" elements sorted into the
// four standard categories, read into and written from a ShipLayoutCategories set.
#include <map>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "platform/Paths.h"
#include "ships/SpaceshipLayout.h"

namespace {
// Keyed by UTF-8 name; a name already in the category keeps the first layout and the new one is destroyed.
void fileUnderName(ShipLayoutCategory& category, SpaceshipLayout* layout)
{
    // The category takes the pointer over only when putLayout accepts it. After a refusal it is
    // freed here, so callers must not touch the layout once this returns.
    if (!category.putLayout(wideToUtf8(layout->name), layout, false))
        delete layout;
}
} // namespace

// "_Humans_Corvette" on a ship hull goes to "_initial_spaceships", while "Outpost" on a structure
// hull goes to "_user_deepspace". A layout without a hull counts as a ship, because isStructure is
// false for it.
const char* SpaceshipLayout::standardCategoryFor(const SpaceshipLayout& layout)
{
    const bool shipped = !layout.name.empty() && layout.name[0] == L'_';
    if (layout.isStructure())
        return shipped ? "_initial_deepspace" : "_user_deepspace";
    return shipped ? "_initial_spaceships" : "_user_spaceships";
}

void SpaceshipLayout::exchangeLayoutCategories(TiXmlNode* node, ShipLayoutCategories& categories, bool write)
{
    if (!node)
        return;
    if (write) {
        for (const auto& entry : categories.getCategories()) {
            auto* element = new TiXmlElement("layouts");
            element->SetAttribute("category", entry.first);
            // LinkEndChild hands the new element to its parent, which frees it with the tree, so
            // nothing is deleted here.
            node->LinkEndChild(element);
            // Layouts in ascending name order, whatever key the category files them under.
            std::multimap<std::string, SpaceshipLayout*> byName;
            // A multimap keeps layouts that share a name; a plain map would silently leave the
            // second one out of the file.
            for (const auto& layout : entry.second->layouts)
                byName.emplace(wideToUtf8(layout.second->name), layout.second);
            for (const auto& layout : byName) {
                auto* child = new TiXmlElement("layout");
                element->LinkEndChild(child);
                layout.second->exchange(child, true, true);
            }
        }
        return;
    }
    // Reading merges into the set: an existing category is reused and its layouts stay, so a name
    // it already holds wins over the one in the file.
    for (TiXmlElement* element = node->FirstChildElement("layouts"); element;
         element = element->NextSiblingElement("layouts")) {
        // Attribute gives null when the attribute is absent, and a std::string must not be built
        // from null, hence the default category name.
        const char* attribute = element->Attribute("category");
        const std::string categoryName =
            attribute ? std::string(attribute) : getGlobalString("missionEditor", "layoutManagement", "defaultCategoryName");
        ShipLayoutCategory* category = categories.getOrCreateCategory(categoryName);
        for (TiXmlElement* child = element->FirstChildElement("layout"); child;
             child = child->NextSiblingElement("layout"))
            if (SpaceshipLayout* layout = SpaceshipLayoutFromXml(child))
                fileUnderName(*category, layout);
    }
}

bool SpaceshipLayout::loadLayoutFile(const std::string& path, ShipLayoutCategories& categories)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        writeLog("SpaceshipLayout: Layouts from '" + path + "' could no be loaded", "log.txt");
        return false;
    }
    // The grouped layouts go in before the loose ones. If both bring the same name into the same
    // standard category, the grouped one is kept.
    exchangeLayoutCategories(&document, categories, false);
    for (TiXmlElement* element = document.FirstChildElement("layout"); element;
         element = element->NextSiblingElement("layout")) {
        SpaceshipLayout* layout = SpaceshipLayoutFromXml(element);
        // A refused element is skipped and the rest of the file still loads, so a true result does
        // not mean that each layout was taken.
        if (layout)
            fileUnderName(*categories.getOrCreateCategory(standardCategoryFor(*layout)), layout);
    }
    return true;
}

bool SpaceshipLayout::saveLayoutFile(const std::string& path, ShipLayoutCategories& categories)
{
    // Loose layouts are written inside the standard category they were sorted into, so a file that
    // is loaded and saved again holds "layouts" elements only.
    TiXmlDocument document;
    exchangeLayoutCategories(&document, categories, true);
    return document.SaveFile(toPosixPath(path));
}
