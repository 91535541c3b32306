// Starts the game as a player would, from content/ with a fresh per-user folder, and watches its window:
// it must appear with the right title, render something that is not a blank colour, and close cleanly.
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Depth-first search that tests the window itself before its children, so from the root it also
// reaches a game window that a window manager has put inside a frame of its own. The title must
// match whole: "VaR" alone would not find "VaR Editor". 0, which is no valid window id, means not
// found.
Window findWindowByTitle(Display* display, Window start, const std::string& title)
{
    char* name = nullptr;
    // XFetchName allocates the name, so it is freed before the match is acted on, whichever way
    // the comparison went.
    if (XFetchName(display, start, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return start;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window may vanish between being listed by its parent and being queried here; the failed
    // query then counts as no match in this branch.
    if (!XQueryTree(display, start, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindowByTitle(display, children[i], title);
    // Xlib allocates the child list and leaves the pointer null when there are no children.
    if (children)
        XFree(children);
    return found;
}

// Number of distinct colours in a sparse sample of the window's pixels.
size_t distinctColours(Display* display, Window window)
{
    XWindowAttributes attributes;
    // A window that is gone or still tiny yields 0, which polling callers read as "not drawn yet"
    // and try again.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 16 || attributes.height < 16)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    // One pixel in 49 is enough to tell a picture from a blank: at 1280 x 720 that is 183 x 103 =
    // 18849 samples.
    for (int y = 0; y < attributes.height; y += 7)
        for (int x = 0; x < attributes.width; x += 7)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size();
}

// Pixels of the band across the window's middle (the loading text's row) brighter than the loading
// screen's dark panel; the band is written to the file (binary PPM) when one is given.
size_t brightInMiddleBand(Display* display, Window window, const std::string& savedAs = "")
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 16 || attributes.height < 16)
        return 0;
    // The band runs from 45% to 55% of the height: at 720 rows it starts at 324 and is 72 high.
    // The minimum height of 16 checked above still gives one row, so XGetImage is never asked for
    // an empty area.
    const int top = attributes.height * 45 / 100;
    const int rows = attributes.height / 10;
    XImage* image = XGetImage(display, window, 0, top, attributes.width, rows, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::ofstream picture;
    if (!savedAs.empty()) {
        // Opening truncates the file, so when a caller polls with the same name the band of the
        // last successful capture is the one that stays on disk.
        picture.open(savedAs, std::ios::binary);
        picture << "P6\n" << attributes.width << " " << rows << "\n255\n";
    }
    size_t bright = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            // The shifts take a packed pixel with 8 bits per channel and red on top, as a 24-bit
            // TrueColor visual delivers it.
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = static_cast<int>((pixel >> 16) & 0xff), g = static_cast<int>((pixel >> 8) & 0xff),
                      b = static_cast<int>(pixel & 0xff);
            // All three channels must pass, so pale text counts and a strong single hue does not:
            // 200, 200, 200 is bright, 40, 80, 255 is not.
            if (r > 150 && g > 150 && b > 150)
                ++bright;
            // The cast to char writes one raw byte per channel; streaming the int would write
            // decimal digits and break the P6 layout. The loops run row by row from the top, which
            // is the order the format wants.
            if (picture.is_open())
                picture << static_cast<char>(r) << static_cast<char>(g) << static_cast<char>(b);
        }
    }
    XDestroyImage(image);
    return bright;
}

// Sends the message a window manager sends for the close button, so the game goes through its own
// shutdown and its exit code and the files it writes on the way out can be checked.
void askToClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the game.
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request. The wait that follows makes no X calls, so without the
    // flush the message could sit in the buffer until the time runs out.
    XFlush(display);
}

// Runs at most one game process at a time, held in child, against a temporary per-user folder that
// lasts for one test. A test calls start, then waitForWindow, then closeAndWait, and may repeat
// this in the same folder to see what a second start finds.
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs, with display still
        // null.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // Xlib's default handler ends the whole process on a protocol error, and the windows
        // looked at here can disappear between two requests.
        vrwindowtest::carryOnAfterXErrors();
        // The process id and the test's name keep runs that go on at the same time out of each
        // other's folders.
        home = std::filesystem::temp_directory_path() /
               ("vr-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(home);
    }
    void TearDown() override
    {
        // The check matters: kill with -1 would signal every process the user may signal. Waiting
        // after the kill makes sure the game is gone before its folder is removed below.
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (display)
            XCloseDisplay(display);
        std::filesystem::remove_all(home);
    }

    // Returns right after the fork, so a failed launch shows up later as an exit code: 90 for the
    // working folder, 92 for the error file, 91 for the executable.
    void start(const std::vector<std::string>& switches, const std::string& stderrFile = "")
    {
        // Taken before the fork, because getpid in the child would give the child's own id.
        const pid_t test = getpid();
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            vrwindowtest::endWithTheTest(test);
            // Paths used after this are resolved from the content folder, so stderrFile should be
            // absolute. Failures leave through _exit, which skips the exit handlers and buffered
            // output the child copied from the test process.
            if (chdir(VR_CONTENT_DIR) != 0)
                _exit(90);
            // Set in the child alone, so the test's own environment stays as it was. The two
            // values decide where the tests look for files: under home, in profiles/windowtest.
            setenv("USERPROFILE", home.c_str(), 1);
            setenv("USERNAME", "windowtest", 1);
            if (!stderrFile.empty() && !std::freopen(stderrFile.c_str(), "w", stderr))
                _exit(92);
            // execv wants the program name first and a null pointer last. The pointers refer to
            // the child's copy of the strings, which lives until the program is replaced.
            std::vector<char*> argv{const_cast<char*>(VR_GAME_EXECUTABLE)};
            for (const std::string& s : switches)
                argv.push_back(const_cast<char*>(s.c_str()));
            argv.push_back(nullptr);
            execv(VR_GAME_EXECUTABLE, argv.data());
            // Reached only when execv failed, since on success it does not return.
            _exit(91);
        }
    }

    // Returns 0 after a minute without a match, or at once when the game ends first, so callers
    // must check the result before using the window.
    Window waitForWindow(const std::string& title)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            if (Window w = findWindowByTitle(display, DefaultRootWindow(display), title))
                return w;
            if (waitpid(child, &status, WNOHANG) == child) {
                // The process has been reaped and its id may be reused, so it is forgotten here to
                // keep TearDown from killing a stranger.
                child = -1;
                // This is the raw wait status, not the exit code: an exit with 91 prints as 91 *
                // 256 = 23296.
                ADD_FAILURE() << "the game ended before its window appeared, status " << status;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    // Waits for the process to end by itself; its exit code, or -1 when it still runs.
    int waitForExit()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) {
                child = -1;
                // Exit codes lie between 0 and 255, so -2 for an end by a signal and -1 for a
                // timeout cannot be mistaken for one. After a timeout child stays set and TearDown
                // kills the process.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    // Asks the window to close and waits for the process; its exit code, -1 when it did not end.
    int closeAndWait(Window window)
    {
        askToClose(display, window);
        return waitForExit();
    }

    Display* display = nullptr;
    std::filesystem::path home;
    pid_t child = -1;
    int status = 0;
};

// The files below the folder, links included, by their paths relative to it; the binary caches the loading
// steps write into the install root left out.
std::set<std::string> installRootFiles(const std::filesystem::path& folder)
{
    const std::set<std::string> caches = {"data/SpaceshipHulls.bin", "data/ShipModels.bin", "techxml/Techs.bin"};
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).generic_string();
        if (!entry.is_directory() && !caches.count(name))
            files.insert(name);
    }
    return files;
}

TEST_F(GameWindow, RendersFramesUntilClosed)
{
    // Listed before the start, so that whatever is found on top of it afterwards was added during
    // the run. Names alone are compared: a file rewritten in place goes unnoticed.
    const std::set<std::string> before = installRootFiles(VR_CONTENT_DIR);
    start({"-log"});
    const Window window = waitForWindow("VaR 1.0.0.3960 2012/08/10 19:09:10");
    ASSERT_NE(window, 0u);

    size_t colours = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // A window can be mapped well before its first frame is drawn, so the picture is sampled until
    // it has 16 colours or a minute has passed.
    while (Clock::now() < deadline && colours < 16) {
        colours = distinctColours(display, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_GE(colours, 16u) << "the window shows a blank picture";

    // The log and the profile are read after the process has ended, when nothing more is being
    // written to them.
    EXPECT_EQ(closeAndWait(window), 0);
    std::ifstream log(home / "Documents/My Games/Halcyrex Studios/Vardane Reach/logs/log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("startRenderLoop()"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(home / "Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/windowtest/Application.xml"))
        << "the renderer settings are written back to the profile";

    // A run leaves the install root as it was: the engine's log is beside the game's logs.
    EXPECT_TRUE(std::filesystem::exists(home / "Documents/My Games/Halcyrex Studios/Vardane Reach/logs/Ogre.log"));
    std::string added;
    for (const std::string& file : installRootFiles(VR_CONTENT_DIR)) {
        if (!before.count(file))
            added += " " + file;
    }
    EXPECT_EQ(added, "") << "the game wrote into its install root";
}

// A missing file reads as an empty string, which lets the loading test poll the log before the
// game has created it.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The texts of the loading steps as the log holds them, in order.
std::vector<std::string> loadingLabels(const std::string& log)
{
    const std::string prefix = "InitThread - - - ";
    const std::string suffix = " - - -";
    std::vector<std::string> labels;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The prefix may stand anywhere in the line, so whatever the log puts before it is
        // dropped. "InitThread - - - [loading] ... GUI Human - - -" becomes "[loading] ... GUI
        // Human".
        const size_t at = line.find(prefix);
        if (at == std::string::npos)
            continue;
        std::string label = line.substr(at + prefix.size());
        // The length is checked first because the subtraction is unsigned and would wrap for a
        // label shorter than the suffix. A label without the suffix is kept whole.
        if (label.size() >= suffix.size() && label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0)
            label.resize(label.size() - suffix.size());
        labels.push_back(label);
    }
    return labels;
}

// A full start with the real resource configuration: every loading label in order, the last resource
// group loaded, the caches written, and a main-menu picture once the loading overlay has gone.
TEST_F(GameWindow, LoadingShowsEveryStepThenTheMainMenu)
{
    start({"-log"});
    const Window window = waitForWindow("VaR 1.0.0.3960 2012/08/10 19:09:10");
    ASSERT_NE(window, 0u);
    const std::filesystem::path logFile = home / "Documents/My Games/Halcyrex Studios/Vardane Reach/logs/log.txt";
    const std::string finished = "Finished loading Resource Group TEXTURES_GUI_GENERAL.";
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    // While it loads, the loading overlay's text area shows the step in the game's font.
    size_t loadingInk = 0;
    while (Clock::now() < deadline && readFile(logFile).find(finished) == std::string::npos) {
        // Sampling waits for the first InitThread line, so earlier pictures do not count, and
        // stops once 50 bright pixels are seen, which leaves that picture in the build folder.
        if (loadingInk < 50 && readFile(logFile).find("InitThread") != std::string::npos)
            loadingInk = brightInMiddleBand(display, window, std::string(VR_BINARY_DIR) + "/game-window-test-loading.ppm");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(loadingInk, 50u) << "no loading text in the middle of the window";
    size_t colours = 0;
    // The log line can come before the menu is drawn, so the picture gets up to 50 * 200 ms = 10 s
    // to appear.
    for (int tries = 0; tries < 50 && colours < 16; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        colours = distinctColours(display, window);
    }
    EXPECT_GE(colours, 16u) << "the main menu shows a blank picture";
    EXPECT_EQ(closeAndWait(window), 0);

    const std::string log = readFile(logFile);
    EXPECT_NE(log.find(finished), std::string::npos);
    std::vector<std::string> expected = {"[loading] ... PlayerProfile", "[loading] ... GUI Human",
                                         "[loading] ... GUI General"};
    for (const char* label : {"ExplosionTemplates", "WeaponTemplates", "SpecialAbilities", "UnitCommands",
                              "ShipComponents", "PlanetComponents"})
        expected.push_back(std::string("[loading] ... ") + label);
    // The hull step logs one of two texts, depending on whether it writes the binary cache or
    // loads it. The log itself tells which to expect, so the test holds with and without a cache
    // from an earlier run.
    const bool rebuilt = log.find("InitThread - - - Writing ShipHulls ...") != std::string::npos;
    expected.push_back(rebuilt ? "Writing ShipHulls ..." : "[loading] ... ShipHulls Binary");
    for (const char* label : {"Hull Schemes", "PassiveBonuses", "Technology-Graph", "StarsystemColors",
                              "Formations", "StarsystemModels", "NebularTemplates", "Interaction Manager",
                              "GUI Controls"})
        expected.push_back(std::string("[loading] ... ") + label);
    for (const char* group :
         {"General", "SHADERS", "MODELS_GENERAL", "MODELS_GENERAL_PLANETS", "MODELS_GENERAL_BATTLE",
          "TEXTURES_SCENE_GENERAL", "MODELS_HUMANS", "MODELS_NPC", "MODELS_XOR", "MODELS_ARTHROX", "Compositors",
          "Internal", "PARTICLES", "TEXTURES_INITIAL_GUI", "TEXTURES_GUI_MAINMENU", "TEXTURES_GUI_XOR", "TEXTURES_GUI_HUMANS",
          "TEXTURES_GUI_ARTHROX", "TEXTURES_SHARED_ARTHROX", "TEXTURES_SHARED_XOR", "TEXTURES_SHARED_HUMANS",
          "TEXTURES_GUI_GENERAL"})
        expected.push_back(std::string("[loading] ... ResourceGroup ") + group);
    // Comparing the whole lists makes a missing, an extra and a swapped step fail alike.
    EXPECT_EQ(loadingLabels(log), expected);
    for (const char* cache : {"data/SpaceshipHulls.bin", "data/ShipModels.bin", "techxml/Techs.bin"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VR_CONTENT_DIR) / cache)) << cache;
}

TEST_F(GameWindow, EditorSwitchChangesTheTitle)
{
    start({"/EDITOR"});
    const Window window = waitForWindow("VaR Editor");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(closeAndWait(window), 0);
}

TEST_F(GameWindow, UnknownRenderSystemEndsAtTheExceptionHandler)
{
    // The last folder must equal the USERNAME that start sets, or the game would not pick up the
    // file prepared here.
    const auto profile = home / "Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/windowtest";
    std::filesystem::create_directories(profile);
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the game starts.
    std::ofstream(profile / "Application.xml")
        << "<application><usingOgreCfg>No</usingOgreCfg><language>en_US</language>"
           "<resolution width=\"1280\" height=\"720\"/><renderSystem>No Such Renderer</renderSystem>"
           "<fsaa>0</fsaa><fullScreen>No</fullScreen><profile>windowtest</profile></application>";
    const std::string errors = (home / "stderr.txt").string();
    start({"-log"}, errors);
    // The game ends by itself, without a request to close, and with code 0 despite the exception;
    // the message on standard error is what shows that the handler ran.
    EXPECT_EQ(waitForExit(), 0);

    std::ifstream err(errors);
    const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("An exception has occurred!"), std::string::npos) << text;
}

// Polls until the file exists; bounded.
bool waitForFile(const std::filesystem::path& file)
{
    // Existence does not mean the file is complete, so its contents should be read after the game
    // has ended.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (std::filesystem::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string contentOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(GameWindow, FirstStartWritesTheProfileAndASecondLeavesItAlone)
{
    const auto profile = home / "Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/windowtest";
    const std::string title = "VaR 1.0.0.3960 2012/08/10 19:09:10";

    start({});
    Window window = waitForWindow(title);
    ASSERT_NE(window, 0u);
    // The window appears before loading is through, so both files are awaited before the game is
    // asked to close.
    ASSERT_TRUE(waitForFile(profile / "User.xml")) << "the loading step writes the profile";
    ASSERT_TRUE(waitForFile(profile / "KeyConfig.xml"));
    ASSERT_EQ(closeAndWait(window), 0);
    // A missing file would read as empty, and two empty strings would pass the comparison at the
    // end, so the file must be there first.
    ASSERT_TRUE(std::filesystem::exists(profile / "Application.xml"));
    const std::string application = contentOf(profile / "Application.xml");
    const std::string keys = contentOf(profile / "KeyConfig.xml");

    // Its return shows that the second start has reached the step that writes the profile. Left in
    // place, the first run's file would satisfy the wait at once.
    std::filesystem::remove(profile / "User.xml");
    start({});
    window = waitForWindow(title);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForFile(profile / "User.xml"));
    ASSERT_EQ(closeAndWait(window), 0);
    EXPECT_EQ(contentOf(profile / "Application.xml"), application);
    EXPECT_EQ(contentOf(profile / "KeyConfig.xml"), keys);
}

} // namespace
