#include "ships/UnitAliasAssigner.h"

UnitAliasAssigner::UnitAliasAssigner() = default;
UnitAliasAssigner::~UnitAliasAssigner() = default;

void UnitAliasAssigner::resetCounters() { ownCounter = allianceCounter = ceasefireCounter = warCounter = -1; }
void UnitAliasAssigner::assignAlias(SpaceUnitVisual*) {}
void UnitAliasAssigner::releaseAlias(SpaceUnitVisual*) {}

SpaceUnitVisual* findOtherLivingShip(const SpaceUnitVisual*) { return nullptr; }
