// The shipped content the client's effects and messages rely on, read as the game reads it: every
// explosion particle system has a preload count, the client's message keys are translated in both
// languages, and the report voice-overs have their speech commands.
#include <fstream>
#include <set>
#include <sstream>

#include "EffectsWorld.h"
#include "core/Localization.h"
#include "core/profile/ProfileSandbox.h"
#include "gamedata/SpeechCommandTable.h"
#include "ships/BeamTemplate.h"
#include "ships/BulletTemplate.h"
#include "ships/ExplosionTemplates.h"
#include "ships/RocketTemplate.h"
#include "ships/WeaponTemplates.h"
#include "starsystem/BulletManager.h"

namespace {

// Groups preloaded one after the other into a single manager, so an explosion passes when at least
// one of them covers it.
const char* const kSceneGroups[] = {"shared_strategy", "shared_battle", "humans_battle", "xor_battle",
                                    "arthrox_battle"};

class ShippedEffects : public EffectsWorld {
protected:
    // As a member of the derived class it is set after the base world has been built and goes
    // before that world is torn down. The relative content paths below depend on it.
    ScopedWorkingDirectory inContent{VR_CONTENT_DIR};
};

TEST_F(ShippedEffects, EveryExplosionTemplatePopsAnEffectAfterTheScenesPreload)
{
    // The base class has already loaded an empty globals file, so that singleton is dropped and
    // the shipped numbers go into a fresh one.
    Globals::destroySingleton();
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    ASSERT_TRUE(loadExplosionTemplates("data\\explosiontemplates.xml"));
    ResourceTable<ExplosionTemplate>* templates =
        ResourceMananger::getSingleton()->getTable<ExplosionTemplate>("ExplosionTemplates");
    ASSERT_NE(nullptr, templates);
    ASSERT_GT(templates->size(), 0u);
    std::vector<std::string> ids;
    // The table walks with its own cursor, so the ids are copied out first and the manager works
    // only after the walk has ended.
    for (ExplosionTemplate* source = templates->first(); source; source = templates->next()) {
        ids.push_back(source->id);
        // The particle scripts are not parsed here, so an empty engine template is made for each
        // name. Names already present are skipped, because the engine throws on a duplicate.
        for (const std::string* name :
             {&source->particleSystemNameHigh, &source->particleSystemNameMedium, &source->particleSystemNameLow})
            if (!Ogre::ParticleSystemManager::getSingleton().getTemplate(*name))
                particleTemplate(*name);
    }

    BulletManager manager(scene);
    // Has to run before the pops below, which take what the preload put in stock.
    for (const char* group : kSceneGroups)
        manager.preloadExplosions(group);
    for (const std::string& id : ids) {
        ParticleEffect* effect = manager.popExplosion(id);
        EXPECT_NE(nullptr, effect) << id;
        // A popped effect belongs to the caller. Deleting null is harmless, so one failed id does
        // not stop the check of the rest.
        delete effect;
    }
    EXPECT_TRUE(logLines().empty());
}

TEST(ShippedMessages, ClientMessageKeysAreTranslatedInBothLanguages)
{
    ProfileSandbox sandbox;
    ScopedWorkingDirectory inContent{VR_CONTENT_DIR};
    const char* const keys[] = {"CONNECTION_TO_SERVER_LOST",
                                "COULD_NOT_CONNECT_DUE_TO_BAN",
                                "COULD_NOT_CONNECT_DUE_TO_SERVER_FULL",
                                "COULD_NOT_CONNECT_DUE_TO_TIMEOUT",
                                "COULD_NOT_CONNECT_DUE_TO_WRONG_VERSION",
                                "GAME_COULD_NOT_BE_SAVED",
                                "GAME_HAS_BEEN_SAVED",
                                "RECEIVING_GAMEDATA",
                                "SERVER_ENDED_CONNECTION",
                                "SERVER_HAS_PROBLEMS_LOADING_THE_GAME",
                                "YOU_HAVE_BEEN_KICKED",
                                "player_win",
                                "player_lose"};
    // One set of texts per language, in loop order: index 0 is English, index 1 German.
    std::vector<std::set<std::wstring>> texts;
    for (const char* language : {"en_US", "de_DE"}) {
        SCOPED_TRACE(language);
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(nullptr, table);
        texts.emplace_back();
        for (const char* key : keys) {
            const std::wstring* text = table->get(key);
            // The first two checks abort the test because the next steps read through the pointer
            // and call front(), which is undefined on an empty string.
            ASSERT_NE(nullptr, text) << key;
            ASSERT_FALSE(text->empty()) << key;
            EXPECT_NE(L'[', text->front()) << key;
            texts.back().insert(*text);
        }
        // Empties the table so the next language cannot be answered by rows of this one. The texts
        // were copied into the set, so they survive it.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    // Each key has a text of its own, and the German rows are not the English ones copied.
    EXPECT_EQ(std::size(keys), texts[0].size());
    // A set drops equal texts, so 13 keys give 13 entries only if no two of them share a text.
    EXPECT_EQ(std::size(keys), texts[1].size());
    for (const std::wstring& english : texts[0])
        EXPECT_EQ(0u, texts[1].count(english));
    EXPECT_TRUE(ProfileSandbox::logLines("logResources.txt").empty());
}

TEST(ShippedMessages, ReportVoiceOversHaveTheirSpeechCommands)
{
    ProfileSandbox sandbox;
    ScopedWorkingDirectory inContent{VR_CONTENT_DIR};
    SpeechCommandTable table;
    table.load("media//audio//speech//commands.xml");
    // Pairs of command number and expected name; the number alone varies between the lookups.
    const std::vector<std::pair<int, std::string>> commands{{45, "report_colonization_completed_reply"},
                                                            {46, "report_construction_completed_reply"},
                                                            {54, "report_prototype_completed_reply"},
                                                            {55, "report_research_completed_reply"}};
    for (const auto& entry : commands)
        EXPECT_EQ(entry.second, table.find(entry.first, 1, false, false)) << entry.first;
    EXPECT_TRUE(ProfileSandbox::logLines("logAudio.txt").empty());
}

// The whole text of a shipped script.
std::string scriptText(const std::string& path)
{
    // Opened in text mode, so on Windows line ends arrive as a single newline, which the searches
    // below rely on. A file that cannot be opened gives an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ShippedEffects, EveryShotTemplateHasItsMaterialsAndEveryRocketAndTheShieldTheirPooledSystems)
{
    Globals::destroySingleton();
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    ASSERT_TRUE(loadWeaponTemplates("data\\weapontemplates.xml"));
    const std::string materials = scriptText("media/particles/Weapons.material");
    const std::string particles = scriptText("media/particles/Weapons.particle");
    ASSERT_FALSE(materials.empty());
    // The newline closes the name, so "material A" is not satisfied by "material A/Tail". It also
    // means the name must be the last thing on its line.
    auto hasMaterial = [&](const std::string& name) { return materials.find("material " + name + "\n") != std::string::npos; };
    ResourceMananger* registry = ResourceMananger::getSingleton();
    size_t bullets = 0, rockets = 0;
    for (const char* category : {"WeaponTemplates", "RocketTemplates"}) {
        // Both tables are read through the common base type and the casts below sort the entries,
        // so a shot kind may sit in either category.
        ResourceTable<NamedTemplate>* table = registry->getTable<NamedTemplate>(category);
        ASSERT_NE(nullptr, table) << category;
        for (NamedTemplate* shot = table->first(); shot; shot = table->next()) {
            if (auto* bullet = dynamic_cast<BulletTemplate*>(shot)) {
                ++bullets;
                // A bullet's material is a stem with two materials behind it: "A" needs "A/Tail"
                // and "A/Head". Beams and rockets name theirs in full.
                EXPECT_TRUE(hasMaterial(bullet->material + "/Tail")) << bullet->name;
                EXPECT_TRUE(hasMaterial(bullet->material + "/Head")) << bullet->name;
            } else if (auto* beam = dynamic_cast<BeamTemplate*>(shot)) {
                EXPECT_TRUE(hasMaterial(beam->material)) << beam->name;
            } else if (auto* rocket = dynamic_cast<RocketTemplate*>(shot)) {
                ++rockets;
                EXPECT_TRUE(hasMaterial(rocket->tailMaterial)) << rocket->name;
                EXPECT_NE(std::string::npos, particles.find("particle_system " + rocket->name + "\n")) << rocket->name;
                std::string key = rocket->name;
                // The globals key has dots where the name has slashes, so "A/B" is looked up as
                // "A.B", while the particle script keeps the slash.
                std::replace(key.begin(), key.end(), '/', '.');
                // A missing key reads as zero, so this one check catches both an absent count and
                // a count of 0.
                EXPECT_GT(Globals::getSingleton()->getNumberOrZero("particleSystems", "shared_battle", key), 0.0f)
                    << rocket->name;
            }
        }
    }
    // Without the counts the loop would also pass on tables that loaded nothing of these kinds.
    EXPECT_EQ(3u, bullets);
    EXPECT_EQ(3u, rockets);
    // The shield effect has no entry in the two tables, so it is checked by its name.
    EXPECT_NE(std::string::npos, particles.find("particle_system ShieldEffectOne\n"));
    EXPECT_GT(Globals::getSingleton()->getNumberOrZero("particleSystems", "shared_battle", "ShieldEffectOne"), 0.0f);
    // The base class empties other categories, so the two filled here are released by the test.
    for (const char* category : {"WeaponTemplates", "RocketTemplates"})
        registry->releaseCategory(category, true);
}

} // namespace
