// The editor's open galaxy: closing it, loading a galaxy with its ships file and spawner categories, saving
// both back, the layout categories beside it and the fleet spawners without a faction.
#include "editor/Editor.h"

#include <set>
#include <vector>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/SceneType.h"
#include "core/XmlDocumentLoader.h"
#include "editor/EditorGalaxyPaths.h"
#include "editor/StarsystemEditorController.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitFactory.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starsystem.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "scene/Scene.h"
#include "shipdesigner/LayoutCategoryEditing.h"
#include "screens/ScreenHost.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipLayout.h"

namespace {
// Compared with unitType in two places: when the galaxy's units are added to mSpaceships after a
// load, and when the loose ships are picked for saving. Units of another type stay out of both.
const int32_t kSpaceshipType = 2;
// A spawner category named "patrol" in the editor's own set is held by the spawner's faction as
// "spawner_patrol". Taking over and handing back translate between the two names, so both must use
// this same prefix.
const char* const kSpawnerPrefix = "spawner_";
const char* const kFactionPrefix = "_faction_";

// A text shorter than the head compares unequal, so "_fac" does not pass for "_faction_" and an
// empty text needs no check of its own.
bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Collects by pointer into a set, so a layout listed in several categories counts once and
// membership means the same object, not an equal name.
std::set<SpaceshipLayout*> layoutsOf(const ShipLayoutCategories& categories)
{
    std::set<SpaceshipLayout*> layouts;
    for (const auto& category : categories.getCategories())
        for (const auto& entry : category.second->layouts)
            layouts.insert(entry.second);
    return layouts;
}

// The entries of those layouts leave every category of the set; the layouts themselves stay.
void dropEntries(ShipLayoutCategories& categories, const std::set<SpaceshipLayout*>& layouts)
{
    for (const auto& category : categories.getCategories()) {
        auto& table = category.second->layouts;
        // The loop header has no increment because erase already returns the entry after the
        // removed one. Incrementing an erased iterator would be undefined.
        for (auto it = table.begin(); it != table.end();)
            it = layouts.count(it->second) ? table.erase(it) : std::next(it);
    }
}
} // namespace

// ---- layout categories ----

void Editor::detachSharedLayouts()
{
    if (!mGameData)
        return;
    // The game data goes: the faction views leave the editor, and the factions let go of what the editor
    // holds (the spawner categories handed back by a save).
    std::vector<std::string> views;
    // The names are gathered first and removed in a second loop, so no category is taken out of
    // the set while it is being walked.
    for (const auto& category : mLayoutCategories.getCategories())
        if (startsWith(category.first, kFactionPrefix))
            views.push_back(category.first);
    for (const std::string& name : views)
        mLayoutCategories.removeCategory(name, false);
    // Taken only after the faction views are gone. Before that, the set would also contain layouts
    // that were merely shown from a faction, and the loop below would strip them from their own
    // faction.
    const std::set<SpaceshipLayout*> own = layoutsOf(mLayoutCategories);
    for (const auto& entry : mGameData->getFactions())
        if (entry.second)
            dropEntries(entry.second->layoutCategories, own);
}

void Editor::releaseLayoutCategories()
{
    // The editor's categories go while the game data stays: whatever a faction also holds stays the faction's.
    LayoutCategoryEditing::clearEditorCategories(mLayoutCategories, mGameData);
    // This pointer, like the spawn layout below, could refer to something that was just cleared,
    // so it is nulled before anything reads it again.
    mCurrentLayoutCategory = nullptr;
    // ---- ships and fleets: nothing of the spawn panel may still point at the layouts that went ----
    mSpawnLayout = nullptr;
    clearSpawnPanel();
    mSpawnPanelDirty = true;
    // ---- end of ships and fleets ----
}

void Editor::loadShipLayoutManagement()
{
    // Released first so that the load starts from a cleared set and no selection still points at
    // the previous categories.
    releaseLayoutCategories();
    LayoutCategoryEditing::loadShipLayoutManagement(mLayoutCategories, mGameData);
}

void Editor::buildShipLayoutCategories(GameData* data)
{
    LayoutCategoryEditing::buildShipLayoutCategories(mLayoutCategories, data);
}

// Moves each spawner's category from its faction into the editor's set, dropping the prefix on the
// way. Spawners are visited in key order, and a name the editor already has is skipped: if
// spawners 3 and 7 both name "patrol", 3 creates and fills the category and 7 changes nothing.
void Editor::takeOverSpawnerCategories()
{
    std::map<int32_t, FleetSpawnObject*> spawners;
    mGameData->collectFleetSpawnObjects(spawners);
    for (const auto& entry : spawners) {
        const std::string& name = entry.second->layoutCategoryName;
        if (name.empty() || mLayoutCategories.findCategory(name))
            continue;
        ShipLayoutCategory* category = mLayoutCategories.addCategory(name);
        Faction* faction = mGameData->getFaction(entry.second->factionID);
        if (!faction || !category)
            continue;
        const std::string factionName = kSpawnerPrefix + name;
        category->mergeFrom(faction->layoutCategories.findCategory(factionName));
        // The removal has to follow the merge, which reads from the very category that goes here.
        faction->layoutCategories.removeCategory(factionName, false);
    }
}

// The reverse of takeOverSpawnerCategories, run before a save. The editor's category stays in
// place and keeps working, so afterwards faction and editor list the same layouts;
// detachSharedLayouts undoes that sharing before the game data is deleted.
void Editor::handBackSpawnerCategories()
{
    std::map<int32_t, FleetSpawnObject*> spawners;
    mGameData->collectFleetSpawnObjects(spawners);
    for (const auto& entry : spawners) {
        const std::string& name = entry.second->layoutCategoryName;
        Faction* faction = mGameData->getFaction(entry.second->factionID);
        if (name.empty() || !faction)
            continue;
        if (ShipLayoutCategory* category = faction->layoutCategories.addCategory(kSpawnerPrefix + name))
            category->mergeFrom(mLayoutCategories.findCategory(name));
    }
}

// ---- fleet spawners ----

void Editor::deleteFleetSpawnObject(FleetSpawnObject* spawner)
{
    if (!spawner)
        return;
    // A spawner of the system the star-system editor shows goes with its triangle and plate.
    if (Starsystem* shown = mStarsystemEditorController ? mStarsystemEditorController->getShownStarsystem() : nullptr) {
        // The lookup is by id, but the pointer is compared as well, so a different spawner that
        // happens to carry the same id is not mistaken for this one.
        auto held = shown->getFleetSpawnObjects().find(spawner->id);
        if (held != shown->getFleetSpawnObjects().end() && held->second == spawner) {
            // The controller takes over the whole deletion here. The return matters: the code
            // below would otherwise go on using and deleting the same spawner.
            mStarsystemEditorController->deleteFleetSpawner(spawner);
            return;
        }
    }
    // Unlinked from whichever system holds it, also when its own star-system id names another one.
    if (GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr)
        for (Starsystem* system : galaxy->getStarsystems())
            if (system && system->getFleetSpawnObjects().count(spawner->id) &&
                system->getFleetSpawnObjects().at(spawner->id) == spawner)
                system->removeFleetSpawnObject(spawner);
    // Cleared before the delete, so the current selection never points at a freed spawner.
    if (mCurrentFleetSpawner == spawner)
        mCurrentFleetSpawner = nullptr;
    delete spawner;
}

void Editor::removeFactionFleetSpawnObjects(int32_t factionId)
{
    if (!mGameData)
        return;
    // The spawners are copied into a local map first, because each deletion changes the systems'
    // own tables.
    std::map<int32_t, FleetSpawnObject*> spawners;
    mGameData->collectFleetSpawnObjects(spawners);
    for (const auto& entry : spawners)
        if (entry.second->factionID == factionId)
            deleteFleetSpawnObject(entry.second);
}

void Editor::removeOrphanFleetSpawnObjects()
{
    if (!mGameData)
        return;
    std::map<int32_t, FleetSpawnObject*> spawners;
    mGameData->collectFleetSpawnObjects(spawners);
    // Faction ids that turned out to have no faction. They drive a second pass, since the map
    // holds one spawner per key: if two shared a key, the first collection could show only one of
    // them, and the other can turn up when collected again.
    std::set<int32_t> noted;
    for (const auto& entry : spawners) {
        if (mGameData->getFaction(entry.second->factionID))
            continue;
        // The id is copied before the delete, because entry.second is no longer readable after it.
        noted.insert(entry.second->factionID);
        deleteFleetSpawnObject(entry.second);
    }
    for (int32_t id : noted)
        removeFactionFleetSpawnObjects(id);
}

// ---- fleet collections ----

void Editor::clearFleetCollections()
{
    // Only the maps are emptied here; the objects they point to are not deleted.
    // deleteFleetCollections does that first and then calls this.
    mSpaceships.clear();
    mGroups.clear();
    mFleets.clear();
}

void Editor::deleteFleetCollections()
{
    // Fleets first: their groups let go of ships that are still there.
    for (auto& entry : mFleets)
        delete entry.second;
    for (auto& entry : mGroups)
        delete entry.second;
    // A ship the galaxy returns under the same id and with the same pointer belongs to the galaxy
    // and is left for it to delete. Without that test it would be freed twice. The test needs
    // mGameData, so this must run while the game data is still alive.
    for (auto& entry : mSpaceships)
        if (entry.second && (!mGameData || mGameData->getSpaceUnit(entry.first) != entry.second))
            delete entry.second;
    clearFleetCollections();
}

// ---- close, load, save ----

void Editor::closeGalaxy()
{
    if (!mGameData)
        return;
    ScreenHost* host = ScreenHost::get();
    Scene* scene = host ? host->getCurrentScene() : nullptr;
    // A missing scene is treated like any view other than the galaxy map: the system selection is
    // dropped and the map requested before going idle.
    if (!scene || scene->getViewType() != GALAXY_MAP) {
        mSelectedStarsystem = nullptr;
        requestScene(GALAXY_MAP);
    }
    requestScene(IDLE);
    // Must come before the game data is deleted, since it walks the factions to remove their
    // entries for layouts the editor keeps.
    detachSharedLayouts();
    // The collections list ships of this galaxy: they are emptied before it goes, not after.
    deleteFleetCollections();
    delete mGameData;
    mGameData = nullptr;
    mSelectedUnit = nullptr;
    mSelectedStarsystem = nullptr;
    mSelectedAsteroidField = nullptr;
    mSelectedMarker = nullptr;
    mSelectedStarlane = nullptr;
    mCurrentFleetSpawner = nullptr;
    mSpawnLayout = nullptr;
    SpaceUnitIDManager::reset();
}

void Editor::loadGameData(const std::string& campaign, const std::string& scenario, const std::string& file)
{
    // All checks that can refuse the request come before closeGalaxy, so a bad name or an empty
    // path leaves the open galaxy untouched. Once past them, a file that fails to load leaves no
    // galaxy open.
    if (!acceptName(campaign) || !acceptName(scenario) || !acceptName(file))
        return;
    const std::string path = EditorGalaxyPaths::galaxyFile(campaign, scenario, file);
    if (path.empty())
        return;
    // Closing comes before loading because it deletes whatever mGameData points to and resets the
    // unit ids; done afterwards, it would hit the new galaxy.
    closeGalaxy();
    mGameData = loadSaveGameFile(path, false);
    if (!mGameData) {
        requestScene(IDLE);
        return;
    }
    // Done before the spawner categories are taken over, so that step works on spawners whose
    // faction exists.
    removeOrphanFleetSpawnObjects();
    mGameData->setName("Editor");
    mCurrentCampaign = mSelectedCampaign = campaign;
    mCurrentScenario = mSelectedScenario = scenario;
    mCurrentFile = mSelectedFile = file;
    requestScene(GALAXY_MAP);
    updateTitle();
    rebuildFactionPanels();
    mCurrentLayoutCategory = nullptr;
    // The order of these three calls counts: the first clears the editor's set, the second builds
    // from the loaded data, and the take-over comes last because it skips names that are already
    // there.
    loadShipLayoutManagement();
    buildShipLayoutCategories(mGameData);
    takeOverSpawnerCategories();
    clearFleetCollections();
    readShipsFile(EditorGalaxyPaths::shipsFile(campaign, scenario, file),
                  EditorGalaxyPaths::legacyShipsFile(campaign, scenario));
    mGalaxyOpen = true;
    mNewGalaxyPending = false;
    setGalaxyMapTogglesEnabled(true);
    setStarsystemTogglesEnabled(false);
    hideObjectContexts();
}

void Editor::readShipsFile(const std::string& path, const std::string& fallback)
{
    TiXmlDocument document;
    bool readable = XmlDocumentLoader::loadFile(document, path);
    if (!readable && !fallback.empty()) {
        // The fallback is read into a fresh document, so nothing left from the failed first
        // attempt mixes with it.
        document = TiXmlDocument();
        readable = XmlDocumentLoader::loadFile(document, fallback);
    }
    // Stays at -1 when no unit is kept, which is why the later test is for zero or more and a unit
    // with id 0 still counts. Units kept with ids 4, 9 and 7 give 9.
    int32_t highest = -1;
    if (TiXmlElement* ships = readable ? document.FirstChildElement("spaceships") : nullptr) {
        for (TiXmlElement* e = ships->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement("spaceUnit")) {
            SpaceUnit* unit = createSpaceUnitFromXml(mGameData, e, -1);
            if (!unit)
                continue;
            // An id the galaxy itself holds stays the galaxy's unit.
            if (mGameData->getSpaceUnit(unit->id)) {
                writeLog("Editor: ships file unit " + std::to_string(unit->id) + " is a unit of the galaxy, left out",
                         "log.txt");
                delete unit;
                continue;
            }
            // For a new id the slot starts out null and the delete does nothing. For an id
            // repeated in the file, the earlier unit is freed and the later one wins.
            SpaceUnit*& slot = mSpaceships[unit->id];
            delete slot;
            slot = unit;
            if (unit->id > highest)
                highest = unit->id;
        }
    }
    // Raises the id counter to the highest id taken from the file, so that ids handed out later do
    // not run into these ships.
    if (highest >= 0)
        SpaceUnitIDManager::raiseLastUsedID(highest);
    // The galaxy's own ships go in before the fleets are read, so a fleet keeps its placed ships.
    for (const auto& entry : mGameData->getSpaceUnits())
        if (entry.second && entry.second->unitType == kSpaceshipType)
            mSpaceships[entry.first] = entry.second;
    // Without a readable file there are no fleets to read, but the galaxy's own ships are already
    // registered above.
    if (!readable)
        return;
    Fleetmanager fleets(mGroups, mFleets, mSpaceships);
    fleets.exchange(document.FirstChildElement("fleets"), false);
}

// Needs an open galaxy, which saveGameData has checked before calling. The flag passed to the
// exchange calls is true for writing, where readShipsFile passes false.
bool Editor::writeShipsFile(const std::string& path, std::string* reason)
{
    TiXmlDocument document;
    // InsertEndChild stores a copy of the element and returns that copy, so the fleets must be
    // written through the returned pointer, not the temporary.
    TiXmlElement* fleetList = document.InsertEndChild(TiXmlElement("fleets"))->ToElement();
    Fleetmanager fleets(mGroups, mFleets, mSpaceships);
    fleets.exchange(fleetList, true);
    TiXmlElement* shipList = document.InsertEndChild(TiXmlElement("spaceships"))->ToElement();
    // Only the ships the galaxy lacks: a placed ship is saved with the galaxy.
    std::map<int32_t, SpaceUnit*> loose;
    // If the galaxy returns this same pointer for id 12, ship 12 is skipped; if it has nothing
    // under 12, the ship is written here. On the next load the same rule keeps the two files from
    // both supplying one ship.
    for (const auto& entry : mSpaceships)
        if (entry.second && entry.second->unitType == kSpaceshipType && mGameData->getSpaceUnit(entry.first) != entry.second)
            loose.insert(entry);
    exchangeSpaceUnitElement(mGameData, shipList, loose, true);
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string posix = toPosixPath(path);
    // The directories must exist before the file can be written, and the short circuit skips the
    // write when they could not be made.
    if (!createDirectoriesLevelByLevel(posix) || !writeFileReplacing(posix, printer.Str())) {
        if (reason)
            *reason = "could not write " + path;
        return false;
    }
    return true;
}

bool Editor::saveGameData(const std::string& campaign, const std::string& scenario, const std::string& file,
                          std::string* reason)
{
    // Lets every refusal set the optional reason and return false in one statement; a null reason
    // is allowed.
    auto fail = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Nothing open: nothing to write, and what waits on the save goes on.
    if (!mGameData)
        return true;
    if (!acceptName(campaign) || !acceptName(scenario) || !acceptName(file))
        return fail("refused name");
    const std::string path = EditorGalaxyPaths::galaxyFile(campaign, scenario, file);
    if (path.empty())
        return fail("no scenario and no file name");
    // Has to precede the galaxy write, so the factions hold their spawner categories again when
    // the game data is saved.
    handBackSpawnerCategories();
    std::string shipsReason;
    // The result is kept instead of returned at once, so a failure with the ships file does not
    // stop the galaxy from being written. If both fail, the galaxy's reason is the one reported.
    const bool shipsWritten = writeShipsFile(EditorGalaxyPaths::shipsFile(campaign, scenario, file), &shipsReason);
    ScreenHost* host = ScreenHost::get();
    const bool galaxyWritten = host && host->writeEditorSavegame(path);
    if (!galaxyWritten)
        return fail("could not write " + path);
    if (!shipsWritten)
        return fail(shipsReason);
    // The current file and the profile change only after both writes succeeded, so a failed save
    // leaves the title and the last edited galaxy as they were.
    mCurrentCampaign = mSelectedCampaign = campaign;
    mCurrentScenario = mSelectedScenario = scenario;
    mCurrentFile = mSelectedFile = file;
    updateTitle();
    // The host needs no null check here, because galaxyWritten can only be true with a host.
    if (PlayerProfile* profile = host->getPlayerProfile()) {
        profile->lastEditedCampaign = campaign;
        profile->lastEditedScenario = scenario;
        profile->lastEditedFile = file;
        host->saveUserProfile();
    }
    return true;
}
