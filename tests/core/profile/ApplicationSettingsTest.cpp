/*
 * Exercises reading and writing of the application settings XML, and the step that turns a user
 * name into a profile folder name. The fixture wraps an XML fragment in the root element, writes
 * it below the sandbox root and reads it into fresh settings, so absent elements show their
 * defaults. The save test goes the other way, through the profile folder, and compares both the
 * parsed values and the bytes. The folder name tests without the fixture either need no sandbox or
 * build their own, since the user name has to be in the environment before a profile path is made.
 */
#include <gtest/gtest.h>

#include "ProfileSandbox.h"
#include "core/ApplicationSettings.h"

namespace {

class Settings : public testing::Test {
protected:
    ApplicationSettings read(const std::string& body)
    {
        const std::string file = sandbox.path() + "/settings.xml";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the read below opens it.
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<application>" << body << "</application>";
        ApplicationSettings settings;
        readApplicationSettings(file, settings);
        return settings;
    }
    ProfileSandbox sandbox;
};

TEST_F(Settings, ResolutionAttributes)
{
    // An absent, non-numeric, negative or too large number reads as 0 and does not spoil its
    // neighbour: 99999999999 does not fit an int, so the width is 0 while the height stays 800.
    struct Case {
        const char* element;
        int width, height;
    } cases[] = {
        {"<resolution width=\"1280\" height=\"720\"/>", 1280, 720},
        {"<resolution width=\"1280\"/>", 1280, 0},
        {"<resolution width=\"wide\" height=\"-5\"/>", 0, 0},
        {"<resolution width=\"99999999999\" height=\"800\"/>", 0, 800},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const ApplicationSettings s = read(c.element);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
    }
}

TEST_F(Settings, TextFieldsAndLists)
{
    // The child named "other" still adds de_DE, so entries are taken by their lang attribute
    // whatever the element is called.
    const ApplicationSettings s = read("<usingOgreCfg>No</usingOgreCfg><language>de_DE</language>"
                                       "<renderSystem>GL</renderSystem><fsaa>4</fsaa><profile/>"
                                       "<languageFiles><file lang=\"en_US\"/><other lang=\"de_DE\"/>"
                                       "<file lang=\"en_US\"/></languageFiles>"
                                       "<keymapFiles><file lang=\"en_US\">data\\en.xml</file><file lang=\"de_DE\"/>"
                                       "</keymapFiles>");
    EXPECT_EQ(s.usingOgreCfg, "No");
    EXPECT_EQ(s.language, "de_DE");
    EXPECT_EQ(s.renderSystem, "GL");
    EXPECT_EQ(s.fsaa, "4");
    EXPECT_EQ(s.fullScreen, "");
    EXPECT_EQ(s.profile, "");
    EXPECT_EQ(s.languageFiles, (std::set<std::string>{"de_DE", "en_US"}));
    // A keymap entry without text is kept with an empty path.
    EXPECT_EQ(s.keymapFiles, (std::map<std::string, std::string>{{"de_DE", ""}, {"en_US", "data\\en.xml"}}));
}

TEST_F(Settings, UnreadableFilePrintsTheLoaderLineAndChangesNothing)
{
    // Preset values show that a failed read leaves the settings alone and does not reset them.
    ApplicationSettings s;
    s.language = "en_US";
    s.width = 640;
    // The empty string stands for a file that does not exist, the second for XML whose tags are
    // never closed.
    for (const std::string& content : {std::string(), std::string("<application><language>")}) {
        const std::string file = sandbox.path() + "/broken.xml";
        if (content.empty())
            std::filesystem::remove(file);
        else
            std::ofstream(file) << content;
        testing::internal::CaptureStdout();
        readApplicationSettings(file, s);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ApplicationLoader : + + + Fehler beim Laden der XML-File <" + file + ">\n");
        EXPECT_EQ(s.language, "en_US");
        EXPECT_EQ(s.width, 640);
    }
}

TEST_F(Settings, SaveWritesSortedListsAndTheUserNameAsProfile)
{
    ApplicationSettings s;
    s.usingOgreCfg = "No";
    s.language = "en_US";
    s.width = 1024;
    s.height = 768;
    // The field is left empty on purpose: the saved profile comes from the user name, "tester" in
    // this sandbox.
    s.profile = "";
    s.languageFiles = {"en_US", "de_DE"};
    s.keymapFiles = {{"en_US", "data\\default\\Keymap_en_US.xml"}, {"de_DE", ""}};
    saveApplicationSettings(s);

    const std::string written = ProfileSandbox::readFile(sandbox.profileFile("Application.xml"));
    EXPECT_NE(written.find("<profile>tester</profile>"), std::string::npos) << written;
    // The lists were filled with en_US first, so this order comes from the sorted containers. A
    // missing de_DE would give npos, the largest value, and fail as well.
    EXPECT_LT(written.find("lang=\"de_DE\""), written.find("lang=\"en_US\""));

    ApplicationSettings back;
    readApplicationSettings(profileFilePath("Application.xml"), back);
    EXPECT_EQ(back.profile, "tester");
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 768);
    EXPECT_EQ(back.languageFiles, s.languageFiles);
    EXPECT_EQ(back.keymapFiles, s.keymapFiles);

    // Writing what was read gives the same bytes: a second start leaves the file as it is.
    saveApplicationSettings(back);
    EXPECT_EQ(ProfileSandbox::readFile(sandbox.profileFile("Application.xml")), written);
}

TEST(UserFolderName, UnsafeUserNamesBecomeOneSafeFolder)
{
    // Separators and the NUL byte become underscores, so "../x" turns into ".._x", while names
    // that are empty or just dots fall back to "Player". The NUL case passes its length of 3, as
    // the literal would otherwise end after "a".
    struct Case {
        std::string raw, safe;
    } cases[] = {
        {"ilsa", "ilsa"}, {"", "Player"},        {".", "Player"},         {"..", "Player"},
        {"../x", ".._x"}, {"a\\b", "a_b"},       {std::string("a\0b", 3), "a_b"}, {"J\xc3\xbcrgen", "J\xc3\xbcrgen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeFolderName(c.raw), c.safe) << c.raw;
}

TEST(UserFolderName, UnsafeUserNameStaysInsideTheProfilesFolderAndIsLoggedOnce)
{
    ProfileSandbox sandbox("../../evil");
    const std::string path = profileFilePath("User.xml");
    EXPECT_EQ(path, sandbox.path() + "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\profiles\\.._.._evil\\User.xml");
    // A second path is built so that the log check below can tell one warning per run from one per
    // call.
    profileFilePath("KeyConfig.xml");

    ApplicationSettings s;
    saveApplicationSettings(s);
    ApplicationSettings back;
    // "User.xml" has 8 characters; cutting them off leaves the folder with its trailing separator.
    readApplicationSettings(path.substr(0, path.size() - 8) + "Application.xml", back);
    EXPECT_EQ(back.profile, ".._.._evil");
    EXPECT_EQ(ProfileSandbox::logLines("log.txt"),
              std::vector<std::string>{
                  "USERNAME is not usable as a folder name, the profile folder is \".._.._evil\""});
}

} // namespace
