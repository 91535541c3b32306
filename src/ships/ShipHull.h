#pragma once
// One ship hull definition, shared by every layout built on it: model, slot board, weapon and module mounts,
// hit points and mass, explosions, sounds, wreck and price. Owned by the "ShipHulls" registry category;
// groups, technologies and layouts only refer to it. The hull owns its mounts and exhaust set.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DefinitionGroup.h"
#include "core/ResourceMananger.h"
#include "gamedata/Producible.h"
#include "ships/DockPosition.h"
#include "ships/ExhaustPoint.h"
#include "ships/ModuleMount.h"
#include "ships/RasterOffset.h"
#include "ships/SlotBoard.h"
#include "ships/SoundSet.h"
#include "ships/WeaponMount.h"
#include "ships/WreckInfo.h"

class ExplosionTemplate;
class ShipModelView;
class Technology;
class TiXmlElement;

class ShipHull : public Producible {
public:
    using MountMap = std::map<int32_t, std::map<int32_t, std::unique_ptr<WeaponMount>>>;
    using BoardMountMap = std::map<int32_t, std::map<int32_t, WeaponMount*>>;
    using ModuleMountMap = std::map<int32_t, std::map<int32_t, std::unique_ptr<ModuleMount>>>;
    using MountLists = std::map<int32_t, std::vector<WeaponMount*>>;
    // A module mount the graph file declares: (HullSize, mountId).
    using DeclaredModule = std::pair<int32_t, int32_t>;

    static constexpr int32_t XOR_MODULE_NONE = 2;

    ShipHull() = default;
    explicit ShipHull(const std::string& hullId) { setId(hullId); }
    ~ShipHull() override;
    ShipHull(const ShipHull&) = delete;
    ShipHull& operator=(const ShipHull&) = delete;

    // One "shiphull" element of the hull data file; never null.
    static ShipHull* readHull(const TiXmlElement& element);

    // Also sets visualFactor for four legacy ids.
    void setId(const std::string& hullId);
    Technology* getTechnology() const { return technology; }
    void setTechnology(Technology* unlocking) { technology = unlocking; }

    // Stores the template, or logs the type's name when it is null.
    void setExplosionTemplate(int32_t type, const ExplosionTemplate* explosion);
    const ExplosionTemplate* getExplosionTemplate(int32_t type) const;
    void addRasterOffset(const RasterOffset& offset) { rasterOffsets.push_back(offset); }
    void addBoneSet(const std::string& key, const std::string& value) { bonesets[key] = value; }
    void addExtraHull(const std::string& key, const std::string& hullId) { extrashiphulls[key] = hullId; }
    // The first matching entry; (0, 0) when there is none, for size 5 or for mountId -1.
    std::pair<int32_t, int32_t> getRasterOffset(int32_t size, int32_t mountId) const;

    // The hull takes the mount; a taken (type, mountId) is logged and the mount deleted (false).
    bool addWeaponMount(WeaponMount* mount);
    WeaponMount* getWeaponMount(int32_t type, int32_t mountId) const;
    // Binds the mount (type, mountId) to the board cell, or prints the "MISSING WeaponMount" line.
    void bindMountToCell(int32_t type, int32_t mountId, int32_t col, int32_t row);
    // The mount bound to cell y x cols + x (cols from the Globals layout board), or null.
    WeaponMount* getBoardMount(int32_t type, int32_t x, int32_t y) const;
    void collectWeaponMounts(MountLists& out) const;
    void collectBoardMounts(MountLists& out) const;
    // The hull takes the mount; it replaces one of the same (size, mountId).
    void addModuleMount(ModuleMount* mount);
    ModuleMount* getModuleMount(int32_t size, int32_t mountId) const;
    ModuleMount* getOwnModuleMount() const { return getModuleMount(modulesize, 0); }
    std::vector<ModuleMount*> collectModuleMounts() const;
    void addDockPosition(const std::string& poseName, const DockPosition& pose) { dockPositions[poseName] = pose; }
    // The hull's record in the hull cache (ShipHullRecord); readBinary fills a hull made with ShipHull().
    bool writeBinary(std::FILE* file) const;
    bool readBinary(std::FILE* file);
    // Builds mounts, exhaust points and the dock position from the bones of the model's skeleton.
    void scanModelBones(const std::vector<DeclaredModule>& declaredModules);

    // The "Gui/Textures" object named icon (a miss is logged by the registry).
    template <class Texture>
    Texture* getIconTexture() const
    {
        return ResourceMananger::getSingleton()->getResource<Texture>("Gui/Textures", icon);
    }

    const MountMap& getWeaponMounts() const { return weaponMounts; }
    const BoardMountMap& getBoardMounts() const { return boardMounts; }
    const ModuleMountMap& getModuleMounts() const { return moduleMounts; }
    const DefinitionGroup<ExhaustPoint>* getExhaustSet() const { return exhaustSet.get(); }
    const std::map<std::string, DockPosition>& getDockPositions() const { return dockPositions; }
    const std::map<int32_t, const ExplosionTemplate*>& getExplosionTemplates() const { return explosionTemplates; }
    float getVisualFactor() const { return visualFactor; }
    int32_t getXorModuleType() const { return xorModuleType; }
    const SoundSet& getSounds() const { return sounds; }
    // The engine sound of the engines last fitted to a ship of this hull ("engine" cue + "_" + extension);
    // an empty extension keeps the current one.
    void selectEngineSoundVariant(const std::string& extension) { sounds.selectVariant("engine", extension); }

    std::string id;
    std::string groupid;
    std::wstring name;
    std::wstring description;
    int32_t shipclass = 0;
    int32_t hulltype = 10;
    int32_t modulesize = 5;
    int32_t moduletype = 3;
    int32_t targettype = -1;
    std::string icon;
    std::string icontactical;
    int32_t race = 99;
    // Of "ShipModels"; not owned.
    const ShipModelView* model = nullptr;
    const ShipModelView* collisionModel = nullptr;
    SlotBoard layoutBoard;
    float reservedVector[3] = {0.0f, 0.0f, 0.0f};
    std::string enginemesh;
    float mass = 0.0f;
    int32_t hitpoints = 500;
    std::string reservedText;
    std::string personaRace;
    bool internal = false;
    bool mainmodule = false;
    int32_t tier = 1;
    int32_t generation = 1;
    WreckInfo wreckInfo;
    float cascadeDuration = 0.0f;
    float modelExchangeDelay = 0.0f;
    std::vector<RasterOffset> rasterOffsets;
    std::map<std::string, std::string> bonesets;
    std::map<std::string, std::string> extrashiphulls;

private:
    friend class ShipHullReader;
    friend class HullBoneScan;
    friend class ShipHullRecord;

    // Set by the technology loader or the technology cache; not owned.
    Technology* technology = nullptr;
    MountMap weaponMounts;
    BoardMountMap boardMounts;
    ModuleMountMap moduleMounts;
    std::unique_ptr<DefinitionGroup<ExhaustPoint>> exhaustSet;
    float visualFactor = 1.0f;
    std::map<int32_t, const ExplosionTemplate*> explosionTemplates;
    std::map<std::string, DockPosition> dockPositions;
    int32_t xorModuleType = XOR_MODULE_NONE;
    SoundSet sounds;
};

// The hull that the hull's extrashiphulls entry for key names ("hull_solo", "hull_a" ...); null without
// asking the registry when the key is absent.
ShipHull* getShipHullByName(const ShipHull& hull, const std::string& key);
// The named-pose table of a hull: the hull loader stores the bone "dockpos" this way.
void setNamedPose(ShipHull& hull, const std::string& poseName, const Ogre::Vector3& position,
                  const Ogre::Quaternion& orientation);
