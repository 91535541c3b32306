// Declaring the GUI texture banks into their engine resource groups, on the in-memory engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeResourceGroups.h"
#include "GuiTestSupport.h"
#include "core/ResourceMananger.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ResourceGroupLoader.h"
#include "gui/TextureBank.h"

namespace {

const char* const kHumans = "TEXTURES_GUI_HUMANS";
const char* const kXor = "TEXTURES_GUI_XOR";
const char* const kGeneral = "TEXTURES_GUI_GENERAL";

// Gives each test a fake engine, a log sandbox and a helper that fills the bank registry. The
// banks go into the process-wide ResourceMananger, so they have to be taken out again after each
// test.
class TextureBankDeclarationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs before the members are destroyed, so the records that the banks point to are still
        // alive while the banks are released.
        ResourceMananger::getSingleton()->releaseCategory("Gui/TextureBank", true);
        ResourceGroupLoader::destroyInstance();
    }

    // A bank in the registry with one texture record per (id, image).
    void bank(const std::string& id, const std::vector<std::pair<std::string, std::string>>& images)
    {
        auto* made = new TextureBank(id);
        // A failed ASSERT leaves only this helper, not the test that called it. The registry is
        // given the bank first and the textures are filled in afterwards through the same pointer.
        ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<TextureBank>("Gui/TextureBank", id, made));
        const int border[4] = {0, 0, 0, 0};
        for (const auto& image : images) {
            records.push_back(
                std::make_unique<GuiTextureInfo>(image.first, image.second, 8, 8, 0, 0, 0, 0, border));
            // Record and bank point at each other with raw pointers. The record itself belongs to
            // the vector, and growing the vector moves only the unique_ptrs, so the addresses in
            // the banks stay valid.
            records.back()->bank = made;
            made->textures[image.first] = records.back().get();
        }
    }

    std::vector<std::string> lines() const { return logs.lines("logGui.txt"); }
    // Counts whole lines that match exactly, so the spacing within the expected log texts matters.
    size_t count(const std::string& line) const
    {
        const std::vector<std::string> all = lines();
        return static_cast<size_t>(std::count(all.begin(), all.end(), line));
    }

    GuiLogSandbox logs;
    FakeResourceGroups engine;
    std::vector<std::unique_ptr<GuiTextureInfo>> records;
};

// Only the part of the id before the first "/" is compared, whole and in exact case. A match picks
// the race's group, the Shared prefix leads to the TEXTURES_SHARED groups, and what matches
// nothing goes to the general group. "/Humans" has nothing before its slash and so ends there too.
TEST(TextureBankGroupTest, FirstSegmentOfTheBankIdPicksTheGroup)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SharedXor/Icons/Small", "TEXTURES_SHARED_XOR"},
        {"HumansX", kGeneral},  // a longer first segment is no race
        {"Humans", kHumans},    // an id without "/" is its own first segment
        {"Humans/Panels", kHumans},
        {"humans/Panels", kGeneral},  // exact case
        {"SharedHumans/A", "TEXTURES_SHARED_HUMANS"},
        {"Xor/A", kXor},
        {"Arthrox/A", "TEXTURES_GUI_ARTHROX"},
        {"SharedArthrox", "TEXTURES_SHARED_ARTHROX"},
        {"General/Controls", kGeneral},
        {"/Humans", kGeneral},
        {"", kGeneral},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guiTextureGroupOf(c.first), c.second) << c.first;
}

TEST_F(TextureBankDeclarationTest, DeclaresIntoTheBanksGroupWithTheLogLine)
{
    // The group has to exist in the engine and hold the image, otherwise the bank or the image
    // would be refused.
    engine.add("TEXTURES_SHARED_XOR", {"icon.png"});
    engine.add(kGeneral, {"humansx.png"});
    bank("SharedXor/Icons", {{"SharedXor/Icon", "icon.png"}});
    bank("HumansX", {{"HumansX/Panel", "humansx.png"}});

    declareGuiTextureBank();

    EXPECT_EQ(engine.groups["TEXTURES_SHARED_XOR"].declarations, std::set<std::string>{"icon.png"});
    EXPECT_EQ(engine.groups[kGeneral].declarations, std::set<std::string>{"humansx.png"});
    EXPECT_EQ(count("declared (TEXTURES_SHARED_XOR): icon.png    id: SharedXor/Icon"), 1u);
    EXPECT_EQ(count("declared (TEXTURES_GUI_GENERAL): humansx.png    id: HumansX/Panel"), 1u);
    // One line per image and no more, so nothing was skipped or refused.
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(TextureBankDeclarationTest, InitialisedGroupGetsTheTextureCreatedOtherwiseDeclared)
{
    // Groups initialised before the declaration (a race change of the GUI) never turn declarations into
    // resources; only a created texture is there to load.
    engine.add(kHumans, {"h.png"}, true);
    // This group is not initialised yet, so a declaration is enough: initialising it later makes
    // the resource.
    engine.add(kXor, {"x.png"}, false);
    bank("Humans/A", {{"H", "h.png"}});
    bank("Xor/A", {{"X", "x.png"}});

    declareGuiTextureBank();

    // The order of the banks follows the registry, so the calls are sorted before they are
    // compared.
    std::vector<std::string> calls = engine.calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"create TEXTURES_GUI_HUMANS h.png", "declare TEXTURES_GUI_XOR x.png"}));
}

TEST_F(TextureBankDeclarationTest, OneImageTwiceInAGroupIsDeclaredOnce)
{
    engine.add(kHumans, {"p.png"});
    bank("Humans/A", {{"First", "p.png"}});
    bank("Humans/B", {{"Second", "p.png"}});

    declareGuiTextureBank();

    // The engine is called once although two records name the image: the second finds the
    // declaration the first one made.
    EXPECT_EQ(engine.calls, std::vector<std::string>{"declare TEXTURES_GUI_HUMANS p.png"});
    // Which id comes first follows the registry's order; one is declared, the other skipped.
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 2u);
    const std::string declaredFirst = "declared (TEXTURES_GUI_HUMANS): p.png    id: First";
    const std::string declaredSecond = "declared (TEXTURES_GUI_HUMANS): p.png    id: Second";
    const std::string skippedFirst =
        "___skipped declaration (TEXTURES_GUI_HUMANS) found in (TEXTURES_GUI_HUMANS): p.png   id: First";
    const std::string skippedSecond =
        "___skipped declaration (TEXTURES_GUI_HUMANS) found in (TEXTURES_GUI_HUMANS): p.png   id: Second";
    // The two lines have to belong together: the id that was not declared is the one reported as
    // skipped.
    EXPECT_TRUE((count(declaredFirst) == 1 && count(skippedSecond) == 1) ||
                (count(declaredSecond) == 1 && count(skippedFirst) == 1))
        << all[0] << "\n" << all[1];
}

TEST_F(TextureBankDeclarationTest, OneImageInTwoGroupsIsDeclaredInBoth)
{
    engine.add(kXor, {"p.png"});
    engine.add(kHumans, {"p.png"});
    bank("Xor/A", {{"X", "p.png"}});
    bank("Humans/A", {{"H", "p.png"}});

    declareGuiTextureBank();

    EXPECT_EQ(engine.groups[kXor].declarations.count("p.png"), 1u);
    EXPECT_EQ(engine.groups[kHumans].declarations.count("p.png"), 1u);
    EXPECT_EQ(count("declared (TEXTURES_GUI_HUMANS): p.png    id: H"), 1u);
}

TEST_F(TextureBankDeclarationTest, TextureTheGroupAlreadyHoldsIsSkipped)
{
    // Here the image exists as a finished texture, not as a declaration. That also counts as
    // found, so neither create nor declare is called.
    engine.add(kGeneral, {"w.png"}, true).textures.insert("w.png");
    bank("General/A", {{"W", "w.png"}});

    declareGuiTextureBank();

    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "___skipped declaration (TEXTURES_GUI_GENERAL) found in (TEXTURES_GUI_GENERAL): w.png   id: W"});
}

TEST_F(TextureBankDeclarationTest, ASecondRunDeclaresOnlyTheNewImages)
{
    engine.add(kHumans, {"a.png", "b.png"});
    bank("Humans/A", {{"A", "a.png"}});
    declareGuiTextureBank();
    // After this a new image can only come in as a created texture. a.png is still found through
    // its declaration from the first run and must not be made a second time.
    engine.groups[kHumans].initialised = true;  // the groups are initialised between the runs
    bank("Humans/B", {{"B", "b.png"}});

    declareGuiTextureBank();

    // The call list is not cleared between the runs, so it shows both: the declaration from the
    // first and the creation from the second.
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"declare TEXTURES_GUI_HUMANS a.png", "create TEXTURES_GUI_HUMANS b.png"}));
    EXPECT_EQ(count("___skipped declaration (TEXTURES_GUI_HUMANS) found in (TEXTURES_GUI_HUMANS): a.png   id: A"), 1u);
}

// No bank was registered, so there is no category to go through. That is an ordinary case and not
// worth a log line.
TEST_F(TextureBankDeclarationTest, WithoutABankTableNothingHappens)
{
    engine.add(kGeneral, {"w.png"});
    declareGuiTextureBank();
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(lines().empty());
}

TEST_F(TextureBankDeclarationTest, ImagesOutsideTheGroupsLocationsAreRefusedWithALine)
{
    const char* const images[] = {"/etc/passwd", "\\abs.png", "C:\\x.png", "../x.png", "a/../b.png",
                                  "sub\\..\\x.png", "..", "missing.png", ""};
    // The fake group is told that it holds every one of these names except missing.png. The others
    // are thus refused for the form of their path, not because the file cannot be found.
    std::set<std::string> everything(std::begin(images), std::end(images));
    everything.erase("missing.png");
    // A name that merely begins with two dots has no ".." segment and has to pass.
    everything.insert("..fine.png");
    engine.add(kGeneral, everything);
    std::vector<std::pair<std::string, std::string>> textures;
    // The size is read before the new entry is added, so the ids run from T0 and match the index
    // used in the loop over the log below.
    for (const char* image : images)
        textures.emplace_back(std::string("T") + std::to_string(textures.size()), image);
    textures.emplace_back("Fine", "..fine.png");
    bank("General/Bad", textures);

    declareGuiTextureBank();

    EXPECT_EQ(engine.calls, std::vector<std::string>{"declare TEXTURES_GUI_GENERAL ..fine.png"});
    const std::vector<std::string> all = lines();
    // Nine refused images and the declared one give ten lines.
    ASSERT_EQ(all.size(), std::size(images) + 1);
    for (size_t i = 0; i < std::size(images); ++i) {
        const std::string id = "'T" + std::to_string(i) + "'";
        // Each refused image has exactly one line that names its id; the rest of the wording is
        // left open.
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [&](const std::string& line) {
                                    return line.rfind("declareGuiTextureBank - ", 0) == 0 &&
                                           line.find(id) != std::string::npos;
                                }),
                  1)
            << images[i];
    }
}

// The engine's error over the missing group ends the work on that bank only. Its message goes into
// the log line, and the Humans bank is declared whichever of the two comes first.
TEST_F(TextureBankDeclarationTest, AGroupTheEngineLacksSkipsItsBankOnly)
{
    engine.add(kHumans, {"h.png"});
    bank("SharedXor/Icons", {{"S", "s.png"}});
    bank("Humans/A", {{"H", "h.png"}});

    declareGuiTextureBank();

    EXPECT_EQ(engine.calls, std::vector<std::string>{"declare TEXTURES_GUI_HUMANS h.png"});
    EXPECT_EQ(count("declareGuiTextureBank - bank 'SharedXor/Icons' skipped, resource group TEXTURES_SHARED_XOR: "
                    "Cannot locate a resource group called 'TEXTURES_SHARED_XOR'"),
              1u);
}

TEST_F(TextureBankDeclarationTest, NamedLoadsAndUnloadsReachTheirGroupsAndUnknownOnesAreLogged)
{
    // Each named function takes no arguments and stands for one call on one fixed group, so a
    // table of function pointers covers them all.
    const std::pair<void (*)(), const char*> cases[] = {
        {loadSharedTexturesHumans, "load TEXTURES_SHARED_HUMANS"},
        {loadSharedTexturesXor, "load TEXTURES_SHARED_XOR"},
        {loadSharedTexturesArthrox, "load TEXTURES_SHARED_ARTHROX"},
        {unloadSharedTexturesHumans, "unload TEXTURES_SHARED_HUMANS"},
        {unloadSharedTexturesXor, "unload TEXTURES_SHARED_XOR"},
        {unloadSharedTexturesArthrox, "unload TEXTURES_SHARED_ARTHROX"},
        {unloadMainMenuTextures, "unload TEXTURES_GUI_MAINMENU"},
    };
    for (const char* group : {"TEXTURES_SHARED_HUMANS", "TEXTURES_SHARED_XOR", "TEXTURES_SHARED_ARTHROX",
                              "TEXTURES_GUI_MAINMENU"})
        engine.add(group, {});
    for (const auto& c : cases) {
        // Cleared for each case, so a function that reached a second group or called twice would
        // be noticed.
        engine.calls.clear();
        c.first();
        EXPECT_EQ(engine.calls, std::vector<std::string>{c.second});
    }
    EXPECT_TRUE(lines().empty());

    // For a group the engine does not know, both functions have to return normally and leave the
    // engine's message in the log, one line per call and in the order of the calls.
    loadResourceGroup("NO_SUCH_GROUP");
    unloadResourceGroup("NO_SUCH_GROUP");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "ResourceGroupLoader - could not load resource group NO_SUCH_GROUP: Cannot locate a "
                           "resource group called 'NO_SUCH_GROUP'",
                           "ResourceGroupLoader - could not unload resource group NO_SUCH_GROUP: Cannot locate a "
                           "resource group called 'NO_SUCH_GROUP'"}));
}

} // namespace
