#pragma once
// The common base of ship and planet component definitions: what every buildable component shares (its id,
// texts, upgrade group and generation, build costs) and the technology that unlocks it. Owned by the component
// registries; technologies only refer to it.
#include <string>

#include "gamedata/Producible.h"

class Technology;
class TiXmlElement;

class ComponentDefinition : public Producible {
public:
    static constexpr int KIND_PLANET_COMPONENT = 0;
    static constexpr int KIND_SHIP_COMPONENT = 1;

    ComponentDefinition(const std::string& id, int kind) : id(id), kind(kind) {}
    ~ComponentDefinition() override = default;
    ComponentDefinition(const ComponentDefinition&) = delete;
    ComponentDefinition& operator=(const ComponentDefinition&) = delete;

    int getKind() const { return kind; }
    Technology* getTechnology() const { return technology; }
    void setTechnology(Technology* unlocking) { technology = unlocking; }

    std::string id;
    std::wstring name;
    std::wstring description;
    std::string iconTexture;
    bool ingame = true;
    int generation = 1;
    std::string groupid;
    std::string model;
    std::string uniqueGroup;

protected:
    // Set by the technology loader or the technology cache; not owned.
    Technology* technology = nullptr;

private:
    int kind;
};
