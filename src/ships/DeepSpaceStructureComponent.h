#pragma once
// A ship component of kind deep-space structure: a ship carrying it can build the structure whose layout it
// names. Owned by the component registries (or by the layout that carries a copy). Its structure layout is
// resolved against the faction's layouts; the layout parts come with the layouts.
#include <string>

#include "ships/ShipComponent.h"

class SpaceshipLayout;

class DeepSpaceStructureComponent : public ShipComponent {
public:
    // No structure layout yet; grants "build_structure".
    DeepSpaceStructureComponent(const std::string& id, const std::wstring& structureLayoutName);
    ~DeepSpaceStructureComponent() override;

    // "id", then "layout" as the structure layout's name.
    static DeepSpaceStructureComponent* readXml(const TiXmlElement& element);

    // Not owned unless ownsStructureLayout.
    SpaceshipLayout* structureLayout = nullptr;
    bool ownsStructureLayout = false;
    std::wstring structureLayoutName;
};
