/*
 * Implements the component that lets a ship build one particular structure. It starts out either
 * with a name alone or with a layout of its own; resolve turns a name into a private copy of the
 * faction's layout and derives the build command from what that layout can do. The two stream
 * methods carry the layout and its name, and must change together.
 */
#include "ships/DeepSpaceStructureComponent.h"

#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipDataXml.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

DeepSpaceStructureComponent::DeepSpaceStructureComponent(const std::string& id,
                                                         const std::wstring& structureLayoutName)
    : ShipComponent(id, SHIP_COMPONENT_DEEPSPACESTRUCTURE), structureLayoutName(structureLayoutName)
{
    unitCommands |= 1u << UNITCOMMAND_BUILD_STRUCTURE;
}

// Sets no build command here, unlike the constructor that takes a name; resolve adds it.
DeepSpaceStructureComponent::DeepSpaceStructureComponent(const SpaceshipLayout& layout, const std::string& id)
    : ShipComponent(id, SHIP_COMPONENT_DEEPSPACESTRUCTURE), structureLayout(new SpaceshipLayout(layout, -1)),
      structureLayoutName(layout.name)
{
}

DeepSpaceStructureComponent::DeepSpaceStructureComponent(const DeepSpaceStructureComponent& source)
    : ShipComponent(source),
      structureLayout(source.structureLayout ? new SpaceshipLayout(*source.structureLayout, -1) : nullptr),
      structureLayoutName(source.structureLayoutName)
{
}

// Defined here because unique_ptr needs the complete SpaceshipLayout to delete it, and the header
// only declares that class.
DeepSpaceStructureComponent::~DeepSpaceStructureComponent() = default;

DeepSpaceStructureComponent* DeepSpaceStructureComponent::readXml(const TiXmlElement& element)
{
    return new DeepSpaceStructureComponent(childText(element, "id"), childWideText(element, "layout"));
}

void DeepSpaceStructureComponent::setStructureLayout(std::unique_ptr<SpaceshipLayout> layout)
{
    structureLayout = std::move(layout);
}

void DeepSpaceStructureComponent::resolve(const Faction* faction)
{
    // A layout already held is kept, so calling this again does not fetch the faction's version
    // anew.
    if (!structureLayout && faction) {
        // A copy: the faction's layout may be edited or deleted while a ship carries the component.
        if (const SpaceshipLayout* named = faction->findLayoutByName(structureLayoutName))
            structureLayout.reset(new SpaceshipLayout(*named, -1));
    }
    if (!structureLayout)
        return;
    uint32_t flags = 0;
    structureLayout->collectComponentFlags(flags);
    // Bits are only added, never cleared: a component built from a name keeps its structure bit
    // when it gains the mining station one.
    if (flags & (1u << UNITCOMMAND_GATHER_RESOURCES))
        unitCommands |= 1u << UNITCOMMAND_BUILD_MININGSTATION;
    else
        unitCommands |= 1u << UNITCOMMAND_BUILD_STRUCTURE;
}

void DeepSpaceStructureComponent::writeExtraToBitStream(BitStream& stream) const
{
    // The bit tells the reader whether a layout follows; without it the name could not be found in
    // the stream.
    stream.writeBit(structureLayout != nullptr);
    if (structureLayout)
        structureLayout->writeToBitStream(stream);
    stream.writeCompressedWideString(structureLayoutName);
}

bool DeepSpaceStructureComponent::readExtraFromBitStream(BitStream& stream, int depth)
{
    bool hasLayout = false;
    if (!stream.readBit(hasLayout))
        return false;
    if (hasLayout) {
        // The structure may itself carry components of this kind, so the nesting grows by one with
        // each layout inside a layout.
        std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::fromStreamAtDepth(stream, depth + 1));
        if (!read)
            return false;
        // Replaced only after a complete read, so a failed layout read leaves the one held before
        // untouched.
        structureLayout = std::move(read);
    }
    return stream.readCompressedWideString(structureLayoutName);
}
