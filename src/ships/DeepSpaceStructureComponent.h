#pragma once
// A ship component of kind deep-space structure: a ship carrying it can build the structure whose layout it
// names. The registered definitions belong to the component registries; every layout placement of this
// kind holds a component of its own (a copy of the definition), shared with the layout's copies. The
// component owns the structure layout it holds: a layout it resolved by name is copied, so it never
// refers into a faction's categories.
#include <memory>
#include <string>

#include "ships/ShipComponent.h"

class BitStream;
class Faction;
class SpaceshipLayout;

class DeepSpaceStructureComponent : public ShipComponent {
public:
    // No structure layout yet; grants "build_structure".
    DeepSpaceStructureComponent(const std::string& id, const std::wstring& structureLayoutName);
    // Holds a copy of the layout that keeps its id; named after it.
    DeepSpaceStructureComponent(const SpaceshipLayout& layout, const std::string& id);
    // Every field, with its own copy of the structure layout.
    DeepSpaceStructureComponent(const DeepSpaceStructureComponent& source);
    ~DeepSpaceStructureComponent() override;

    // "id", then "layout" as the structure layout's name.
    static DeepSpaceStructureComponent* readXml(const TiXmlElement& element);

    // Without a structure layout, takes a copy of the faction's layout of that name (none when absent);
    // with one, grants "build_miningstation" when it can gather resources, else "build_structure".
    void resolve(const Faction* faction);
    // A bit for a structure layout, the layout's stream form when set, then the name.
    void writeExtraToBitStream(BitStream& stream) const;
    // The twin; depth is the nesting of the layout that holds the component. False on any failed read.
    bool readExtraFromBitStream(BitStream& stream, int depth);

    const SpaceshipLayout* getStructureLayout() const { return structureLayout.get(); }
    void setStructureLayout(std::unique_ptr<SpaceshipLayout> layout);

    std::unique_ptr<SpaceshipLayout> structureLayout;
    std::wstring structureLayoutName;
};
