#pragma once
// The window-test rig every screen test shares: starts the real game from content/ with a fresh per-user
// folder, finds its window, clicks with xdotool at points of the 1280 x 720 reference layout, reads pixels,
// keeps screenshots (PPM) in the build folder and reads the game's log files. One per test.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <sys/types.h>

class GameWindowRig {
public:
    struct Colour {
        int r = 0, g = 0, b = 0;
    };
    // A screenshot read whole (a pixel query per point takes seconds over a large area); empty on failure.
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        // Brighter than a dark map's background and its labels: a sun, a glow, a plate's text, an icon.
        bool bright(int x, int y) const;
        // All three channels above 225: the galaxy map's icons and the pointer.
        bool white(int x, int y) const;
    };
    struct Point {
        int x = 0, y = 0;
    };

    // A text the game's GUI shows now, as its "guitextreport" switch reports it (the rig always gives it):
    // the element (the text area's id, else its nearest ancestor's: a button's caption is the button), the
    // words as laid out on screen (wrapped lines joined by "\n", glyphs clipped away left out), the element's
    // box in window pixels (right and bottom exclusive) and whether a glyph falls outside its box or clip.
    struct ShownText {
        std::string element;
        std::string text;  // UTF-8
        int left = 0, top = 0, right = 0, bottom = 0;
        bool cut = false;
        // "box" (past the element's own box), "clip" (past an enclosing element's clip) or "scroll" (that
        // element scrolls: a row half in view); empty when whole.
        std::string cutBy;
        // The enclosing element whose clip cuts it, for "clip" and "scroll".
        std::string clippedBy;
        // Where its glyphs are drawn (clipped as drawn); what a player reads and clicks.
        int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
        // The middle of the drawn words; false when none is drawn.
        bool centre(Point& at) const;
        // The words appear in the text, every run of blanks and line breaks read as one space.
        bool contains(const std::string& words) const;
    };

    GameWindowRig();
    ~GameWindowRig();
    GameWindowRig(const GameWindowRig&) = delete;
    GameWindowRig& operator=(const GameWindowRig&) = delete;

    // False without a display (the test then skips).
    bool open(const std::string& name);
    // Starts the game with the switches; the window must appear within a minute.
    bool start(const std::vector<std::string>& switches);
    // Starts it and waits up to two minutes for the main menu (the general GUI textures loaded).
    bool startToMainMenu(const std::vector<std::string>& switches);
    bool click(int x, int y);
    // Presses the left button at the first point and moves in small steps to the second; releases it there
    // unless told to hold it (releaseButton ends such a drag).
    bool drag(int fromX, int fromY, int toX, int toY, bool release = true);
    // The same drag from where the pointer stands, without pinning it in the corners (see moveInPlace).
    bool dragInPlace(int fromX, int fromY, int toX, int toY);
    bool releaseButton();
    // Moves the pointer there (pinned as for a click) without pressing a button.
    bool moveTo(int x, int y);
    // Moves (and clicks the button) without pinning in the window's corners, which would pan a map under
    // the pointer: the pointer was pinned once before, and OIS follows the relative moves from there.
    bool moveInPlace(int x, int y) const;
    bool clickInPlace(int x, int y, int button = 1) const;
    // Types the text into the focused element (the window gets the keyboard focus first).
    bool type(const std::string& text);
    // Presses and releases one key by its X name ("F9", "Escape") in the focused window.
    bool key(const std::string& name);
    Colour pixel(int x, int y) const;
    // The window's picture as a binary PPM in the screenshot folder; the path written.
    std::string screenshot(const std::string& name) const;
    // Takes the screenshot and reads it back.
    Picture picture(const std::string& name) const;
    // A point of the area (left, top, right, bottom) with no bright pixel within 20 pixels, so no sun, plate
    // or icon lies under the pointer there (a 3-D view's plates take the wheel and drags for themselves):
    // the one nearest to `near` when given, else the first outside `avoid` (same form); the darkest when
    // none is clear.
    // The home sun on the galaxy map of a match's first round, where only the home system is explored and
    // its info panel's own ship icon is the topmost white triangle: false when no icon is found.
    static bool findHomeSun(const Picture& picture, Point& sun);
    // Where the own ship icon lies from the home sun (the info panel keeps it there).
    static constexpr int SHIP_ICON_FROM_SUN[2] = {73, -33};
    static Point darkPoint(const Picture& picture, const std::vector<int>& area, const Point* near = nullptr,
                           const std::vector<int>& avoid = {});
    // The text of a log file of the per-user folder ("log.txt", "logNetwork.txt").
    std::string log(const std::string& file) const;
    // Polls until the condition holds or the seconds pass; true when it held.
    bool waitFor(const std::function<bool()>& condition, int seconds) const;
    bool logHas(const std::string& file, const std::string& text) const;
    // Asks the window to close; the exit code, -1 when the game did not end in time.
    int closeAndWait();
    // Waits for the game to end by itself; its exit code, -1 when it still runs after the seconds.
    int waitForExit(int seconds);
    // Until a visible text holding the words covers the point and stands still over two readings.
    bool textStandsAt(const std::string& words, int x, int y, int seconds);
    // Until the screen's texts stand still: two readings in a row show the same texts in the same places
    // (a menu that slides or unfolds moves its texts; one that is still loading shows fewer). False when
    // they still moved after the seconds.
    bool textsStandStill(int seconds = 10);
    // The road most screens start from, at the 1280 x 720 layout: from the start screen through "Single player"
    // and "New skirmish" into the skirmish lobby (true once the client is in it), the lobby's Start (true once
    // clicked), and both with the wait for the match's first round (the client in strategy_main).
    bool enterLobby();
    bool pressLobbyStart();
    bool enterSkirmish();
    // From the skirmish's first round into the home system's view: once the galaxy map's camera has come to
    // rest over the home system, a double click on its sun (twice when a loaded machine lost the first);
    // true once the view is open. The galaxy map is kept as the screenshot of that name.
    bool enterHomeStarsystem(const std::string& galaxyShot);
    // A double click in place (the pointer was pinned once before; OIS follows the relative moves).
    bool doubleClick(int x, int y) const;
    // Every visible text of the GUI now: asks the running game (a request file in the per-user folder)
    // and waits up to 15 s for its answer; empty when it did not answer (the reason goes to standard error).
    std::vector<ShownText> visibleTexts();
    // The text with every run of blanks and line breaks as one space and none at its ends.
    static std::string oneSpaced(const std::string& text);
    // Polls visibleTexts until a text contains the words; a text that is exactly the words wins over one that
    // only holds them, and of several exact ones the topmost (drawn last). Nothing when none did in time.
    std::optional<ShownText> findText(const std::string& words, int seconds = 10);
    // What that element shows now (the first text of that element name); nothing when it shows none.
    std::optional<ShownText> textOf(const std::string& element);
    // One click at the centre of that text's drawn words (found as by findText); false when not found.
    bool clickText(const std::string& words, int seconds = 10);

    // The GUI audit of the screen shown now (see GuiAudit): every visible text is read and checked; known
    // findings are printed, new ones fail the test. The road names the screen in the findings table; the
    // screen is kept as the screenshot "audit-" + road. True when nothing failed.
    bool auditGui(const std::string& road);

    // Copies the game's log folder and its standard error next to the screenshots (for a failed road).
    void keepLogs(const std::string& name) const;
    bool running();
    // A variable the game gets on top of the rig's own (set before start; ALSOFT_DRIVERS is "null" otherwise).
    void setEnvironment(const std::string& name, const std::string& value) { environment.push_back({name, value}); }

    // The game's working folder (its install root) instead of content/, such as a temporary copy of it.
    void setWorkingFolder(const std::filesystem::path& folder) { workingFolder = folder; }

    const std::filesystem::path& home() const { return userFolder; }
    std::filesystem::path userFiles() const;
    Window window() const { return gameWindow; }

private:
    void startOwnDisplay();
    bool dragFrom(int fromX, int fromY, int toX, int toY, bool release, bool pin);
    void stopOwnDisplay();

    Display* display = nullptr;
    pid_t server = -1;  // the test's own X server, when Xvfb is there
    Window gameWindow = 0;
    pid_t child = -1;
    std::filesystem::path userFolder;
    std::filesystem::path shotFolder;
    std::filesystem::path workingFolder;
    std::vector<std::pair<std::string, std::string>> environment;
    long textRequests = 0;
};

// Compares two colours channel by channel.
bool near(const GameWindowRig::Colour& a, const GameWindowRig::Colour& b, int tolerance);
