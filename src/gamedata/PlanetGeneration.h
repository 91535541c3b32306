#pragma once
// The random drawing of planets: models by temperature and consistency, the fixed home-planet models of the
// races, and whole planets with characteristics, xeno ruins and natives. Draws from the one global random
// generator in a fixed order, so a seed reproduces a galaxy. Stateless; the caller owns what it returns.
#include <cstdint>
#include <string>

#include <OgreVector.h>

class Planet;
class PlanetModel;
class Starsystem;

// numberOfOrbits x orbitDistance + sunToFirstOrbit (integers), times planetsPositionFactor.
float computeMaxPlanetDistance();
// 1 at the star falling to 0 at the maximum distance and beyond.
float computeTemperatureBase(const Ogre::Vector3& position);
// A solid (0) or gas (1) model; null for any other consistency.
PlanetModel* generatePlanetModel(float temperatureBase, int32_t consistency);
// Overwrites a solid model with the home values of race 0, 1 or 2; other races and gas models stay.
void applyHomePlanetPreset(PlanetModel* model, int race);
float getCharacteristicProbability(int32_t characteristic);
// Consistency -1 draws solid or gas by the distance from the star.
Planet* generatePlanet(const std::wstring& name, const Ogre::Vector3& position, const Starsystem* starsystem,
                       int32_t consistency);
