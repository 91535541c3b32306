#pragma once
// A ship wreck (unit kind 8) in the star-system view: the wreck part's model, fire and smoke at the mesh's
// "sfx-firesmoke_*" bones when the wreck is fresh, a debris field around a part that stays, and one final
// explosion after the wreck is destroyed. Made by the scene's visual factory and owned by the scene.
#include <string>

#include "scene/SpaceUnitVisual.h"

class ShipWreck;

class WreckVisual : public SpaceUnitVisual {
public:
    static constexpr const char* FIRE_HEAVY = "Humans/Fire/Heavy";
    static constexpr const char* FIRE_MEDIUM = "Humans/Fire/Medium";
    static constexpr const char* DEBRIS_EXPANDING = "Humans/Debris/Field/Medium/Expand";
    static constexpr const char* DEBRIS = "Humans/Debris/Field/Medium";
    static constexpr const char* FINAL_EXPLOSION_HULL = "Humans/ShipHull/Frigate1";
    static constexpr int32_t BEHAVIOUR_STAY = 0;

    // Node "Wreck" + a unique name at the wreck's position; the entity of the part model's mesh (none, and
    // logged, when the mesh cannot be made).
    WreckVisual(ShipWreck* wreck, Scene* scene);
    ~WreckVisual() override;

    // Fresh: fire at the fire bones, and the expanding debris field for a part that stays; otherwise only
    // the settled debris field for a part that stays.
    void startEffects(bool fresh);
    // Base update, then the countdown of a destroyed wreck and its one final explosion.
    bool update(float dt, GameData* gameData) override;

    // A destroyed wreck taken out of the scene before its countdown has run out goes up now (a burning-out
    // part leaves the battle a step after it appears); nothing for one that stays or has gone up already.
    void finishDestruction();
    bool hasExploded() const { return exploded; }
    float getDestructionCountdown() const { return destructionCountdown; }

private:
    int32_t behaviour() const;
    void spawn(const std::string& templateName, const Ogre::Vector3& position, const Ogre::Vector3& direction);
    void explode();

    ShipWreck* wreck;
    float destructionCountdown = 0.0f;
    bool countdownStarted = false;
    bool exploded = false;
};
