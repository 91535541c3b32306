/*
 * Holds the values common to the component kinds and reads them from XML: layout shape, mass,
 * energy drain, designer class, granted unit commands and sounds. The shape board and the sound
 * set are created on demand, so a component may exist without either. Granted commands are packed
 * into one 32-bit mask that readUnitCommands fills and hasUnitCommand tests.
 */
#include "ships/ShipComponent.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"

ShipComponent::ShipComponent(const std::string& id, int32_t type)
    : ComponentDefinition(id, KIND_SHIP_COMPONENT), type(type)
{
}

// The board and the sound set are duplicated rather than shared, because each component owns its
// own; changing the copy leaves the shared definition as it was. Null pointers stay null. A new
// field has to be added to this list, or the copy silently gets its default.
ShipComponent::ShipComponent(const ShipComponent& other)
    : ComponentDefinition(other), numberId(other.numberId), mass(other.mass), energyDrain(other.energyDrain),
      type(other.type), componentClass(other.componentClass), iconOnLayoutTextureId(other.iconOnLayoutTextureId),
      unitCommands(other.unitCommands), velocity(other.velocity), damageType(other.damageType),
      mountType(other.mountType), targetPrimary(other.targetPrimary), targetSecondary(other.targetSecondary),
      variance(other.variance), sounds(other.sounds ? std::make_unique<SoundSet>(*other.sounds) : nullptr),
      board(other.board ? std::make_unique<SlotBoard>(*other.board) : nullptr), shapeRead(other.shapeRead)
{
}

ShipComponent::~ShipComponent() = default;

float ShipComponent::getBattleStrength() const
{
    return 0.0f;
}

void ShipComponent::readShipFields(const TiXmlElement& element)
{
    // Without the element the present icon id is kept.
    if (const TiXmlElement* icon = element.FirstChildElement("iconOnLayoutTextureId"))
        iconOnLayoutTextureId = getElementText(icon);
    const std::string shape = childText(element, "layoutBoard");
    // Without a shape the board stays null and hasShape() false; getComponentBoard supplies an
    // empty board later.
    if (!shape.empty()) {
        board.reset(new SlotBoard(shape));
        shapeRead = true;
    } else {
        writeLog("Could not load layoutBoard for shipcomponent '" + id + "' not set", "log.txt");
    }
    mass = childFloat(element, "mass");
    energyDrain = childFloat(element, "energyDrain");
    const std::string className = childText(element, "shipComponentClass");
    componentClass = shipComponentClassFromName(className);
    if (componentClass == -1)
        writeLog("unknown ShipComponentClass: '" + className + " for ShipComponent: '" + id + "'.", "log.txt");
    readUnitCommands(element.FirstChildElement("unitcommands"));
}

void ShipComponent::readUnitCommands(const TiXmlElement* list)
{
    if (!list)
        return;
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const int command = unitCommandTypeFromString(entry->ValueStr());
        // Command 5 sets bit 5, the value 32. The remainder keeps the shift below the mask's
        // width, as a shift by 32 or more is undefined.
        if (command != UNITCOMMAND_NONE)
            unitCommands |= 1u << (static_cast<uint32_t>(command) % 32u);
    }
}

void ShipComponent::readSounds(const TiXmlElement& element)
{
    // Comes before the check for a list, so getSounds() is not null after this call even for a
    // component without sounds.
    SoundSet& set = ensureSounds();
    const std::string defaultBank = childText(element, "soundbank");
    const TiXmlElement* list = element.FirstChildElement("sounds");
    if (!list)
        return;
    const int32_t category = soundCategoryFromName(childText(element, "soundCategory"));
    for (const TiXmlElement* sound = list->FirstChildElement("sound"); sound;
         sound = sound->NextSiblingElement("sound")) {
        // Set inside the loop, so an empty list leaves the category alone.
        set.setCategory("default", category);
        const std::string bank = childText(*sound, "soundbank");
        set.addSound(childText(*sound, "name"), bank.empty() ? defaultBank : bank, childText(*sound, "cue"));
    }
}

const SlotBoard& ShipComponent::getComponentBoard() const
{
    // The board is mutable, so this const call may create it. shapeRead is not touched, which
    // still tells the empty board from one that was read.
    if (!board)
        board.reset(new SlotBoard(SlotBoard::componentBoardCols(), SlotBoard::componentBoardRows()));
    return *board;
}

int32_t ShipComponent::getBoardArea() const
{
    int32_t width = 0, height = 0;
    getComponentBoard().getUsedExtent(width, height);
    // An extent of 3 by 2 gives 6, whether or not all its cells are filled.
    return width * height;
}

bool ShipComponent::hasUnitCommand(int32_t command) const
{
    // The range test must come first, because shifting by a negative or too large number is
    // undefined.
    return command >= 0 && command < 32 && (unitCommands & (1u << static_cast<uint32_t>(command))) != 0;
}

SoundSet& ShipComponent::ensureSounds()
{
    if (!sounds)
        sounds.reset(new SoundSet());
    return *sounds;
}
