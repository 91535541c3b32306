/*
 * Holds the state of one faction during a match (units, explored systems, economies, technologies,
 * layouts, guild experience) and moves it to and from savegame XML and network streams. The
 * exchange methods handle both directions through one write flag, while each network form is a
 * pair of a write and a read method that must keep the same field order. Technologies are shared
 * objects looked up in the resource manager, so they are compared by pointer and travel as ids or
 * numbers. Most readers merge into what the faction already holds, so the starting values set by
 * the constructors stay wherever the input is silent.
 */
#include "gamedata/Faction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>

#include <tinyxml.h>

#include "core/AncestryFiles.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/SkillTypes.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/Economy.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameData.h"
#include "gamedata/GuildTypes.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "gamedata/Technology.h"
#include "transport/BitStream.h"

// Without a definition there is no race or name yet, so this constructor loads no layouts and
// creates no statistics; only the guild tables are filled.
Faction::Faction(GameData* gameData) : gameData(gameData) { initGuilds(); }

Faction::Faction(const FactionDefinition& definition, GameData* gameData)
    : FactionDefinition(definition), gameData(gameData)
{
    // The definition base is initialised before this body runs, so the race that selects the
    // layout file is already set.
    loadInitialLayouts();
    statistics = new LayoutStatistics(id, name, race);
    initGuilds();
}

// The economyEnteringRound snapshot is held by a smart pointer and goes by itself; the raw
// pointers need their delete here, which does nothing for one that was never created.
Faction::~Faction()
{
    clearBattleStatistics(true);
    clearFleets();
    delete statistics;
    delete passiveBonuses;
    delete resources;
    delete resources_on_round_start;
}

// ---- units -----------------------------------------------------------------------------------------

void Faction::registerSpaceUnit(SpaceUnit* unit)
{
    // A null unit is ignored, and a unit with an id already in the table replaces the earlier
    // entry.
    if (unit)
        spaceUnits[unit->id] = unit;
}

void Faction::unregisterSpaceUnit(int32_t id) { spaceUnits.erase(id); }

// Adds to the map without clearing it, so a caller can collect from several factions. A type of -1
// matches every unit type. A registered unit whose factionID now names another faction is passed
// over.
void Faction::getSpaceUnits(UnitMap& out, int32_t type) const
{
    for (const auto& entry : spaceUnits)
        if (entry.second->factionID == id && (type == -1 || entry.second->unitType == type))
            out[entry.first] = entry.second;
}

void Faction::getSpaceUnitsInStarsystem(int32_t starsystemID, UnitMap& out) const
{
    for (const auto& entry : spaceUnits) {
        const SpaceUnit* unit = entry.second;
        if (unit->factionID == id && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == starsystemID)
            out[entry.first] = entry.second;
    }
}

// Counts spaceships alone, unlike getSpaceUnitsInStarsystem, which takes units of every type, and
// stops at the first hit.
bool Faction::hasShipsInStarsystem(int32_t starsystemID) const
{
    for (const auto& entry : spaceUnits) {
        const SpaceUnit* unit = entry.second;
        if (unit->factionID == id && unit->unitType == SPACEUNIT_SPACESHIP &&
            unit->locationType == LOCATION_STARSYSTEM && unit->locationID == starsystemID)
            return true;
    }
    return false;
}

// ---- match state -----------------------------------------------------------------------------------

void Faction::setHomeSystemId(int32_t value)
{
    homeSystemID = value;
    // The home system counts as explored from the start. Calling this again with another system
    // leaves the former one explored as well.
    exploredStarsystems.insert(value);
}

int32_t Faction::getDiplomacyStatusTo(int32_t otherFactionID) const
{
    return gameData ? gameData->getDiplomacyStatus(id, otherFactionID) : 0;
}

// Sets both snapshots to the current figures. An existing snapshot is assigned in place rather
// than recreated, so pointers to it stay valid.
void Faction::copyEconomy()
{
    if (!resources)
        return;
    if (resources_on_round_start)
        resources_on_round_start->assign(*resources);
    else
        resources_on_round_start = new Economy(*resources);
    if (economyEnteringRound)
        economyEnteringRound->assign(*resources);
    else
        economyEnteringRound = std::make_unique<Economy>(*resources);
}

// Moves the snapshots on by one round: the round-start figures become those saved at the previous
// call, and the current ones are saved for the next. With figures of 100, 130 and 170 at three
// successive calls, resources_on_round_start holds 100, 100 and then 130.
void Faction::startNextRoundEconomy()
{
    if (!resources)
        return;
    // Before any round has started, the figures just read stand for both.
    if (!economyEnteringRound) {
        copyEconomy();
        return;
    }
    if (resources_on_round_start)
        resources_on_round_start->assign(*economyEnteringRound);
    else
        resources_on_round_start = new Economy(*economyEnteringRound);
    // Has to come after the round-start copy above; done earlier, it would overwrite the previous
    // round's figures before they were passed on.
    economyEnteringRound->assign(*resources);
}

// ---- research ------------------------------------------------------------------------------------

void Faction::addTechnology(Technology* technology)
{
    // Null and already owned technologies are dropped, so the list holds no duplicates and callers
    // may pass a failed lookup straight in.
    if (technology && !hasTechnology(technology))
        technologies.push_back(technology);
}

bool Faction::hasTechnology(const Technology* technology) const
{
    return technology && std::find(technologies.begin(), technologies.end(), technology) != technologies.end();
}

// Looks one step ahead of every owned technology and appends the followers that can be researched
// now. A follower reached from two owned technologies is listed once. The result tells whether
// this call added something, so it can be false although the list was not empty beforehand.
bool Faction::getResearchableTechnologies(std::vector<Technology*>& out) const
{
    bool found = false;
    for (const Technology* owned : technologies)
        for (Technology* candidate : owned->followTechnologies) {
            // The faction's own limit: the local player's would be wrong on the server and for computers.
            if (candidate->level > maxTechlevel || hasTechnology(candidate) ||
                std::find(out.begin(), out.end(), candidate) != out.end() || !candidate->isAvailable(*this))
                continue;
            out.push_back(candidate);
            found = true;
        }
    return found;
}

// Selects components by what they yield: one filed under another category is still listed if its
// output of the matching resource is above zero. The special category has no such resource, so
// yielded stays -1 and the component's own category decides. An unknown category adds nothing.
void Faction::collectComponentsYielding(int32_t category, std::vector<PlanetComponentDefinition*>& out) const
{
    ResourceType yielded = -1;
    switch (category) {
    case COMPONENT_CLASS_DEFENSE: yielded = 8; break;
    case COMPONENT_CLASS_RESEARCH: yielded = 7; break;
    case COMPONENT_CLASS_INDUSTRIAL: yielded = Producible::PRODUCTION_POINTS; break;
    case COMPONENT_CLASS_CULTURE: yielded = 9; break;
    case COMPONENT_CLASS_SPECIAL: break;
    default: return;
    }
    // Duplicates are looked for only from this position on, so entries the caller already had do
    // not suppress a component. It is kept as an index because push_back can invalidate iterators.
    const size_t first = out.size();
    for (const Technology* technology : technologies)
        for (PlanetComponentDefinition* definition : technology->planetComponents()) {
            const bool serves = yielded == -1 ? definition->category == COMPONENT_CLASS_SPECIAL
                                              : definition->output.get(yielded) > 0.0f;
            if (serves && std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), definition) == out.end())
                out.push_back(definition);
        }
}

// Divides the missing points by the points per round and rounds up. With 100 points needed, 30
// done and 20 per round, 70 / 20 gives 3 with a remainder of 10, hence 4 rounds. The result is -1
// when there is no technology, no economy or no research output.
int32_t Faction::getResearchRoundsLeft(const Technology* technology) const
{
    const int32_t perRound = resources ? resources->getResearchPointsPerRound() : 0;
    if (perRound == 0 || !technology)
        return -1;
    auto it = researchProgress.find(technology);
    const int64_t left = static_cast<int64_t>(technology->researchPoints) - (it == researchProgress.end() ? 0 : it->second);
    int64_t rounds = left / perRound;
    // Integer division cuts towards zero, so a remainder calls for another round only when both
    // signs agree. With 10 points too many at 20 per round, -10 / 20 gives 0 and stays 0.
    if (left % perRound != 0 && (left > 0) == (perRound > 0))
        ++rounds;
    return static_cast<int32_t>(rounds);
}

// ---- network forms -------------------------------------------------------------------------------

namespace {
Technology* technologyByNumber(int32_t numberId)
{
    return ResourceMananger::getSingleton()->getResource<Technology>("TechnologiesNumberId",
                                                                    std::to_string(numberId));
}

// Differs from technologyByNumber only in logging a number that is not found; the caller still
// gets null and has to skip the entry.
Technology* knownTechnology(int32_t numberId)
{
    Technology* technology = technologyByNumber(numberId);
    if (!technology)
        logNetwork("readTechAndResearch() - Could not found techNumberID '" + std::to_string(numberId) + "'");
    return technology;
}
} // namespace

void Faction::addTechnologyByNumberId(int32_t numberId) { addTechnology(technologyByNumber(numberId)); }

void Faction::addTechnologyByName(const std::string& name)
{
    addTechnology(ResourceMananger::getSingleton()->getResource<Technology>("Technologies", name));
}

// An empty name is answered without a lookup, and an unknown one counts as not owned.
bool Faction::hasTechnologyNamed(const std::string& name) const
{
    const Technology* technology =
        name.empty() ? nullptr : ResourceMananger::getSingleton()->getResource<Technology>("Technologies", name);
    return technology && hasTechnology(technology);
}

// Writes the count and pairs of the progress table, the count and numbers of the owned
// technologies, then the current research, where -1 stands for none. readTechAndResearch expects
// exactly this order.
void Faction::writeTechAndResearch(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(researchProgress.size()));
    for (const auto& entry : researchProgress) {
        stream.writeInt32(entry.first->numberId);
        stream.writeInt32(entry.second);
    }
    stream.writeInt32(static_cast<int32_t>(technologies.size()));
    for (const Technology* technology : technologies)
        stream.writeInt32(technology->numberId);
    stream.writeInt32(actualResearch ? actualResearch->numberId : -1);
}

// Collects everything in local lists first, so a stream that ends early returns false and leaves
// the faction as it was. Progress and owned technologies are then merged into the existing ones;
// only the current research is replaced.
bool Faction::readTechAndResearch(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_STREAM_TECHNOLOGIES, 64))
        return false;
    std::vector<std::pair<int32_t, int32_t>> progress(static_cast<size_t>(count));
    for (auto& entry : progress)
        if (!stream.readInt32(entry.first) || !stream.readInt32(entry.second))
            return false;
    if (!stream.readCount(count, MAX_STREAM_TECHNOLOGIES, 32))
        return false;
    std::vector<int32_t> owned(static_cast<size_t>(count));
    for (int32_t& numberId : owned)
        if (!stream.readInt32(numberId))
            return false;
    int32_t current = -1;
    if (!stream.readInt32(current))
        return false;
    // Applied only once the whole part has been read.
    for (const auto& entry : progress)
        if (Technology* technology = knownTechnology(entry.first))
            researchProgress[technology] = entry.second;
    // A number without a technology is dropped silently here, since addTechnology ignores null,
    // whereas the progress loop above logs it.
    for (int32_t numberId : owned)
        addTechnologyByNumberId(numberId);
    // Both -1 and a number that cannot be found end with no current research.
    actualResearch = current == -1 ? nullptr : technologyByNumber(current);
    return true;
}

// Uses no counts: a set bit announces each entry and a cleared bit ends the list, for the systems
// and again for the planets within each. System 5 with planet 7 owned by faction 2 is written as
// 1, 5, 1, 7, 2, 0, 0.
void Faction::writePlanetFactions(BitStream& stream) const
{
    for (const auto& system : planetFactionsByStarsystem) {
        stream.writeBit(true);
        stream.writeInt32(system.first);
        for (const auto& planet : system.second) {
            stream.writeBit(true);
            stream.writeInt32(planet.first);
            stream.writeInt32(planet.second);
        }
        stream.writeBit(false);
    }
    // Closes the list of systems; for an empty table this single bit is the entire output.
    stream.writeBit(false);
}

// Builds a separate table and swaps it in at the end, so a failed read changes nothing and a good
// one replaces the old table entirely, including systems the stream no longer names.
bool Faction::readPlanetFactions(BitStream& stream)
{
    std::unordered_map<int32_t, std::unordered_map<int32_t, int32_t>> table;
    bool more = false;
    while (true) {
        if (!stream.readBit(more))
            return false;
        if (!more)
            break;
        int32_t systemID = 0;
        if (!stream.readInt32(systemID))
            return false;
        // Creates the system's entry even when no planet follows, and a system sent twice
        // continues the same entry.
        auto& planets = table[systemID];
        while (true) {
            if (!stream.readBit(more))
                return false;
            if (!more)
                break;
            int32_t planetID = 0;
            int32_t owner = 0;
            if (!stream.readInt32(planetID) || !stream.readInt32(owner))
                return false;
            planets[planetID] = owner;
        }
    }
    planetFactionsByStarsystem.swap(table);
    return true;
}

// ---- layouts --------------------------------------------------------------------------------------

void Faction::loadInitialLayouts()
{
    SpaceshipLayout::loadLayoutFile("data\\initialLayouts\\" + raceTypeToString(race) + "Layouts.xml", layoutCategories);
}

// Replaces the layouts that came with the race and leaves the player's own categories alone.
// Pointers to the former initial layouts are invalid afterwards and must be looked up again.
void Faction::reloadInitialLayouts()
{
    // A layout may sit in more than one of these categories: each is destroyed once.
    std::set<SpaceshipLayout*> initial;
    for (const char* name : {"_initial_orbital", "_initial_deepspace", "_initial_spaceships"}) {
        if (const ShipLayoutCategory* category = layoutCategories.findCategory(name))
            for (const auto& entry : category->layouts)
                initial.insert(entry.second);
        // The layouts were gathered in the set before the category goes, and the false leaves
        // destroying them to the loop below.
        layoutCategories.removeCategory(name, false);
    }
    for (SpaceshipLayout* layout : initial)
        delete layout;
    loadInitialLayouts();
}

SpaceshipLayout* Faction::findLayoutById(int32_t layoutID) const
{
    for (const auto& category : layoutCategories.getCategories())
        for (const auto& entry : category.second->layouts)
            if (entry.second->id == layoutID)
                return entry.second;
    return nullptr;
}

// Compares the exact name. Where several layouts share it, the first in category order is
// returned.
SpaceshipLayout* Faction::findLayoutByName(const std::wstring& layoutName) const
{
    for (const auto& category : layoutCategories.getCategories())
        for (const auto& entry : category.second->layouts)
            if (entry.second->name == layoutName)
                return entry.second;
    return nullptr;
}

// An id that was published stays in publishedLayouts; getPublishedLayouts drops it the next time
// it is asked.
void Faction::removeLayout(int32_t layoutID) { layoutCategories.removeLayout(std::to_string(layoutID), true); }

void Faction::setLayoutPublished(int32_t layoutID, bool published)
{
    if (published)
        publishedLayouts.insert(layoutID);
    else
        publishedLayouts.erase(layoutID);
}

// Appends the layouts whose hull belongs to the tab, the player's own categories before the
// initial ones. Entries without a layout or hull are skipped, and a layout filed in two of these
// categories appears twice.
void Faction::sortLayoutsByCategory(const std::string& tabName, std::vector<SpaceshipLayout*>& out) const
{
    for (const char* name : {"_user_deepspace", "_user_spaceships", "_initial_deepspace", "_initial_spaceships"}) {
        const ShipLayoutCategory* category = layoutCategories.findCategory(name);
        if (!category)
            continue;
        for (const auto& entry : category->layouts)
            if (entry.second && entry.second->hull && entry.second->hull->groupid == tabName)
                out.push_back(entry.second);
    }
}

// Removes ids whose layout no longer exists before handing out the set, which is why it is not
// const. The erase call returns the next position, so the loop never steps from an erased element.
const std::set<int32_t>& Faction::getPublishedLayouts()
{
    for (auto it = publishedLayouts.begin(); it != publishedLayouts.end();)
        it = findLayoutById(*it) ? std::next(it) : publishedLayouts.erase(it);
    return publishedLayouts;
}

// ---- guilds ----------------------------------------------------------------------------------------

bool Faction::isGuild(int guild) { return guild >= GUILD_MEKMERAN && guild <= GUILD_XELSHOK; }

// Gives each guild a zero entry and works out the experience borders from the game parameters.
// These are read once, at construction; a savegame may replace the borders later.
void Faction::initGuilds()
{
    for (int guild = GUILD_MEKMERAN; guild <= GUILD_XELSHOK; ++guild) {
        guildsReputation[guild] = 0;
        guildsAccessCounter[guild] = 0;
    }
    const int base = static_cast<int>(getGameParameterFloat("guilds", "xp", "guildsBaseXp"));
    const double factor = getGameParameterFloat("guilds", "xp", "guildsXpFactor");
    // Each border is the base times a growing power of the factor, with fractions cut off: a base
    // of 100 and a factor of 2 give 100, 200, 400 and so on.
    for (int i = 0; i < GUILD_LEVELS; ++i)
        guildXPBorders[i] = static_cast<int32_t>(base * std::pow(factor, i));
}

// Each border passed costs its experience before the next one is tried. With borders of 100, 200
// and 400 and 350 points, 100 leaves 250, 200 leaves 50, and 400 is not reached: level 2.
int Faction::getGuildLevel(int guild)
{
    if (!isGuild(guild))
        return 0;
    int32_t xp = guildsReputation[guild];
    int level = 0;
    // Every border is tried: one not passed does not end the count.
    for (int i = 0; i < GUILD_LEVELS; ++i) {
        const int32_t border = guildXPBorders[i];
        // The comparison is strict: exactly 100 points do not pass a border of 100.
        if (border < xp) {
            ++level;
            xp -= border;
        }
    }
    return level;
}

// The waiting time is looked up under the guild's name followed directly by the level. The bonus
// is ready once the guild's counter has reached that time, and a guild without a counter counts as
// 0.
bool Faction::isGuildBonusReady(int guild, int level) const
{
    if (!isGuild(guild))
        return false;
    const std::string key = guildTypeToString(guild) + std::to_string(level);
    const int timer = static_cast<int>(getGameParameterFloat("guilds", "bonusTimer", key));
    auto it = guildsAccessCounter.find(guild);
    return (it == guildsAccessCounter.end() ? 0 : it->second) >= timer;
}

void Faction::addGuildXp(int guild, int32_t amount)
{
    if (isGuild(guild))
        guildsReputation[guild] += amount;
}

// Never goes below zero: taking 50 from 30 leaves 0. The difference is formed in 64 bits so it
// cannot overflow, and the upper cap matters only for a negative amount, which adds points.
void Faction::removeGuildXp(int guild, int32_t amount)
{
    if (!isGuild(guild))
        return;
    int32_t& xp = guildsReputation[guild];
    const int64_t left = static_cast<int64_t>(xp) - amount;
    xp = left < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

// ---- savegame element ----------------------------------------------------------------------------

namespace {
// An empty id stands for no technology, which is how exchangeResearch saves a faction without
// current research.
Technology* technologyById(const std::string& id)
{
    return id.empty() ? nullptr : ResourceMananger::getSingleton()->getResource<Technology>("Technologies", id);
}

// A missing or non-numeric attribute leaves the value at 0, so callers cannot tell it from a
// stored 0.
int intAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    element->QueryIntAttribute(name, &value);
    return value;
}

// The entries are direct children of the given element, one per guild. Unknown guild names are
// skipped, a repeated guild keeps its last value, and a guild not listed keeps what the table
// already held.
template <class Table>
void readGuildEntries(TiXmlElement* element, const char* name, const char* valueName, Table& table)
{
    for (TiXmlElement* e = element->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        const char* guildName = e->Attribute("guild");
        const int guild = guildTypeFromString(guildName ? guildName : "");
        if (Faction::isGuild(guild))
            table[guild] = intAttribute(e, valueName);
    }
}

void readBorders(TiXmlElement* element, const char* name, std::unordered_map<int, int32_t>& borders)
{
    for (TiXmlElement* e = element->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        const int border = intAttribute(e, "border");
        // Indices outside the level range are ignored, so the table gains no borders that
        // getGuildLevel would never look at.
        if (border >= 0 && border < Faction::GUILD_LEVELS)
            borders[border] = intAttribute(e, "xp");
    }
}
} // namespace

// Saves or loads the whole faction. The order matters on reading: the ancestry has to be there
// before createReadEconomies, and the economies must exist before their figures are read into
// them. On writing, an economy that was never created simply leaves no element.
void Faction::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    FactionDefinition::exchange(element, write);
    // Before the bonus holder is built on read, which takes its totals from the ancestry.
    exchangeAncestry(element, write);
    xmlExchangeInt(element, "homeSystemID", homeSystemID, write, 0);
    xmlExchangeInt(element, "homePlanetID", homePlanetID, write, 0);
    if (!write)
        createReadEconomies();
    if (resources)
        resources->exchange(xmlExchangeChild(element, "resources", write), write);
    if (resources_on_round_start)
        resources_on_round_start->exchange(xmlExchangeChild(element, "resources_on_round_start", write), write);
    exchangeExplored(element, write);
    exchangeResearch(element, write);
    exchangeShipLayouts(element, write);
    exchangePlanetFactions(element, write);
    exchangeFleets(element, write);
    exchangeStatistics(element, write);
    exchangeGuilds(element, write);
}

// Discards the old bonus holder and economies, so pointers to them become invalid. The holder is
// created first and is therefore in place when the economies are constructed from this faction.
void Faction::createReadEconomies()
{
    delete passiveBonuses;
    passiveBonuses = new PassiveBonusHolder(this);
    delete resources;
    resources = new Economy(this, nullptr);
    delete resources_on_round_start;
    resources_on_round_start = new Economy(this, nullptr);
}

namespace {
// A missing name, icon or race element is read as empty text, while a missing skill element keeps
// the points the ancestry already had. The special abilities are always replaced as a whole.
void readAncestryElement(const TiXmlElement& element, Ancestry& ancestry)
{
    ancestry.name = utf8ToWide(getElementText(element.FirstChildElement("name")));
    ancestry.iconId = getElementText(element.FirstChildElement("iconId"));
    ancestry.race = raceTypeFromString(getElementText(element.FirstChildElement("race")));
    for (int skill = 0; skill < SKILL_COUNT; ++skill)
        if (const TiXmlElement* points = element.FirstChildElement(skillToString(skill)))
            ancestry.skills[skill] = getXmlElementInt(points);
    ancestry.specialAbilities.clear();
    const TiXmlElement* specials = element.FirstChildElement("skills");
    for (const TiXmlElement* e = specials ? specials->FirstChildElement("special") : nullptr; e;
         e = e->NextSiblingElement("special")) {
        const std::string ability = getElementText(e);
        if (ancestry.hasSpecialAbility(ability))
            continue;
        // Repeated abilities were skipped before this check, so they do not use up the limit.
        if (ancestry.specialAbilities.size() >= static_cast<size_t>(Ancestry::MAX_STREAM_ABILITIES)) {
            writeLog("Faction: too many special abilities in the saved ancestry, the rest ignored", "log.txt");
            break;
        }
        ancestry.specialAbilities.push_back(ability);
    }
}
} // namespace

void Faction::exchangeAncestry(TiXmlElement* element, bool write)
{
    if (write) {
        writeAncestry(*element, ancestry);
        // Relies on writeAncestry having just appended its element: the last child of that name is
        // the new one, and the race is added to it.
        TiXmlElement* saved = element->LastChild("ancestry")->ToElement();
        saved->InsertEndChild(TiXmlElement("race"))->InsertEndChild(TiXmlText(raceTypeToString(ancestry.race)));
        return;
    }
    // A savegame without this element leaves the current ancestry untouched.
    if (const TiXmlElement* saved = element->FirstChildElement("ancestry"))
        readAncestryElement(*saved, ancestry);
}

void Faction::exchangeExplored(TiXmlElement* element, bool write)
{
    TiXmlElement* list = xmlExchangeChild(element, "exploredStarsystems", write);
    if (!list)
        return;
    if (write) {
        for (int32_t id : exploredStarsystems) {
            // InsertEndChild stores a copy and returns it, so the text must go into the returned
            // element and not into the temporary.
            TiXmlElement* child = list->InsertEndChild(TiXmlElement("id"))->ToElement();
            child->InsertEndChild(TiXmlText(std::to_string(id)));
        }
        return;
    }
    // Loaded systems are added to those already known; nothing is cleared first.
    for (TiXmlElement* e = list->FirstChildElement("id"); e; e = e->NextSiblingElement("id"))
        exploredStarsystems.insert(getXmlElementInt(e));
}

// Saves progress, owned technologies and current research by id. On reading, ids that no longer
// match a technology are skipped, and the rest is merged into the faction.
void Faction::exchangeResearch(TiXmlElement* element, bool write)
{
    TiXmlElement* progress = xmlExchangeChild(element, "researchProgress", write);
    TiXmlElement* owned = nullptr;
    if (write) {
        // By technology id, so the same faction always gives the same text.
        std::map<std::string, int32_t> sorted;
        for (const auto& entry : researchProgress)
            sorted[entry.first->id] = entry.second;
        for (const auto& entry : sorted) {
            TiXmlElement* tech = progress->InsertEndChild(TiXmlElement("tech"))->ToElement();
            tech->SetAttribute("id", entry.first);
            tech->SetAttribute("progress", entry.second);
        }
        owned = xmlExchangeChild(element, "technologies", write);
        // Junctions come back with the technologies they follow.
        for (const Technology* technology : technologies)
            if (!technology->diamond)
                owned->InsertEndChild(TiXmlElement("id"))->InsertEndChild(TiXmlText(technology->id));
        std::string current = actualResearch ? actualResearch->id : std::string();
        xmlExchangeString(element, "actualResearch", current, true, "");
        return;
    }
    for (TiXmlElement* e = progress ? progress->FirstChildElement("tech") : nullptr; e;
         e = e->NextSiblingElement("tech")) {
        const char* id = e->Attribute("id");
        if (Technology* technology = technologyById(id ? id : ""))
            researchProgress[technology] = intAttribute(e, "progress");
    }
    owned = xmlExchangeChild(element, "technologies", false);
    for (TiXmlElement* e = owned ? owned->FirstChildElement("id") : nullptr; e; e = e->NextSiblingElement("id"))
        if (Technology* technology = technologyById(getElementText(e))) {
            addTechnology(technology);
            // Restores the junctions left out on writing. Those already owned are ignored by
            // addTechnology.
            for (Technology* follower : technology->diamondFollowers())
                addTechnology(follower);
        }
    std::string current;
    xmlExchangeString(element, "actualResearch", current, false, "");
    actualResearch = technologyById(current);
}

// Reading merges the saved owners into the table, overwriting planets already listed, unlike
// readPlanetFactions, which replaces everything.
void Faction::exchangePlanetFactions(TiXmlElement* element, bool write)
{
    TiXmlElement* table = xmlExchangeChild(element, "planetFactionsByStarsystem", write);
    if (!table)
        return;
    if (write) {
        // The ordered copies here and for the planets sort by id, because an unordered map has no
        // dependable order and the same table should give the same text.
        const std::map<int32_t, std::unordered_map<int32_t, int32_t>> systems(planetFactionsByStarsystem.begin(),
                                                                              planetFactionsByStarsystem.end());
        for (const auto& system : systems) {
            TiXmlElement* s = table->InsertEndChild(TiXmlElement("starsystem"))->ToElement();
            s->SetAttribute("id", system.first);
            const std::map<int32_t, int32_t> planets(system.second.begin(), system.second.end());
            for (const auto& planet : planets) {
                TiXmlElement* p = s->InsertEndChild(TiXmlElement("planet"))->ToElement();
                p->SetAttribute("id", planet.first);
                p->SetAttribute("faction", planet.second);
            }
        }
        return;
    }
    for (TiXmlElement* s = table->FirstChildElement("starsystem"); s; s = s->NextSiblingElement("starsystem")) {
        auto& planets = planetFactionsByStarsystem[intAttribute(s, "id")];
        for (TiXmlElement* p = s->FirstChildElement("planet"); p; p = p->NextSiblingElement("planet"))
            planets[intAttribute(p, "id")] = intAttribute(p, "faction");
    }
}

// Entries are written as direct children in ascending key order. The borders are saved along with
// the experience, so a loaded match keeps its levels even if the game parameters differ by then.
void Faction::exchangeGuilds(TiXmlElement* element, bool write)
{
    if (!write) {
        readGuildEntries(element, "guildsReputation", "xp", guildsReputation);
        readGuildEntries(element, "guildsAccessCounter", "counter", guildsAccessCounter);
        // Older files spell the borders "guildsXPBorders"; this system writes "guildXPBorder".
        readBorders(element, "guildsXPBorders", guildXPBorders);
        // Read second, so where a file holds both spellings the values from this one win.
        readBorders(element, "guildXPBorder", guildXPBorders);
        return;
    }
    for (const auto& entry : std::map<int, int32_t>(guildsReputation.begin(), guildsReputation.end())) {
        TiXmlElement* e = element->InsertEndChild(TiXmlElement("guildsReputation"))->ToElement();
        e->SetAttribute("guild", guildTypeToString(entry.first));
        e->SetAttribute("xp", entry.second);
    }
    for (const auto& entry : std::map<int, int32_t>(guildsAccessCounter.begin(), guildsAccessCounter.end())) {
        TiXmlElement* e = element->InsertEndChild(TiXmlElement("guildsAccessCounter"))->ToElement();
        e->SetAttribute("guild", guildTypeToString(entry.first));
        e->SetAttribute("counter", entry.second);
    }
    for (const auto& entry : std::map<int, int32_t>(guildXPBorders.begin(), guildXPBorders.end())) {
        TiXmlElement* e = element->InsertEndChild(TiXmlElement("guildXPBorder"))->ToElement();
        e->SetAttribute("border", entry.first);
        e->SetAttribute("xp", entry.second);
    }
}
