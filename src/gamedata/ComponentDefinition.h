#pragma once
// The common base of ship and planet component definitions: what every buildable component shares (its id,
// texts, upgrade group and generation, build costs, model and icon names) and the technology that unlocks
// it, with the one reader of those keys for both component files. Owned by the component registries;
// technologies only refer to it.
#include <string>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/Producible.h"

class Technology;
class TiXmlElement;

class ComponentDefinition : public Producible {
public:
    static constexpr int KIND_PLANET_COMPONENT = 0;
    static constexpr int KIND_SHIP_COMPONENT = 1;

    ComponentDefinition(const std::string& id, int kind) : id(id), kind(kind) {}
    ~ComponentDefinition() override = default;
    // The copy takes every field, the costs included.
    ComponentDefinition(const ComponentDefinition&) = default;
    ComponentDefinition& operator=(const ComponentDefinition&) = delete;

    int getKind() const { return kind; }
    Technology* getTechnology() const { return technology; }
    void setTechnology(Technology* unlocking) { technology = unlocking; }

    // The common keys of a component element: texts, "ingame" (only "true" is true), "generation" (0 when
    // missing), group, model, unique group and "buildCosts" (added up; unknown resource names are logged).
    void readCommon(const TiXmlElement& element);
    void setIconTexture(const std::string& text) { iconTexture = text; }

    // The technology's tree kind is above 3; false without a technology.
    bool isCoreTechnology() const;
    // 99 without a technology; tree kind 0 xor (1), 1 arthrox (2), 2 humans (0), any other 99.
    int getRace() const;
    // "/" + the race's name for a shared-core component and a race other than 99; else empty.
    std::string raceSuffix(int race) const;

    // The icon texture of "Gui/Textures" named iconTexture + raceSuffix, else the "NotFound" texture.
    template <class Texture>
    Texture* getGuiTextureName(int race) const;
    // The model of "ShipModels" named model + raceSuffix; none for an empty model. A miss is logged
    // only for a definition with a technology.
    template <class Model>
    Model* findModel(int race) const;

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
    void readBuildCosts(const TiXmlElement* costs);

    int kind;
};

// "planetcomponent", "shipcomponent", any other value "unknown".
std::string componentKindName(int kind);
// The C library's atof of the element's text when its first child is text; 0 when missing or not text.
// The number reader of every ship data loader.
float xmlElementFloat(const TiXmlElement* element);

template <class Texture>
Texture* ComponentDefinition::getGuiTextureName(int race) const
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    Texture* texture = registry->getResource<Texture>("Gui/Textures", iconTexture + raceSuffix(race));
    return texture ? texture : registry->getResource<Texture>("Gui/Textures", "NotFound");
}

template <class Model>
Model* ComponentDefinition::findModel(int race) const
{
    if (model.empty())
        return nullptr;
    const std::string lookedUp = model + raceSuffix(race);
    Model* found = ResourceMananger::getSingleton()->getResource<Model>("ShipModels", lookedUp);
    if (!found && technology)
        writeLog("ShipModel '" + lookedUp + "' for component '" + id + "' not found", "log.txt");
    return found;
}
