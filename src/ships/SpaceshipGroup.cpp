#include "ships/SpaceshipGroup.h"

#include "ships/FormationTemplate.h"
#include "ships/Spaceship.h"

SpaceshipGroup::SpaceshipGroup(const std::wstring& name, std::unique_ptr<FormationTemplate> formation)
    : name(name), formation(std::move(formation))
{
}

SpaceshipGroup::~SpaceshipGroup()
{
    for (auto& entry : ships)
        if (entry.second)
            entry.second->group = nullptr;
}

SpaceshipGroup* SpaceshipGroup::create(TiXmlElement*, const ShipLookup&) { return nullptr; }
void SpaceshipGroup::exchange(TiXmlElement*, bool, const ShipLookup&) {}

SpaceshipGroup* SpaceshipGroup::addShip(Spaceship* ship, bool)
{
    if (!ship)
        return nullptr;
    SpaceshipGroup* previous = ship->group;
    if (previous && previous != this)
        previous->removeShip(ship->id);
    ships[ship->id] = ship;
    ship->group = this;
    return previous;
}

void SpaceshipGroup::removeShip(int shipId)
{
    auto found = ships.find(shipId);
    if (found == ships.end())
        return;
    if (found->second)
        found->second->group = nullptr;
    ships.erase(found);
    positions.erase(shipId);
}

int SpaceshipGroup::getLeaderID() const { return -1; }
Spaceship* SpaceshipGroup::getLeader() const { return nullptr; }
Spaceship* SpaceshipGroup::findSpeaker(int) const { return nullptr; }
Ogre::Vector3 SpaceshipGroup::getShipOffset(const Spaceship*) const { return Ogre::Vector3::ZERO; }
void SpaceshipGroup::collectShips(std::vector<Spaceship*>& out) const
{
    for (const auto& entry : ships)
        out.push_back(entry.second);
}
void SpaceshipGroup::setFaction(int) {}
void SpaceshipGroup::setLocationTypeStarsystem() {}
void SpaceshipGroup::setLocationID(int) {}
void SpaceshipGroup::setShipPositions(const Ogre::Vector3&) {}
void SpaceshipGroup::renumberCommunicationIDs() {}
int SpaceshipGroup::getIdCounter() { return -1; }
void SpaceshipGroup::setIdCounter(int) {}

std::vector<Spaceship*> SpaceshipGroup::getShips() const
{
    std::vector<Spaceship*> out;
    collectShips(out);
    return out;
}
