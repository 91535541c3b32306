#include "ships/DeepSpaceStructureComponent.h"

#include "ships/SpaceshipLayout.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipDataXml.h"

DeepSpaceStructureComponent::DeepSpaceStructureComponent(const std::string& id,
                                                         const std::wstring& structureLayoutName)
    : ShipComponent(id, SHIP_COMPONENT_DEEPSPACESTRUCTURE), structureLayoutName(structureLayoutName)
{
    unitCommands |= 1u << UNITCOMMAND_BUILD_STRUCTURE;
}

DeepSpaceStructureComponent::~DeepSpaceStructureComponent()
{
    if (ownsStructureLayout)
        delete structureLayout;
}

DeepSpaceStructureComponent* DeepSpaceStructureComponent::readXml(const TiXmlElement& element)
{
    return new DeepSpaceStructureComponent(childText(element, "id"), childWideText(element, "layout"));
}
