#include "ships/Spaceship.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/HullFacts.h"
#include "gamedata/ShipWreck.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

const char* const Spaceship::DEEP_SPACE_STRUCTURE_COMPONENT = "DeepSpaceStructureComponent";

Spaceship::Spaceship(int32_t unitType) : SpaceUnit(unitType) {}

Spaceship::Spaceship(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID,
                     const Ogre::Vector3& position, const SpaceshipLayout* shipLayout)
    : SpaceUnit(id, unitType, factionID, locationID, LOCATION_STARSYSTEM, position)
{
    if (shipLayout)
        layout = std::make_unique<SpaceshipLayout>(*shipLayout);
    computeLayoutValues();
}

Spaceship::Spaceship(const Spaceship& other)
    : SpaceUnit(other), inService(other.inService), components(other.components)
{
    if (other.layout)
        layout = std::make_unique<SpaceshipLayout>(*other.layout);
    if (other.structureLayout)
        structureLayout = std::make_unique<SpaceshipLayout>(*other.structureLayout);
}

Spaceship::~Spaceship() = default;

const HullFacts* Spaceship::getHull() const { return layout ? layout->getHull() : nullptr; }

std::wstring Spaceship::getDisplayName() const
{
    if (!name.empty() || !layout)
        return name;
    return layout->name;
}

int32_t Spaceship::getTargetType() const
{
    const HullFacts* hull = getHull();
    return hull ? hull->targettype : -1;
}

void Spaceship::createWrecks(std::vector<SpaceUnit*>& wrecks)
{
    const HullFacts* hull = getHull();
    if (!hull)
        return;
    for (size_t i = 0; i < hull->wreckParts.size(); ++i)
        wrecks.push_back(new ShipWreck(*this, hull, static_cast<int32_t>(i)));
}

void Spaceship::activate() { inService = true; }

int32_t Spaceship::getRace2Cost() const
{
    if (!layout)
        return 0;
    const float cost = layout->getCost(4);
    return std::isfinite(cost) ? static_cast<int32_t>(cost) : 0;
}

void Spaceship::computeLayoutValues()
{
    const HullFacts* hull = getHull();
    if (!hull)
        return;
    hitpointsmax = hull->hitpoints;
    hitpoints = hitpointsmax;
    setDestructionProfile(hull->wreckSkeleton, hull->record, hull->cascadeDuration, hull->modelExchangeDelay);
}

int32_t Spaceship::applyHit(float damage, bool)
{
    if (dead || destroyed || !(damage > 0.0f))
        return 0;
    const float capped = std::min(damage, static_cast<float>(hitpoints));
    const int32_t lost = std::max(0, static_cast<int32_t>(std::lround(capped)));
    hitpoints -= lost;
    if (hitpoints <= 0) {
        destroyed = true;
        destroyCountdown = modelExchangeDelay;
    }
    return lost;
}

bool Spaceship::commandStep(float) { return true; }

void Spaceship::addComponent(const std::string& componentName)
{
    if (static_cast<int32_t>(components.size()) < MAX_COMPONENTS)
        components.push_back(componentName);
}

bool Spaceship::hasComponent(const std::string& componentName) const
{
    return std::find(components.begin(), components.end(), componentName) != components.end();
}

bool Spaceship::removeComponentByName(const std::string& componentName)
{
    const auto found = std::find(components.begin(), components.end(), componentName);
    if (found == components.end())
        return false;
    components.erase(found);
    return true;
}

void Spaceship::mountDeepSpaceStructure(const SpaceshipLayout& carried)
{
    structureLayout = std::make_unique<SpaceshipLayout>(carried);
    addComponent(DEEP_SPACE_STRUCTURE_COMPONENT);
}

// ---- forms ------------------------------------------------------------------------------------------

void Spaceship::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    int32_t layoutID = layout ? layout->id : -1;
    std::wstring layoutName = layout ? layout->name : std::wstring();
    std::string hull = layout ? layout->hull : std::string();
    xmlExchangeInt(element, "layoutID", layoutID, write, -1);
    xmlExchangeWideString(element, "layoutName", layoutName, write, L"");
    xmlExchangeString(element, "hull", hull, write, "");
    if (write) {
        for (std::string component : components)
            xmlExchangeString(element, "component", component, true, "");
        return;
    }
    layout = std::make_unique<SpaceshipLayout>(hull);
    layout->id = layoutID;
    layout->name = layoutName;
    components.clear();
    for (const TiXmlElement* child = element ? element->FirstChildElement("component") : nullptr; child;
         child = child->NextSiblingElement("component"))
        addComponent(getElementText(child));
}

void Spaceship::writeToBitStream(BitStream& stream) const
{
    SpaceUnit::writeToBitStream(stream);
    stream.writeBit(layout != nullptr);
    if (layout)
        layout->writeToBitStream(stream);
    stream.writeInt32(static_cast<int32_t>(components.size()));
    for (const std::string& component : components)
        stream.writeCompressedString(component);
}

bool Spaceship::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    bool hasLayout = false;
    if (!stream.readBit(hasLayout)) {
        logNetwork("Spaceship: stream ended before the layout of unit " + std::to_string(id));
        return false;
    }
    std::unique_ptr<SpaceshipLayout> readLayout(hasLayout ? SpaceshipLayout::SpaceshipLayoutFromStream(stream)
                                                          : nullptr);
    int32_t count = 0;
    if ((hasLayout && !readLayout) || !stream.readCount(count, MAX_COMPONENTS, 8)) {
        logNetwork("Spaceship: layout or component count of unit " + std::to_string(id) + " refused");
        return false;
    }
    std::vector<std::string> readComponents(static_cast<size_t>(count));
    for (std::string& component : readComponents)
        if (!stream.readCompressedString(component)) {
            logNetwork("Spaceship: stream ended inside the components of unit " + std::to_string(id));
            return false;
        }
    layout = std::move(readLayout);
    components = std::move(readComponents);
    return true;
}
