#pragma once
// One ship component definition (weapon, shield, engine, reactor ...), shared by every ship that carries
// it: mass, energy drain, kind, designer class, shape on the layout board, the unit commands it grants and
// its sounds. Owned by the "ShipComponents" registry category (the by-number category and the groups only
// refer to it). Kinds with values of their own derive from it.
#include <cstdint>
#include <memory>
#include <string>

#include "gamedata/ComponentDefinition.h"
#include "ships/ShipComponentType.h"
#include "ships/SlotBoard.h"
#include "ships/SoundSet.h"
#include "ships/WeaponMountType.h"

class TiXmlElement;

class ShipComponent : public ComponentDefinition {
public:
    ShipComponent(const std::string& id, int32_t type);
    ~ShipComponent() override;
    ShipComponent& operator=(const ShipComponent&) = delete;

    // The component's weight in battle; 0 except for weapons.
    virtual float getBattleStrength() const;

    // "iconOnLayoutTextureId", "layoutBoard" (logged when missing), "mass", "energyDrain",
    // "shipComponentClass" (logged when unknown) and "unitcommands".
    void readShipFields(const TiXmlElement& element);
    // The "sound" entries of the first "sounds" child, each setting the "default" category from the
    // component's "soundCategory"; a sound without its own bank takes the component's "soundbank".
    void readSounds(const TiXmlElement& element);

    // The shape read from "layoutBoard"; without one an empty board of the Globals component-board size,
    // made on the first call and kept.
    const SlotBoard& getComponentBoard() const;
    bool hasShape() const { return shapeRead; }
    // Width x height of the shape's used extent.
    int32_t getBoardArea() const;
    void setIconOnLayoutTextureId(const std::string& text) { iconOnLayoutTextureId = text; }
    bool hasUnitCommand(int32_t command) const;
    // Null until a reader needed one.
    const SoundSet* getSounds() const { return sounds.get(); }
    SoundSet& ensureSounds();

    int32_t numberId = 0;
    float mass = 0.0f;
    float energyDrain = 0.0f;
    int32_t type;
    int32_t componentClass = -1;
    std::string iconOnLayoutTextureId;
    // Bit k set: grants the unit command k.
    uint32_t unitCommands = 0;

    // Weapon values the component reader sets ("velocity", "damageType", "mountType", "targetPrimary",
    // "targetSecondary", "variance"); unused by other kinds.
    float velocity = 0.0f;
    int32_t damageType = -1;
    int32_t mountType = WEAPON_MOUNT_UNDEFINED;
    int32_t targetPrimary = -1;
    int32_t targetSecondary = -1;
    float variance = 0.0f;

protected:
    // Every field, with its own board and sound set: the start of a component made for one layout.
    ShipComponent(const ShipComponent& other);

private:
    void readUnitCommands(const TiXmlElement* list);

    std::unique_ptr<SoundSet> sounds;
    mutable std::unique_ptr<SlotBoard> board;
    bool shapeRead = false;
};
