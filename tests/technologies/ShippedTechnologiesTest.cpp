// The shipped research trees: they load without an error line against the shipped component and hull ids,
// every technology ends up in a tree a grant reaches, each race tree's junction opens on the Laser tree, and
// the cache gives back the same registries and unlock links. Each race's tree is reached whole from what a
// match grants at its start, holds no cycle, fills every research column over the levels, and every name it
// shows has a text in both shipped languages.
#include "TechnologyTestSupport.h"

#include <unistd.h>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusType.h"
#include "gamedata/PlanetRules.h"
#include "ships/ShipArmor.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/Techloader.h"
#include "ships/TechnologyCache.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace {
// The game runs from its content folder; the shipped index names its files relative to it.
class InContentFolder {
public:
    InContentFolder()
    {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        EXPECT_EQ(0, chdir(VR_CONTENT_DIR));
    }
    ~InContentFolder()
    {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            ADD_FAILURE() << "could not return to " << previous;
    }
    InContentFolder(const InContentFolder&) = delete;
    InContentFolder& operator=(const InContentFolder&) = delete;

private:
    std::string previous;
};

// The ids of the records a shipped data file holds: the "id" of each child of its root element (with a
// special, only of those whose "special" says it).
std::vector<std::string> shippedIds(const std::string& file, const std::string& special = "")
{
    std::vector<std::string> ids;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/data/" + file) || !document.RootElement())
        return ids;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        if (const TiXmlElement* id = e->FirstChildElement("id"))
            if (id->GetText()) {
                const TiXmlElement* kind = e->FirstChildElement("special");
                if (special.empty() || (kind && kind->GetText() && special == kind->GetText()))
                    ids.push_back(id->GetText());
            }
    return ids;
}

// The effect names of each shipped passive bonus record, by its id.
std::map<std::string, std::vector<std::string>> shippedBonusEffects()
{
    std::map<std::string, std::vector<std::string>> effects;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/data/PassiveBonuses.xml") || !document.RootElement())
        return effects;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const TiXmlElement* id = e->FirstChildElement("id");
        const TiXmlElement* bonuses = e->FirstChildElement("bonuses");
        if (!id || !id->GetText() || !bonuses)
            continue;
        for (const TiXmlElement* b = bonuses->FirstChildElement(); b; b = b->NextSiblingElement())
            effects[id->GetText()].push_back(b->ValueStr());
    }
    return effects;
}

// The ids of the shipped technology file.
std::vector<std::string> shippedTechnologyIds()
{
    std::vector<std::string> ids;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/techxml/Technologies.xml") || !document.RootElement())
        return ids;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("technology"); e;
         e = e->NextSiblingElement("technology"))
        if (const TiXmlElement* id = e->FirstChildElement("id"))
            ids.push_back(id->GetText() ? id->GetText() : "");
    return ids;
}

// The keys that have a text in both shipped languages (the sheet's rows: marker, key, en_US, de_DE).
std::set<std::string> translatedKeys()
{
    std::set<std::string> keys;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/loc/translations.xml") || !document.RootElement())
        return keys;
    const TiXmlElement* sheet = document.RootElement()->FirstChildElement("Worksheet");
    const TiXmlElement* table = sheet ? sheet->FirstChildElement("Table") : nullptr;
    for (const TiXmlElement* row = table ? table->FirstChildElement("Row") : nullptr; row;
         row = row->NextSiblingElement("Row")) {
        std::vector<std::string> cells;
        for (const TiXmlElement* cell = row->FirstChildElement("Cell"); cell; cell = cell->NextSiblingElement("Cell")) {
            const TiXmlElement* data = cell->FirstChildElement("Data");
            cells.push_back(data && data->GetText() ? data->GetText() : "");
        }
        if (cells.size() >= 4 && !cells[1].empty() && !cells[2].empty() && !cells[3].empty())
            keys.insert(cells[1]);
    }
    return keys;
}

// The bracketed text keys ("[key]") of the records of a shipped data file, under the given child names.
std::vector<std::string> textKeys(const std::string& file, const std::vector<std::string>& children)
{
    std::vector<std::string> keys;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/" + file) || !document.RootElement())
        return keys;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        for (const std::string& child : children)
            if (const TiXmlElement* text = e->FirstChildElement(child.c_str()))
                if (text->GetText() && text->GetText()[0] == '[') {
                    const std::string value = text->GetText();
                    keys.push_back(value.substr(1, value.size() - 2));
                }
    return keys;
}

class ShippedTechnologiesTest : public TechnologyTest {
protected:
    ShippedTechnologiesTest()
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
        // Bare records under the shipped ids stand in for the ship data, which has loaders of its own.
        for (const std::string& id : shippedIds("shipcomponents.xml"))
            shipComponents.push_back(addShipComponent(id));
        for (const std::string& id : shippedIds("shiphulldata.xml"))
            hulls.push_back(addHull(id));
        for (const std::string& id : shippedIds("shiphulldata.xml", "internal"))
            for (ShipHull* h : hulls)
                if (h->id == id)
                    h->internal = true;
        for (const std::string& id : shippedIds("PlanetComponents.xml"))
            planetComponents.push_back(addPlanetComponent(id));
        for (const std::string& id : shippedIds("PassiveBonuses.xml"))
            addBonus(id);
    }
    // What the trees link, as "technology <- record" lines.
    std::vector<std::string> unlockLinks() const
    {
        std::vector<std::string> links;
        for (const ShipComponent* c : shipComponents)
            links.push_back((c->getTechnology() ? c->getTechnology()->id : "-") + " <- " + c->id);
        // An internal hull (a wreck's look) is never built, so no technology unlocks it.
        for (const ShipHull* h : hulls)
            if (!h->internal)
                links.push_back((h->getTechnology() ? h->getTechnology()->id : "-") + " <- " + h->id);
        for (const PlanetComponentDefinition* p : planetComponents)
            links.push_back((p->getTechnology() ? p->getTechnology()->id : "-") + " <- " + p->id);
        return links;
    }
    size_t errorLines() const
    {
        size_t errors = 0;
        for (const char* file : {"logTechnology.txt", "log.txt", "logResources.txt"})
            errors += countLines("ERROR", file) + countLines("not found", file);
        return errors;
    }
    InContentFolder folder;
    std::vector<ShipComponent*> shipComponents;
    std::vector<ShipHull*> hulls;
    std::vector<PlanetComponentDefinition*> planetComponents;
};
} // namespace

TEST_F(ShippedTechnologiesTest, TheTreesLoadCleanlyAndEveryTechnologyBelongsToATree)
{
    Techloader::load();
    EXPECT_EQ(0u, errorLines());
    // The technology file's records and the three race junctions.
    EXPECT_EQ(shippedTechnologyIds().size() + 3, technologyCount());
    const int maxLevel = static_cast<int>(Globals::getSingleton()->getNumberOrZero("research", "technologies", "maxLevel"));
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    for (Technology* t = table->first(); t; t = table->next()) {
        EXPECT_NE(-1, t->techCore) << t->id;
        EXPECT_GE(t->level, 0) << t->id;
        EXPECT_LE(t->level, maxLevel) << t->id;
        EXPECT_EQ(t, byNumber(t->numberId)) << t->id;
    }
    for (const auto& race : std::vector<std::pair<std::string, int32_t>>{{"Humans", 2}, {"Xor", 0}, {"Arthrox", 1}}) {
        int junctions = 0;
        for (Technology* t = table->first(); t; t = table->next()) {
            if (!t->diamond || t->techCore != race.second)
                continue;
            ++junctions;
            EXPECT_EQ(0u, t->id.find(race.first + "/DiamondTech_")) << t->id;
            ASSERT_EQ(1u, t->requiredTechnologies.size()) << t->id;
            EXPECT_EQ(4, t->requiredTechnologies[0]->techCore) << t->id;
            EXPECT_EQ(1u, t->followTechnologies.size()) << t->id;
        }
        EXPECT_EQ(1, junctions) << race.first;
    }
    EXPECT_EQ(360, technology("HumBattlecruisers")->researchPoints);
    // Every shipped ship record but the mission's own, the internal hulls, the ship designer's placeholder
    // modules and the colour chooser's preview ships, and every buildable planet component, is unlocked by
    // some technology; xeno ruins are found on planets, never researched.
    ASSERT_FALSE(shipComponents.empty());
    ASSERT_FALSE(hulls.empty());
    ASSERT_FALSE(planetComponents.empty());
    for (const std::string& link : unlockLinks()) {
        if (link.find("KILL_TORVEX") == std::string::npos && link.find("XenoRuin") == std::string::npos &&
            link.find("/ShipDesigner") == std::string::npos && link.find("Humans/ShipHull/Cruiser1") == std::string::npos &&
            link.find("Xor/Module/Heavy_Civil_A1") == std::string::npos &&
            link.find("Arthrox/ShipHull/Giant_Head1") == std::string::npos) {
            EXPECT_NE(0u, link.find("- <- ")) << link;
        }
    }
    EXPECT_EQ(technology("Humans"), hulls[0]->getTechnology());
}

TEST_F(ShippedTechnologiesTest, TheCacheGivesBackTheRegistriesTheXmlBuilt)
{
    Techloader::load();
    const auto fromXml = technologySnapshot(true);
    const auto linksFromXml = unlockLinks();
    const std::string cache = profile.path() + "/Techs.bin";
    ASSERT_TRUE(writeTechnologyCache(cache));
    releaseTechnologies();
    for (ShipComponent* c : shipComponents)
        c->setTechnology(nullptr);
    for (ShipHull* h : hulls)
        h->setTechnology(nullptr);
    for (PlanetComponentDefinition* p : planetComponents)
        p->setTechnology(nullptr);
    ASSERT_TRUE(readTechnologyCache(cache));
    EXPECT_EQ(linksFromXml, unlockLinks());
    // Reading rebuilds the followers in link-record order, so those lists are compared as sets.
    EXPECT_EQ(fromXml, technologySnapshot(true));
    EXPECT_EQ(0u, errorLines());
}

TEST_F(ShippedTechnologiesTest, EachRaceTreeIsReachedWholeFromTheStartHasNoCycleAndFillsEveryColumn)
{
    Techloader::load();
    ASSERT_EQ(0u, errorLines());
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    const int32_t laserCore = 4;
    // A research column per ship class (energy and engines share one) and the empire classes together.
    const std::map<std::string, std::string> columns = {
        {"shipEnergySystems", "energy"}, {"shipEngines", "energy"}, {"shipWeapons", "weapons"},
        {"shipConstructions", "constructions"}, {"shipElectronics", "electronics"}, {"shipDefense", "defence"},
        {"shipSpecial", "special"}, {"shipSupport", "special"}};
    for (const auto& race : std::vector<std::pair<std::string, int32_t>>{{"Humans", 2}, {"Xor", 0}, {"Arthrox", 1}}) {
        SCOPED_TRACE(race.first);
        // What a match at start level 0 grants a faction of the race: its trees up to level 0; from there it
        // researches whatever is open until nothing is. With the Laser core every technology of both trees is
        // reached; without it all of the race's own but the one behind the Laser junction.
        const auto reached = [&](bool withLaser, std::vector<Technology*>& tree) {
            auto faction = std::make_unique<Faction>(nullptr);
            for (Technology* t = table->first(); t; t = table->next())
                if (t->techCore == race.second || (withLaser && t->techCore == laserCore))
                    tree.push_back(t);
            for (Technology* t : tree)
                if (t->level <= 0)
                    faction->addTechnology(t);
            for (bool grew = true; grew;) {
                grew = false;
                for (Technology* t : tree)
                    if (!faction->hasTechnology(t) && t->isAvailable(*faction)) {
                        faction->addTechnology(t);
                        for (Technology* d : t->diamondFollowers())
                            faction->addTechnology(d);
                        grew = true;
                    }
            }
            return faction;
        };
        std::vector<Technology*> tree;
        const auto withLaser = reached(true, tree);
        for (Technology* t : tree)
            EXPECT_TRUE(withLaser->hasTechnology(t)) << t->id << " is never researchable";
        std::vector<Technology*> own;
        const auto alone = reached(false, own);
        for (Technology* t : own) {
            const bool behindJunction = std::any_of(t->requiredTechnologies.begin(), t->requiredTechnologies.end(),
                                                    [](const Technology* r) { return r->diamond; });
            EXPECT_EQ(!t->diamond && !behindJunction, alone->hasTechnology(t))
                << t->id << (behindJunction ? " is reached without the Laser core" : " needs the Laser core");
        }
        // No technology requires itself through others.
        std::map<const Technology*, int> state; // 1 on the path, 2 done
        std::function<bool(const Technology*)> cyclic = [&](const Technology* t) {
            if (state[t] == 1)
                return true;
            if (state[t] == 2)
                return false;
            state[t] = 1;
            for (const Technology* r : t->requiredTechnologies)
                if (cyclic(r))
                    return true;
            state[t] = 2;
            return false;
        };
        for (Technology* t : tree)
            EXPECT_FALSE(cyclic(t)) << t->id << " lies on a cycle";
        // The race's own researchable technologies: at least 30, most with two or more parents, every ship
        // column and the empire page filled, over eight levels, each unlocking something.
        std::map<std::string, int> perColumn;
        std::set<int> levels;
        int ownCount = 0;
        int joined = 0;
        for (Technology* t : tree) {
            if (t->techCore != race.second || t->diamond || t->id == race.first)
                continue;
            ++ownCount;
            levels.insert(t->level);
            const auto column = columns.find(t->techClass);
            ++perColumn[column != columns.end() ? column->second : t->techClass.rfind("planet", 0) == 0 ? "empire" : t->techClass];
            if (t->requiredTechnologies.size() >= 2)
                ++joined;
            EXPECT_FALSE(t->components.empty() && t->hulls.empty() && t->passiveBonuses.empty())
                << t->id << " unlocks nothing";
            if (t->level > 0)
                EXPECT_EQ(t->level * t->level * 40, t->researchPoints) << t->id;
        }
        EXPECT_GE(ownCount, 30);
        EXPECT_GT(joined * 3, ownCount * 2) << joined << " of " << ownCount << " have two parents or more";
        for (const char* column : {"energy", "weapons", "constructions", "electronics", "defence", "special", "empire"})
            EXPECT_GE(perColumn[column], 2) << column;
        EXPECT_GE(levels.size(), 9u) << "levels 0 to 8";
    }
}

// The trees of the cores a player chooses before a match beside the race's: each is its own tree, reached whole
// by researching from its core alone, over levels 1 to 6 with two parents from level 4 up, and each of its
// technologies opens a shipped passive bonus of its own.
TEST_F(ShippedTechnologiesTest, EachChosenCoreTreeIsReachedWholeFromItsCoreAndEachStepOpensABonus)
{
    Techloader::load();
    ASSERT_EQ(0u, errorLines());
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    for (const auto& core : std::vector<std::pair<std::string, int32_t>>{{"Ion", 5}, {"Antimatter", 6}, {"Plasma", 7},
                                                                        {"Engineering", 8}, {"Nanotech", 9},
                                                                        {"Cybernetics", 10}, {"Expansion", 11}}) {
        SCOPED_TRACE(core.first);
        Technology* root = technology(core.first);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(core.second, root->techCore);
        std::vector<Technology*> tree;
        for (Technology* t = table->first(); t; t = table->next())
            if (t->techCore == core.second && t != root)
                tree.push_back(t);
        ASSERT_EQ(6u, tree.size());
        auto faction = std::make_unique<Faction>(nullptr);
        faction->addTechnology(root);
        for (bool grew = true; grew;) {
            grew = false;
            for (Technology* t : tree)
                if (!faction->hasTechnology(t) && t->isAvailable(*faction)) {
                    faction->addTechnology(t);
                    grew = true;
                }
        }
        std::set<std::string> opened;
        std::sort(tree.begin(), tree.end(), [](const Technology* a, const Technology* b) { return a->level < b->level; });
        for (Technology* t : tree) {
            EXPECT_TRUE(faction->hasTechnology(t)) << t->id << " is never researchable";
            for (const Technology* parent : t->requiredTechnologies)
                EXPECT_EQ(core.second, parent->techCore) << t->id << " needs " << parent->id;
            EXPECT_EQ(t->level >= 4 ? 2u : 1u, t->requiredTechnologies.size()) << t->id;
            EXPECT_EQ(t->level * t->level * 40, t->researchPoints) << t->id;
            ASSERT_EQ(1u, t->passiveBonuses.size()) << t->id;
            const PassiveBonus* bonus = t->passiveBonuses.front();
            EXPECT_EQ(t, bonus->technology) << bonus->id;
            EXPECT_TRUE(opened.insert(bonus->id).second) << bonus->id << " is opened twice";
        }
    }
}

TEST_F(ShippedTechnologiesTest, EveryNameTheTreesShowHasATextInBothLanguages)
{
    const std::set<std::string> translated = translatedKeys();
    ASSERT_FALSE(translated.empty());
    size_t checked = 0;
    for (const auto& file : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"techxml/Technologies.xml", {"name", "description"}},
             {"data/shipcomponents.xml", {"name", "description"}},
             {"data/PlanetComponents.xml", {"name", "description"}},
             {"data/PassiveBonuses.xml", {"name"}}})
        for (const std::string& key : textKeys(file.first, file.second)) {
            ++checked;
            EXPECT_EQ(1u, translated.count(key)) << file.first << ": [" << key << "] has no en_US and de_DE text";
        }
    EXPECT_GT(checked, shippedTechnologyIds().size() * 2);
}

// Every component, hull and module the game ships is named by a key with a text in both shipped languages,
// and so is every shipped layout (under the key its name gives): the player never reads an id.
TEST_F(ShippedTechnologiesTest, EveryShippedComponentHullModuleAndLayoutIsNamedInBothLanguages)
{
    const std::set<std::string> translated = translatedKeys();
    ASSERT_FALSE(translated.empty());
    const auto expectNamed = [&](const std::string& where, const TiXmlElement* record) {
        const TiXmlElement* name = record->FirstChildElement("name");
        const std::string text = name && name->GetText() ? name->GetText() : "";
        const TiXmlElement* id = record->FirstChildElement("id");
        const std::string label = where + " " + (id && id->GetText() ? id->GetText() : text);
        ASSERT_TRUE(text.size() > 2 && text.front() == '[' && text.back() == ']') << label << " is named \"" << text
                                                                                  << "\", not by a key";
        EXPECT_EQ(1u, translated.count(text.substr(1, text.size() - 2))) << label << ": " << text
                                                                         << " has no en_US and de_DE text";
    };
    size_t records = 0;
    for (const char* file : {"shipcomponents.xml", "shiphulldata.xml"}) {
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(std::string(VR_CONTENT_DIR) + "/data/" + file) && document.RootElement());
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            expectNamed(file, e);
            ++records;
        }
    }
    EXPECT_GT(records, 150u);

    size_t layouts = 0;
    const auto expectLayoutNamed = [&](const std::string& where, const TiXmlElement* layout) {
        const TiXmlElement* name = layout->FirstChildElement("name");
        const std::wstring text = utf8ToWide(name && name->GetText() ? name->GetText() : "");
        const std::string key = SpaceshipLayout::translationKey(text);
        EXPECT_EQ(1u, translated.count(key)) << where << ": the layout \"" << wideToUtf8(text) << "\" has no text ["
                                             << key << "] in en_US and de_DE";
        ++layouts;
    };
    for (const char* folder : {"initialLayouts", "initialSpaceships"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(VR_CONTENT_DIR) + "/data/" + folder)) {
            TiXmlDocument document;
            ASSERT_TRUE(document.LoadFile(entry.path().string())) << entry.path();
            for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement()) {
                if (std::string(e->Value()) == "layout")
                    expectLayoutNamed(entry.path().filename().string(), e);
                for (const TiXmlElement* ship = e->FirstChildElement("spaceship"); ship;
                     ship = ship->NextSiblingElement("spaceship"))
                    if (const TiXmlElement* layout = ship->FirstChildElement("layout"))
                        expectLayoutNamed(entry.path().filename().string(), layout);
            }
        }
    }
    EXPECT_GT(layouts, 20u);
}

// The code reads a faction's passive bonuses in three places: the ship's hull and engines, its armour and the
// planet rules. Each lists the kinds it reads; a researched bonus none of whose effects is among them does
// nothing, however its name reads.
TEST_F(ShippedTechnologiesTest, EveryBonusATechnologyOpensHasAnEffectTheCodeApplies)
{
    Techloader::load();
    ASSERT_EQ(0u, errorLines());
    std::set<int> applied;
    for (const std::vector<int>& kinds :
         {Spaceship::factionBonusKinds(), ShipArmor::factionBonusKinds(), PlanetRules::factionBonusKinds()})
        for (int kind : kinds) {
            EXPECT_NE(0, kind) << "a reader names a kind outside the bonus table";
            applied.insert(kind);
        }
    EXPECT_EQ(22u, applied.size());
    const auto effects = shippedBonusEffects();
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    size_t checked = 0;
    for (Technology* t = table->first(); t; t = table->next())
        for (const PassiveBonus* bonus : t->passiveBonuses) {
            ++checked;
            const auto found = effects.find(bonus->id);
            ASSERT_NE(effects.end(), found) << bonus->id;
            bool acts = false;
            for (const std::string& effect : found->second) {
                EXPECT_NE(0, passiveBonusTypeFromString(effect)) << bonus->id << ": " << effect;
                acts = acts || applied.count(passiveBonusTypeFromString(effect)) != 0;
            }
            EXPECT_TRUE(acts) << t->id << " opens " << bonus->id << ", whose effects nothing reads";
        }
    // The race lines, the Laser tree and the seven chosen cores' trees.
    EXPECT_GE(checked, 80u);
}
