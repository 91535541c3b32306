#pragma once
// The blueprint of a ship or structure: one hull, the components placed on the hull's layout board and
// optional modules, each a layout of its own on one of the hull's module mounts. Kept by factions in named
// categories (which own them), copied by every unit, order and component that needs its own. The layout
// owns its placements, module bindings, board and construction item; hulls and ordinary components
// belong to their registries.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "gamedata/Producible.h"
#include "ships/ComponentPlacement.h"
#include "ships/LayoutHullBinding.h"
#include "ships/MountPose.h"
#include "ships/SlotBoard.h"
#include "ships/WeaponMountPose.h"

class BitStream;
class DeepSpaceStructureComponent;
class Faction;
class ModuleMount;
class PlanetComponentDefinition;
class Shape;
class ShipComponent;
class ShipComponentInstance;
class ShipHull;
class ShipLayoutCategories;
class SpaceUnit;
class TiXmlElement;
class TiXmlNode;
class WeaponMount;

// The process-wide layout id counter: the next id (the first is 0; never wraps) and the reset to -1.
int32_t nextSpaceshipLayoutId();
void resetSpaceshipLayoutIds();
// Raises the counter to id when it is lower.
void raiseSpaceshipLayoutIds(int32_t id);

class SpaceshipLayout : public Producible {
public:
    using Placements = std::vector<std::unique_ptr<ComponentPlacement>>;
    using Modules = std::vector<std::unique_ptr<LayoutHullBinding>>;
    using InstanceMap = std::map<int32_t, ShipComponentInstance*>;
    using PartPoses = std::map<const Shape*, MountPose>;

    // Bounds on what a file or a peer may hand us.
    static constexpr int32_t MAX_COMPONENTS = 1024;
    static constexpr int32_t MAX_MODULES = 64;
    static constexpr int MAX_DEPTH = 8;
    static constexpr int32_t MAX_READ_ID = 1 << 30;

    // Empty: id -1, no hull (before reading).
    SpaceshipLayout();
    SpaceshipLayout(const std::wstring& name, int32_t id, ShipHull* hull);
    // Deep copy: the source's id unless newId is not -1; modules get fresh ids; internal is false;
    // deep-space structure components are shared with the source.
    SpaceshipLayout(const SpaceshipLayout& source, int32_t newId = -1);
    SpaceshipLayout& operator=(const SpaceshipLayout&) = delete;
    ~SpaceshipLayout() override;

    // Null for a null element or one nested too deep (logged).
    static SpaceshipLayout* SpaceshipLayoutFromXml(TiXmlElement* element);
    // Null (logged to "logNetwork.txt") when any field fails to read: nothing half-read is handed out.
    static SpaceshipLayout* SpaceshipLayoutFromStream(BitStream& stream);
    // The same, its refusal line handed to `refusal` in place of the network log (the server sends a
    // peer's through its refusal log).
    static SpaceshipLayout* SpaceshipLayoutFromStream(BitStream& stream,
                                                      const std::function<void(const std::string&)>& refusal);
    // The same at a nesting depth (modules, structure layouts): refused with a log line past MAX_DEPTH.
    static SpaceshipLayout* fromXmlAtDepth(TiXmlElement* element, int depth);
    static SpaceshipLayout* fromStreamAtDepth(BitStream& stream, int depth);

    // ---- forms ----
    using Producible::exchange;
    // The "layout" element's children, both ways; false only for a read refused as too deep.
    bool exchange(TiXmlElement* element, bool write, bool withId);
    void writeToBitStream(BitStream& stream) const override;
    // False at the first field that fails; the layout is then left partly read and must be discarded.
    bool readFromBitStream(BitStream& stream) override;

    // ---- layout files (categories) ----
    // Any node holding "layouts" elements (a document or a faction's "shipLayouts" element).
    static void exchangeLayoutCategories(TiXmlNode* node, ShipLayoutCategories& categories, bool write);
    // False (with the "could no be loaded" line) when the file cannot be read; nothing changes then.
    static bool loadLayoutFile(const std::string& path, ShipLayoutCategories& categories);
    static bool saveLayoutFile(const std::string& path, ShipLayoutCategories& categories);
    // The standard category of a loose layout: by the "_" prefix of its name and by a structure hull.
    static const char* standardCategoryFor(const SpaceshipLayout& layout);

    // ---- editing ----
    void setHull(ShipHull* newHull);
    // Appends a placement and rebuilds board and costs. A deep-space structure component (type 11) is never
    // held as given: the placement gets a component of its own made from it.
    ComponentPlacement* addComponent(int32_t x, int32_t y, ShipComponent* component, int32_t orientation);
    // Shares a component made for layouts.
    ComponentPlacement* addComponent(int32_t x, int32_t y, const std::shared_ptr<ShipComponent>& component,
                                     int32_t orientation);
    bool placeComponentAnywhere(ShipComponent* component, bool strict);
    bool placeComponentAnywhereInTree(ShipComponent* component, bool strict);
    // Removes and frees the first placement equal to the given one.
    void removeComponent(const ComponentPlacement* placement);
    LayoutHullBinding* addModule(ShipHull* moduleHull, ModuleMount* mount);
    LayoutHullBinding* addModuleHull(ShipHull* moduleHull);
    // Takes the sub-layout when its mount exists and is free; otherwise the caller keeps it (false).
    bool attachModule(int32_t mountId, SpaceshipLayout* subLayout);
    void addModuleRecord(LayoutHullBinding* binding);
    void clearModules();
    bool hasModuleAtMount(const ModuleMount* mount) const;
    LayoutHullBinding* findModuleAtMount(const ModuleMount* mount) const;
    bool fitsMount(const ModuleMount* mount) const;
    bool hasEmptyModuleMount() const;

    // ---- queries (modules walked depth first) ----
    float getBattleStrength() const;
    float getReactorOutput() const;
    float getTotalReactorOutput() const;
    float getEnergyDrain() const;
    float getTotalEnergyDrain() const;
    // x += reactor output, y += energy drain, z += reactor capacity.
    void addEnergyBalance(Ogre::Vector3& point) const;
    void addTotalEnergyBalance(Ogre::Vector3& point) const;
    int32_t getHullHitpoints() const;
    int32_t getTotalHullHitpoints() const;
    float getTotalHullMass() const;
    void collectComponentFlags(uint32_t& flags) const;
    // All placements for type -1, else those of that component type; the layout's, then its modules'.
    void collectComponents(std::vector<ComponentPlacement*>& out, int32_t type) const;
    void collectModules(std::vector<LayoutHullBinding*>& out) const;
    void addTotalCostsTo(ResourceSet& target) const;
    const WeaponMount* isWeaponOnMount(const ComponentPlacement& placement) const;
    DeepSpaceStructureComponent* findDeepSpaceStructureComponent() const;
    // The hull's hulltype is a structure (2, 5, 8); false without a hull.
    bool isStructure() const;
    ShipComponent* firstComponent();
    // The construction item, made on the first call and kept; null for a null layout.
    static PlanetComponentDefinition* getHullData(SpaceshipLayout* layout);
    bool hasUniqueGroup(const std::string& uniqueGroup) const;

    // ---- default race layouts (SpaceshipLayoutDefaults.cpp) ----
    // Adds small reactors until total output - total drain + delta >= 0; false when none can be had or placed.
    bool ensureEnergy(const Faction* faction, float delta);
    // Strict placement anywhere in the tree, adding modules (military for weapons, else civil, else any)
    // until it fits; false when nothing more can be added. A component with an empty board is never placed.
    bool placeWithModules(const Faction* faction, ShipComponent* component);
    // The first free module mount (breadth first over the tree) gets the best researched module hull of
    // the purpose (3: any); false when no mount or hull fits.
    bool addModuleForPurpose(const Faction* faction, int32_t purpose);
    // Board cells of this layout and all its modules.
    int32_t countTreeCells() const;

    // ---- instantiation ----
    void createShpComponentInstances(int32_t& counter, InstanceMap& instances,
                                     std::vector<WeaponMountPose>& mountPoses, SpaceUnit* owner,
                                     const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                     int32_t side) const;
    void computePartPoses(PartPoses& out, const LayoutHullBinding* binding) const;

    ShipHull* getHull() const { return hull; }
    const std::string& getHullId() const;
    // The words a player reads for the layout: the translation of "shiplayout_" and its name in small letters
    // with every other run of signs one "_" ("_Humans_Corvette" and "[scv]" are "shiplayout_humans_corvette"
    // and "shiplayout_scv"), else the name with its "_" read as blanks.
    std::wstring displayName() const;
    static std::string translationKey(const std::wstring& layoutName);
    const Placements& getComponents() const { return components; }
    const Modules& getModules() const { return modules; }
    const SlotBoard& getBoard() const { return board; }
    int32_t getBoardCols() const { return boardCols; }
    int32_t getBoardRows() const { return boardRows; }

    std::wstring name;
    int32_t id = -1;
    bool internal = false;
    ShipHull* hull = nullptr;
    int32_t version = 1;
    // Components the stream named by an id no registry knows: the read skips them and counts them here, and
    // the layout rule refuses a layout that lost any.
    int32_t unknownComponentsRead = 0;

private:
    bool exchangeAt(TiXmlElement* element, bool write, bool withId, int depth);
    void exchangeId(TiXmlElement* element, bool write, bool withId);
    void writeXmlBody(TiXmlElement* element) const;
    void readXmlBody(TiXmlElement* element, int depth);
    void readXmlComponent(TiXmlElement* entry, int depth);
    void readXmlModule(TiXmlElement* entry, int depth);
    bool readStream(BitStream& stream, int depth);
    bool readStreamComponent(BitStream& stream, int depth);
    bool readStreamModule(BitStream& stream, int depth);
    void adoptReadId();

    // addComponent without the board and cost rebuild: a layout read or copied whole places every component
    // first and rebuilds once (the rebuild walks all placements, so one per component grew with their square).
    ComponentPlacement* appendPlacement(int32_t x, int32_t y, ShipComponent* component, int32_t orientation);
    ComponentPlacement* appendPlacement(int32_t x, int32_t y, const std::shared_ptr<ShipComponent>& component,
                                        int32_t orientation);
    // Board and costs rebuilt when something was placed; returns the placement.
    ComponentPlacement* rebuiltAfter(ComponentPlacement* placed);
    void initBoard();
    void rebuildBoard();
    void recomputeCosts();
    std::string nameForLog() const;
    void createPlacementInstance(const ComponentPlacement& placement, int32_t& counter, InstanceMap& instances,
                                 SpaceUnit* owner, const Ogre::Vector3& base, int32_t side) const;
    void createWeaponOnBoardMount(const ComponentPlacement& placement, int32_t& counter, InstanceMap& instances,
                                  SpaceUnit* owner, const Ogre::Vector3& base, int32_t side) const;
    void createXorWeapons(int32_t& counter, InstanceMap& instances, SpaceUnit* owner, const Ogre::Vector3& base,
                          int32_t side) const;

    Placements components;
    size_t cursor = 0;
    Modules modules;
    int32_t boardCols = 0;
    int32_t boardRows = 0;
    SlotBoard board;
    std::unique_ptr<PlanetComponentDefinition> constructionItem;
};

// A copy of a deep-space structure component for one layout: of the registered definition of that id
// when there is one, else a bare component of that id. Never null.
std::shared_ptr<ShipComponent> makeOwnStructureComponent(const std::string& componentId, const ShipComponent* from);
