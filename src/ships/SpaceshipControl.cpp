#include "ships/SpaceshipControl.h"

void SpaceshipControl::processCommand(Spaceship&, GameData*, float) {}

void SpaceshipControl::SetMoveCommand(UnitCommandListener&, GameData&, int32_t, const std::vector<Spaceship*>&, int32_t,
                                      const Ogre::Vector3&, SpaceUnit*, bool)
{
}
