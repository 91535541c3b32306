// The faction's layout categories in its savegame element and in the game data's stream form.
#include "gamedata/Faction.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

namespace {
// More than these come only from a broken or hostile stream.
constexpr int32_t MAX_STREAM_CATEGORIES = 64;
constexpr int32_t MAX_STREAM_LAYOUTS = 4096;
// A name or key (8-bit length) and a count: the least an entry can take.
constexpr size_t MIN_CATEGORY_BITS = 8 + 32;
constexpr size_t MIN_LAYOUT_BITS = 8 + 32;

// Where a layout found loose in a savegame belongs: shipped ones by the "_" prefix, by a structure hull.
const char* savedCategoryFor(const SpaceshipLayout& layout)
{
    const bool shipped = !layout.name.empty() && layout.name[0] == L'_';
    if (shipped)
        return layout.isStructure() ? "_initial_orbital" : "_initial_spaceships";
    return layout.isStructure() ? "_user_deepspace" : "_user_spaceships";
}

bool refuse(const std::string& why)
{
    logNetwork("Faction::readLayoutCategories() - " + why);
    return false;
}
} // namespace

void Faction::exchangeShipLayouts(TiXmlElement* element, bool write)
{
    TiXmlElement* holder = xmlExchangeChild(element, "shipLayouts", write);
    if (!holder)
        return;
    SpaceshipLayout::exchangeLayoutCategories(holder, layoutCategories, write);
    if (write)
        return;
    for (TiXmlElement* loose = holder->FirstChildElement("layout"); loose; loose = loose->NextSiblingElement("layout")) {
        SpaceshipLayout* layout = SpaceshipLayout::SpaceshipLayoutFromXml(loose);
        if (layout && !layoutCategories.getOrCreateCategory(savedCategoryFor(*layout))
                           ->putLayout(wideToUtf8(layout->name), layout, false))
            delete layout;
    }
}

void Faction::writeLayoutCategories(BitStream& stream) const
{
    const auto& categories = layoutCategories.getCategories();
    stream.writeInt32(static_cast<int32_t>(categories.size()));
    for (const auto& category : categories) {
        stream.writeCompressedString(category.first);
        stream.writeInt32(static_cast<int32_t>(category.second->layouts.size()));
        for (const auto& entry : category.second->layouts) {
            stream.writeCompressedString(entry.first);
            entry.second->writeToBitStream(stream);
        }
    }
}

bool Faction::readLayoutCategories(BitStream& stream)
{
    ShipLayoutCategories read;
    int32_t categoryCount = 0;
    if (!stream.readCount(categoryCount, MAX_STREAM_CATEGORIES, MIN_CATEGORY_BITS))
        return refuse("category count refused");
    for (int32_t c = 0; c < categoryCount; ++c) {
        std::string name;
        int32_t layoutCount = 0;
        if (!stream.readCompressedString(name) || !stream.readCount(layoutCount, MAX_STREAM_LAYOUTS, MIN_LAYOUT_BITS))
            return refuse("category " + std::to_string(c) + " refused");
        ShipLayoutCategory* category = read.getOrCreateCategory(name);
        for (int32_t l = 0; l < layoutCount; ++l) {
            std::string key;
            if (!stream.readCompressedString(key))
                return refuse("stream ended before a layout key");
            SpaceshipLayout* layout = SpaceshipLayout::SpaceshipLayoutFromStream(stream);
            if (!layout)
                return refuse("layout '" + key + "' refused");
            // A repeated key keeps the first layout.
            if (!category->putLayout(key, layout, false))
                delete layout;
        }
    }
    layoutCategories.swap(read);
    return true;
}
