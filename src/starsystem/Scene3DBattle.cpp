// The star-system scene's battle events: the clock, and the effect listener's channels (bullets, beams,
// rockets, shield hits, level-ups), each repeated for the scene's own listeners first.
#include "starsystem/Scene3D.h"

#include "core/IntMessage.h"
#include "core/Logging.h"
#include "core/ObjectEventMessage.h"
#include "gamedata/GameData.h"
#include "gamedata/Rocket.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletProjectile.h"
#include "ships/ShieldHitEvent.h"
#include "ships/Spaceship.h"
#include "ships/WeaponInstance.h"
#include "starsystem/BeamVisual.h"
#include "starsystem/LevelUpEffect.h"
#include "starsystem/RocketVisual.h"
#include "starsystem/SpaceshipVisual.h"
#include "starsystem/WeaponModel.h"

// ---- battle events ----

MessageReceiver* Scene3D::getBattleReceiver(int index)
{
    if (index == 0)
        return &clockPart;
    if (index == 1)
        return &effectPart;
    return nullptr;
}

bool Scene3D::ClockPart::handleMessage(GameMessage& message)
{
    if (message.channel == 1)
        owner.sceneTime = 0.0f;
    return false;
}

void Scene3D::EffectPart::onObjectEvent(GameMessage& message)
{
    // Every battle event is repeated for the scene's own listeners (HUD, panels) with its channel.
    const int32_t channel = message.channel;
    owner.sceneEvents.broadcast(message, channel);
    message.channel = channel;
    if (channel != 10)
        return;
    auto* event = dynamic_cast<IntMessage*>(&message);
    SpaceUnitVisual* visual = event ? owner.findObject(event->value) : nullptr;
    if (auto* ship = dynamic_cast<LevelUpEffect*>(visual))
        ship->showLevelUp();
}

void Scene3D::EffectPart::objectChannel0(GameMessage& message)
{
    auto* event = dynamic_cast<ObjectEventMessage*>(&message);
    if (event && event->object)
        owner.createUnitVisualIfSceneShown(static_cast<SpaceUnit*>(event->object));
}

void Scene3D::EffectPart::objectChannel1(GameMessage& message)
{
    // A bullet: its visual moves it from now on; the shooter's weapon shows the shot.
    auto* event = dynamic_cast<ObjectEventMessage*>(&message);
    auto* shot = event ? static_cast<BulletProjectile*>(event->object) : nullptr;
    if (!shot)
        return;
    owner.addBeam(new BeamVisual(shot));
    owner.playFireEffect(shot->shooterId, shot->weaponIndex);
}

void Scene3D::EffectPart::objectChannel2(GameMessage& message)
{
    // A beam from an object: the source's weapon draws it. The source is looked up by id each time, as
    // the record's weapon instance may have outlived its ship. An event without a record names the
    // source by its value.
    auto* event = dynamic_cast<ObjectEventMessage*>(&message);
    auto* beam = event ? static_cast<BeamProjectile*>(event->object) : nullptr;
    auto* named = dynamic_cast<IntMessage*>(&message);
    const int32_t sourceId = beam ? beam->shooterId : named ? named->value : message.firstId;
    SpaceUnitVisual* source = owner.findObject(sourceId);
    if (!source) {
        writeLog("Scene3D: Error: Beam from unknown interobject " + std::to_string(sourceId), "log.txt");
        return;
    }
    if (!beam)
        return;
    if (auto* ship = dynamic_cast<SpaceshipVisual*>(source))
        ship->fireWeapon(*beam);
    owner.playFireEffect(beam->shooterId, beam->weaponIndex);
}

void Scene3D::EffectPart::objectChannel3(GameMessage& message)
{
    // A rocket: its visual flies it; the shooter's weapon shows the launch.
    auto* event = dynamic_cast<ObjectEventMessage*>(&message);
    auto* rocket = event ? dynamic_cast<Rocket*>(static_cast<SpaceUnit*>(event->object)) : nullptr;
    if (!rocket || rocket->getVisual() || !owner.getSceneManager())
        return;
    owner.addRocket(new RocketVisual(rocket, &owner));
    owner.playFireEffect(rocket->shooterID, rocket->launchValue);
}

void Scene3D::EffectPart::objectChannel8(GameMessage& message)
{
    // A shield hit: the hit ship's flash. The event stays the sender's; the effect copies it.
    auto* event = dynamic_cast<ObjectEventMessage*>(&message);
    auto* hit = event ? static_cast<ShieldHitEvent*>(event->object) : nullptr;
    if (!hit)
        return;
    if (auto* ship = dynamic_cast<SpaceshipVisual*>(owner.findObject(hit->unitId)))
        ship->startHitEffect(*hit);
}

void Scene3D::playFireEffect(int32_t shooterId, int32_t weaponIndex)
{
    GameData* data = getGameData();
    SpaceUnit* shooter = data ? data->getSpaceUnit(shooterId) : nullptr;
    if (!shooter || (shooter->unitType != SPACEUNIT_SPACESHIP && shooter->unitType != SPACEUNIT_STRUCTURE &&
                     shooter->unitType != SPACEUNIT_DEEPSPACESTRUCTURE))
        return;
    auto* ship = dynamic_cast<Spaceship*>(shooter);
    auto* weapon = ship ? dynamic_cast<WeaponInstance*>(ship->findComponentInstance(weaponIndex)) : nullptr;
    if (auto* model = weapon ? static_cast<WeaponModel*>(weapon->model) : nullptr)
        if (!model->isDead())
            model->onFire();
}

