// The shipped content the client's effects and messages rely on, read as the game reads it: every
// explosion particle system has a preload count, the client's message keys are translated in both
// languages, and the report voice-overs have their speech commands.
#include <set>

#include "EffectsWorld.h"
#include "core/Localization.h"
#include "core/profile/ProfileSandbox.h"
#include "gamedata/SpeechCommandTable.h"
#include "ships/ExplosionTemplates.h"
#include "starsystem/BulletManager.h"

namespace {

const char* const kSceneGroups[] = {"shared_strategy", "shared_battle", "humans_battle", "xor_battle",
                                    "arthrox_battle"};

class ShippedEffects : public EffectsWorld {
protected:
    ScopedWorkingDirectory inContent{VR_CONTENT_DIR};
};

TEST_F(ShippedEffects, EveryExplosionTemplatePopsAnEffectAfterTheScenesPreload)
{
    Globals::destroySingleton();
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    ASSERT_TRUE(loadExplosionTemplates("data\\explosiontemplates.xml"));
    ResourceTable<ExplosionTemplate>* templates =
        ResourceMananger::getSingleton()->getTable<ExplosionTemplate>("ExplosionTemplates");
    ASSERT_NE(nullptr, templates);
    ASSERT_GT(templates->size(), 0u);
    std::vector<std::string> ids;
    for (ExplosionTemplate* source = templates->first(); source; source = templates->next()) {
        ids.push_back(source->id);
        for (const std::string* name :
             {&source->particleSystemNameHigh, &source->particleSystemNameMedium, &source->particleSystemNameLow})
            if (!Ogre::ParticleSystemManager::getSingleton().getTemplate(*name))
                particleTemplate(*name);
    }

    BulletManager manager(scene);
    for (const char* group : kSceneGroups)
        manager.preloadExplosions(group);
    for (const std::string& id : ids) {
        ParticleEffect* effect = manager.popExplosion(id);
        EXPECT_NE(nullptr, effect) << id;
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
    std::vector<std::set<std::wstring>> texts;
    for (const char* language : {"en_US", "de_DE"}) {
        SCOPED_TRACE(language);
        loadTranslations("loc\\translations.xml", language);
        ResourceTable<std::wstring>* table = ResourceMananger::getSingleton()->getTable<std::wstring>("Localization");
        ASSERT_NE(nullptr, table);
        texts.emplace_back();
        for (const char* key : keys) {
            const std::wstring* text = table->get(key);
            ASSERT_NE(nullptr, text) << key;
            ASSERT_FALSE(text->empty()) << key;
            EXPECT_NE(L'[', text->front()) << key;
            texts.back().insert(*text);
        }
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
    }
    // Each key has a text of its own, and the German rows are not the English ones copied.
    EXPECT_EQ(std::size(keys), texts[0].size());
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
    const std::vector<std::pair<int, std::string>> commands{{45, "report_colonization_completed_reply"},
                                                            {46, "report_construction_completed_reply"},
                                                            {54, "report_prototype_completed_reply"},
                                                            {55, "report_research_completed_reply"}};
    for (const auto& entry : commands)
        EXPECT_EQ(entry.second, table.find(entry.first, 1, false, false)) << entry.first;
    EXPECT_TRUE(ProfileSandbox::logLines("logAudio.txt").empty());
}

} // namespace
