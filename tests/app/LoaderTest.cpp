// The loading machine: the order of its steps and labels, the number of frames it takes, and the framing
// of the two caches it writes and reads itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/xml/TempProfile.h"
#include "app/Loader.h"
#include "app/VardaneApp.h"
#include "scene/ShipModel.h"
#include "scene/ShipModelRecord.h"
#include "ships/TechnologyCache.h"

namespace {

// The steps without their outside work: only the texts shown and the groups touched are kept.
class QuietLoader : public Loader {
public:
    // The base gets no application here, so the plain loader runs without a profile. RaceLoader in
    // the tests below assigns the application once this constructor is done.
    QuietLoader() : Loader(nullptr) { guiManager = nullptr; }
    std::vector<std::string> shown;
    std::vector<std::string> gui;
    std::vector<std::string> initialised;
    std::vector<std::string> loaded;

    // Calls step() until it returns true and gives the number of calls, the finishing one
    // included. A text is kept only when a step changed it, so a step that leaves the text alone
    // counts but adds no label. A loader that never finishes stops at 1000 calls, and the expected
    // count then fails instead of the test hanging.
    int runToEnd()
    {
        int calls = 0;
        bool done = false;
        while (!done && calls < 1000) {
            // A copy, so the comparison after step() still holds the old text even if the loader
            // changes its string in place.
            const std::string before = getLoadingText();
            done = step();
            ++calls;
            if (getLoadingText() != before)
                shown.push_back(getLoadingText());
        }
        return calls;
    }

protected:
    // Answers true for each file, so the steps go on as if the GUI file had been read.
    bool loadGuiFile(const std::string& file) override
    {
        gui.push_back(file);
        return true;
    }
    // Nothing is loaded, yet labels such as "Hull Schemes" are still expected in shown, so the
    // text of a data step must not depend on this action. CacheLoader further down lets three of
    // the actions through again.
    void runGameDataAction(int32_t) override {}
    void initialiseResourceGroup(const std::string& name) override { initialised.push_back(name); }
    void loadEngineResourceGroup(const std::string& name) override { loaded.push_back(name); }
};

// Sets the start mode in the process-wide options for one scope. Stale hulls, the default, lead to
// the label "Writing ShipHulls ..."; hulls that are not stale lead to "[loading] ... ShipHulls
// Binary".
struct ModeGuard {
    explicit ModeGuard(bool editor, bool hullsStale = true)
    {
        StartupOptions::getSingleton()->editor = editor;
        StartupOptions::getSingleton()->hullCacheStale = hullsStale;
    }
    // Goes back to fixed values, not to those found on entry: a guard inside the scope of another
    // one would leave the outer scope with editor off and the hull cache stale.
    ~ModeGuard()
    {
        StartupOptions::getSingleton()->editor = false;
        StartupOptions::getSingleton()->hullCacheStale = true;
    }
};

// Builds the full label list in loading order: the profile, the GUI files, the templates and
// components, the hulls, the remaining data steps and last the resource groups. Only the GUI
// labels and the hull text differ between the start modes, so these are the parameters.
std::vector<std::string> expectedLabels(const std::vector<std::string>& gui, const std::string& hullText)
{
    std::vector<std::string> labels = {"[loading] ... PlayerProfile"};
    for (const std::string& label : gui)
        labels.push_back("[loading] ... " + label);
    for (const char* label : {"ExplosionTemplates", "WeaponTemplates", "SpecialAbilities", "UnitCommands",
                              "ShipComponents", "PlanetComponents"})
        labels.push_back(std::string("[loading] ... ") + label);
    // Passed in whole, because the text for writing the hulls lacks the "[loading] ... " prefix
    // that the other labels share.
    labels.push_back(hullText);
    for (const char* label : {"Hull Schemes", "PassiveBonuses", "Technology-Graph", "StarsystemColors",
                              "Formations", "StarsystemModels", "NebularTemplates", "Interaction Manager",
                              "GUI Controls"})
        labels.push_back(std::string("[loading] ... ") + label);
    // Taken from the loader's own table, so a group added there changes this list by itself. The
    // step counts 49 and 47 in the tests are literals and do not follow it.
    for (const char* group : Loader::RESOURCE_GROUPS)
        labels.push_back(std::string("[loading] ... ResourceGroup ") + group);
    return labels;
}

// No application is attached, and the loader then takes the human look. The guard's default marks
// the hull cache stale, hence the writing text for the hulls.
TEST(LoaderSteps, HumanStartShowsEveryLabelInOrderAndTakesFortyNineSteps)
{
    ModeGuard mode(false);
    QuietLoader loader;
    // With the creating update, loading ends on the 50th update.
    EXPECT_EQ(loader.runToEnd(), 49);
    EXPECT_EQ(loader.shown, expectedLabels({"GUI Human", "GUI General"}, "Writing ShipHulls ..."));
    EXPECT_EQ(loader.gui, (std::vector<std::string>{"gui\\Gui_Humans.xml", "gui\\Gui_General.xml"}));
    // Initialising and loading are separate: 23 groups are initialised, but only the texture
    // groups of the race and of the general GUI are loaded. The first and last names pin the ends
    // of the order.
    ASSERT_EQ(loader.initialised.size(), 23u);
    EXPECT_EQ(loader.initialised.front(), "Bootstrap");
    EXPECT_EQ(loader.initialised.back(), "TEXTURES_GUI_GENERAL");
    EXPECT_EQ(loader.loaded, (std::vector<std::string>{"TEXTURES_GUI_HUMANS", "TEXTURES_GUI_GENERAL"}));
}

// The editor reads one GUI file where the human start reads two, and needs 47 steps instead of 49.
// The hull cache is not stale here, so this test also covers the label for reading the binary.
TEST(LoaderSteps, EditorStartLoadsOnlyTheEditorGuiAndTakesFortySevenSteps)
{
    ModeGuard mode(true, false);
    QuietLoader loader;
    EXPECT_EQ(loader.runToEnd(), 47);
    EXPECT_EQ(loader.shown, expectedLabels({"GUI Editor"}, "[loading] ... ShipHulls Binary"));
    EXPECT_EQ(loader.gui, std::vector<std::string>{"gui\\Gui_Editor.xml"});
}

// The file name the GUI files of each profile race go by, and the texture group loaded at the end.
TEST(LoaderSteps, ProfileRaceChoosesTheLook)
{
    struct Case {
        int race;
        const char* file;
        const char* label;
        const char* textures;
    };
    // Races 0 to 2 have a look of their own. Race 9 has none and must fall back to the human files
    // and textures.
    const Case cases[] = {
        {0, "gui\\Gui_Humans.xml", "GUI Human", "TEXTURES_GUI_HUMANS"},
        {1, "gui\\Gui_Xor.xml", "GUI Xor", "TEXTURES_GUI_XOR"},
        {2, "gui\\Gui_Arthrox.xml", "GUI Arthrox", "TEXTURES_GUI_ARTHROX"},
        {9, "gui\\Gui_Humans.xml", "GUI Human", "TEXTURES_GUI_HUMANS"},
    };
    ModeGuard mode(false);
    for (const Case& c : cases) {
        // Each case gets its own application with a new profile holding the race. It is declared
        // before the loader, which keeps a pointer to it, so it is destroyed after the loader.
        struct RaceApp : VardaneApp {
            explicit RaceApp(int race)
            {
                playerProfile = new PlayerProfile();
                playerProfile->race = race;
            }
        } app(c.race);
        struct RaceLoader : QuietLoader {
            explicit RaceLoader(VardaneApp* app) { application = app; }
        } loader(&app);
        loader.runToEnd();
        ASSERT_GE(loader.gui.size(), 1u) << c.race;
        EXPECT_EQ(loader.gui[0], c.file) << c.race;
        // Index 0 is the PlayerProfile label, so the label of the race's GUI stands at index 1.
        EXPECT_EQ(loader.shown[1], std::string("[loading] ... ") + c.label) << c.race;
        // The race's texture group comes first and the general one second. The size is asserted
        // before the element is read.
        ASSERT_EQ(loader.loaded.size(), 2u);
        EXPECT_EQ(loader.loaded[0], c.textures) << c.race;
    }
}

// The whole log of a start, compared with the golden files: every label and group line in order.
class LoaderLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vr_loaderlog_XXXXXX";
        home = mkdtemp(pattern);
        const char* old = getenv("USERPROFILE");
        previous = old ? old : "";
        // An unset variable and an empty one both leave an empty string in previous. This flag
        // tells them apart, so TearDown can unset the variable instead of setting it to nothing.
        hadProfile = old != nullptr;
        setenv("USERPROFILE", home.c_str(), 1);
        // The per-user folder is named after the user; without a name the profile code logs its fallback.
        const char* user = getenv("USERNAME");
        previousUser = user ? user : "";
        hadUser = user != nullptr;
        setenv("USERNAME", "loadertest", 1);
        // Logging is reset and given its folder only after both variables are set, so that the
        // folder can come from the temporary home and user name.
        resetLoggingForTest();
        setupLogFolder("LoaderTest");
    }
    void TearDown() override
    {
        resetLoggingForTest();
        if (hadProfile)
            setenv("USERPROFILE", previous.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        if (hadUser)
            setenv("USERNAME", previousUser.c_str(), 1);
        else
            unsetenv("USERNAME");
        system(("rm -rf " + home).c_str());
    }
    // Binary mode keeps the line ends as they are on disk, so the comparison is byte for byte. A
    // file that cannot be opened reads as an empty string.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string home;
    std::string previous;
    bool hadProfile = false;
    std::string previousUser;
    bool hadUser = false;
};

TEST_F(LoaderLog, StartLogsEqualTheGoldenFiles)
{
    struct Case {
        bool editor;
        int race;
        const char* golden;
    };
    for (const Case& c : {Case{false, 0, "loading_humans.txt"}, Case{false, 1, "loading_xor.txt"},
                          Case{true, 0, "loading_editor.txt"}}) {
        // The three starts share one log file. Without clearing it, the second comparison would
        // also see the lines of the first start.
        clearLogFile("log.txt");
        ModeGuard mode(c.editor);
        struct RaceApp : VardaneApp {
            explicit RaceApp(int race)
            {
                playerProfile = new PlayerProfile();
                playerProfile->race = race;
            }
        } app(c.race);
        struct RaceLoader : QuietLoader {
            explicit RaceLoader(VardaneApp* app) { application = app; }
        } loader(&app);
        loader.runToEnd();
        EXPECT_EQ(read(getLogFolder() + "log.txt"), read(std::string(VR_FIXTURES_DIR) + "/app/" + c.golden))
            << c.golden;
    }
}

// Each cache test runs in a fresh folder with a data/ subfolder, as the game's working folder.
class LoaderCaches : public ::testing::Test {
protected:
    // The cache paths are relative, so the working folder is changed, and the old one is stored
    // first for the way back. getcwd returns its buffer on success, hence the comparison with
    // previous. Dropping the registry makes each test start without models or hulls of an earlier
    // one.
    void SetUp() override
    {
        char pattern[] = "/tmp/vr_loader_XXXXXX";
        folder = mkdtemp(pattern);
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_EQ(system("mkdir -p data"), 0);
        ResourceMananger::destroySingleton();
    }
    // The categories are released while their registry still exists, and only then is it
    // destroyed. The working folder is left before it is deleted.
    void TearDown() override
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->releaseCategory("ShipModels", true);
        registry->releaseCategory("ShipHulls", true);
        ResourceMananger::destroySingleton();
        EXPECT_EQ(chdir(previous), 0);
        system(("rm -rf " + folder).c_str());
    }
    static std::string bytes(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void addModel(const std::string& name)
    {
        auto* model = new ShipModel();
        model->name = name;
        ResourceMananger::getSingleton()->addResource<ShipModelView>("ShipModels", name, model);
    }
    // A category without a table counts as zero, so the tests need not tell a missing table from
    // an empty one.
    static size_t modelCount()
    {
        ResourceTable<ShipModelView>* table = ResourceMananger::getSingleton()->getTable<ShipModelView>("ShipModels");
        return table ? table->size() : 0;
    }
    std::string folder;
    char previous[4096];
};

// With nothing registered, each file is just its 32-bit count, four zero bytes. Reading it
// succeeds: an empty cache is valid, unlike a missing or cut one.
TEST_F(LoaderCaches, ZeroRecordsGiveOnlyACountAndReadBackEmpty)
{
    ASSERT_TRUE(Loader::writeHullCache());
    ASSERT_TRUE(Loader::writeModelCache());
    EXPECT_EQ(bytes("data/SpaceshipHulls.bin"), std::string(4, '\0'));
    EXPECT_EQ(bytes("data/ShipModels.bin"), std::string(4, '\0'));
    EXPECT_TRUE(Loader::readHullCache());
    EXPECT_TRUE(Loader::readModelCache());
    EXPECT_EQ(modelCount(), 0u);
}

TEST_F(LoaderCaches, ModelCacheRoundTripsCountAndRecords)
{
    addModel("alpha");
    addModel("beta");
    ASSERT_TRUE(Loader::writeModelCache());
    const std::string written = bytes("data/ShipModels.bin");
    ASSERT_GE(written.size(), 4u);
    // The count is stored with its low byte first, so two models give 02 00 00 00. The explicit
    // length is needed because the literal contains zero bytes, at which the string would
    // otherwise end.
    EXPECT_EQ(written.substr(0, 4), std::string("\x02\x00\x00\x00", 4));
    // Empties the category, so the two models counted below can only come from the file.
    ResourceMananger::getSingleton()->releaseCategory("ShipModels", true);
    ASSERT_TRUE(Loader::readModelCache());
    EXPECT_EQ(modelCount(), 2u);
    EXPECT_NE(ResourceMananger::getSingleton()->getResource<ShipModelView>("ShipModels", "beta"), nullptr);
}

// A deleted, cut or over-counted cache is refused whole: nothing of it is registered.
TEST_F(LoaderCaches, BrokenModelCacheRegistersNothing)
{
    addModel("alpha");
    addModel("beta");
    ASSERT_TRUE(Loader::writeModelCache());
    const std::string good = bytes("data/ShipModels.bin");
    ResourceMananger::getSingleton()->releaseCategory("ShipModels", true);

    std::string overCounted = good;
    overCounted[0] = '\x03';
    std::string hugeCount = good;
    hugeCount.replace(0, 4, std::string("\xff\xff\xff\x7f", 4));
    // In turn: the last record short of three bytes, a count of 3 over two records, a count of
    // 0x7fffffff (2147483647) over the same two, and a file of two bytes, too short even for the
    // count.
    const std::string cases[] = {good.substr(0, good.size() - 3), overCounted, hugeCount, good.substr(0, 2)};
    for (const std::string& content : cases) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the cache is read.
        std::ofstream("data/ShipModels.bin", std::ios::binary) << content;
        EXPECT_FALSE(Loader::readModelCache());
        // In the first three cases at least one record is still whole, so a reader that registered
        // records as it went would leave a model behind here.
        EXPECT_EQ(modelCount(), 0u);
    }
    std::remove("data/ShipModels.bin");
    EXPECT_FALSE(Loader::readModelCache());
    EXPECT_EQ(modelCount(), 0u);
}

// The loader's own choice between each cache and the XML files, with the real model, hull and technology
// steps (the data folder holds no XML: what comes from XML is empty, what comes from a cache is not).
class LoaderCacheChoices : public LoaderCaches {
protected:
    // Only the three steps that choose between a cache and the XML run as in the game.
    class CacheLoader : public QuietLoader {
    protected:
        void runGameDataAction(int32_t action) override
        {
            // The qualified call goes past the empty override in QuietLoader to the real step. If
            // the loader's action numbers change, these three must change with them.
            if (action == 2 || action == 8 || action == 11)
                Loader::runGameDataAction(action);
        }
    };
    struct Options {
        bool writebinary;
        bool stale;
    };
    void SetUp() override
    {
        // The base comes first because it enters the temporary folder; the files written below use
        // relative paths.
        LoaderCaches::SetUp();
        ASSERT_EQ(system("mkdir -p techxml"), 0);
        addModel("cached");
        ASSERT_TRUE(Loader::writeModelCache());
        ResourceMananger::getSingleton()->releaseCategory("ShipModels", true);
        ASSERT_TRUE(writeTechnologyCache());
        // The count says 5 hulls, but only two bytes follow, so this cache exists and cannot be
        // read.
        std::ofstream("data/SpaceshipHulls.bin", std::ios::binary) << std::string("\x05\x00\x00\x00zz", 6);
        // Comes last, so that log lines from preparing the caches are not taken for lines of the
        // run.
        clearLogFiles();
    }
    void TearDown() override
    {
        StartupOptions* options = StartupOptions::getSingleton();
        options->writebinary = false;
        options->hullCacheStale = options->modelCacheStale = options->techCacheStale = true;
        LoaderCaches::TearDown();
    }
    // Runs one complete start with the given flags. The guard writes the hull flag as well, so it
    // must get the same stale value; its default would mark the hulls stale again. On return it
    // sets only the editor and hull flags back, and TearDown handles the rest.
    void run(Options o)
    {
        StartupOptions* options = StartupOptions::getSingleton();
        options->writebinary = o.writebinary;
        options->hullCacheStale = options->modelCacheStale = options->techCacheStale = o.stale;
        ModeGuard mode(false, o.stale);
        CacheLoader loader;
        loader.runToEnd();
    }
    static bool logged(const std::string& file, const std::string& text)
    {
        for (const std::string& line : TempProfile::logLines(file))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    TempProfile profile{true};
};

TEST_F(LoaderCacheChoices, FreshCachesAreReadAndAnUnreadableOneFallsBackToTheXml)
{
    run({false, false});
    // The one model is "cached" from SetUp; there is no model XML it could have come from.
    EXPECT_EQ(modelCount(), 1u) << "the model cache was read";
    EXPECT_TRUE(logged("logTechnology.txt", "Loading 'Techs.bin'..."));
    EXPECT_FALSE(logged("logTechnology.txt", "Writing 'Techs.bin'..."));
    // The hull cache is cut short: the hulls come from the XML files and the cache is written anew.
    EXPECT_TRUE(logged("log.txt", "Loader: cache data\\SpaceshipHulls.bin unreadable, rebuilding"));
    // No hull XML exists, so the rebuilt cache holds a count of zero, and the six bytes from SetUp
    // have become four.
    EXPECT_EQ(bytes("data/SpaceshipHulls.bin"), std::string(4, '\0'));
    for (const std::string& line : TempProfile::logLines("logResources.txt"))
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

// Here the caches are not stale, yet writebinary alone makes the hull and model steps go to the
// XML. The technology step ignores it and still loads its own cache.
TEST_F(LoaderCacheChoices, WriteBinaryRebuildsTheHullAndModelCachesButNotTheTechnologies)
{
    run({true, false});
    EXPECT_EQ(modelCount(), 0u) << "the models came from the XML, not from the cache";
    EXPECT_EQ(bytes("data/ShipModels.bin"), std::string(4, '\0'));
    EXPECT_EQ(bytes("data/SpaceshipHulls.bin"), std::string(4, '\0'));
    EXPECT_FALSE(logged("log.txt", "unreadable")) << "a forced rebuild does not read the cache first";
    EXPECT_TRUE(logged("logTechnology.txt", "Loading 'Techs.bin'..."));
    EXPECT_FALSE(logged("logTechnology.txt", "Writing 'Techs.bin'..."));
}

// The models of the XML reach the cache, and a later start reads them from it as the hulls look them up.
TEST_F(LoaderCacheChoices, TheModelsOfTheXmlAreCachedAndFoundAfterARestart)
{
    std::ofstream("data/ShipModels.xml")
        << "<shipModels><model><id>hull_model</id><scaling>2</scaling></model></shipModels>\n";
    run({false, true});
    EXPECT_EQ(modelCount(), 1u);
    EXPECT_EQ(bytes("data/ShipModels.bin").substr(0, 4), std::string("\x01\x00\x00\x00", 4));
    ResourceMananger::getSingleton()->releaseCategory("ShipModels", true);
    // With the registry emptied and the XML gone, the second start can find the model only in the
    // cache.
    std::remove("data/ShipModels.xml");
    run({false, false});
    const ShipModelView* found =
        ResourceMananger::getSingleton()->getResource<ShipModelView>("ShipModels", "hull_model");
    ASSERT_NE(found, nullptr) << "read from the cache";
    EXPECT_EQ(found->getScaling(), 2.0f);
}

TEST_F(LoaderCacheChoices, StaleCachesAreNotReadAndAreWrittenAgain)
{
    run({false, true});
    // The cache on disk holds one model, so zero shows that it was passed over. The rewritten file
    // then has a count of zero, as no XML supplies models.
    EXPECT_EQ(modelCount(), 0u);
    EXPECT_EQ(bytes("data/ShipModels.bin"), std::string(4, '\0'));
    EXPECT_EQ(bytes("data/SpaceshipHulls.bin"), std::string(4, '\0'));
    EXPECT_FALSE(logged("logTechnology.txt", "Loading 'Techs.bin'..."));
    EXPECT_TRUE(logged("logTechnology.txt", "Writing 'Techs.bin'..."));
}

} // namespace
