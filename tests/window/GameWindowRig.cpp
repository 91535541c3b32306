/*
 * Plays the real game from a test: the game runs as a child process on an X display, input reaches
 * its window as xdotool commands, and its state comes back as pixels, log files and a report of
 * the texts on screen. open() has to come first, since it makes the user folder and the display
 * connection; start() then launches the game and finds the window that the input and picture
 * methods work on. The longer roads, such as enterLobby() and enterSkirmish(), chain clicks with
 * waitFor() on a text or log line. The destructor deletes the user folder, so logs worth having
 * must be copied with keepLogs() before it runs.
 */
#include "GameWindowRig.h"
#include "GuiAudit.h"
#include "TestProcesses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
// Titles are compared whole, so a game that changes one character of its title is no longer found
// and start() fails after its 60 s.
const char* const kTitle = "VaR 1.0.0.3960 2012/08/10 19:09:10";
const char* const kEditorTitle = "VaR Editor";

// Walks the window tree depth first, testing a window before its children, and returns the first
// match or 0. A window that cannot be queried counts as having no match below it.
Window findByTitle(Display* display, Window start)
{
    char* name = nullptr;
    if (XFetchName(display, start, &name) && name) {
        const bool match = std::string(kTitle) == name || std::string(kEditorTitle) == name;
        // Xlib allocated the name, so it is freed before either way out, the return or the walk
        // into the children.
        XFree(name);
        if (match)
            return start;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, start, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findByTitle(display, children[i]);
    if (children)
        XFree(children);
    return found;
}

} // namespace

// Each channel is judged by itself, the tolerance included: with tolerance 10, a red of 200
// matches 210 but not 211, however close green and blue are.
bool near(const GameWindowRig::Colour& a, const GameWindowRig::Colour& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

GameWindowRig::GameWindowRig() = default;

// The order matters: the game goes before the display it draws on, our own connection closes
// before the server ends, and the folder goes last because both processes write their error output
// into it.
GameWindowRig::~GameWindowRig()
{
    // The methods that reap the game set child to -1, so a process id that the system may have
    // given to another process is not killed here.
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (display)
        XCloseDisplay(display);
    stopOwnDisplay();
    if (!userFolder.empty())
        std::filesystem::remove_all(userFolder);
}

// Returns false when there is no display to use, which lets a test skip itself rather than fail.
bool GameWindowRig::open(const std::string& name)
{
    if (!std::getenv("DISPLAY"))
        return false;
    // The process id and the test's name keep runs side by side apart; anything an earlier run
    // left under the same name is removed first, so old logs cannot satisfy a wait.
    userFolder = std::filesystem::temp_directory_path() / ("vr-rig-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(userFolder);
    std::filesystem::create_directories(userFolder);
    // A display of the test's own lets window tests run side by side (the pointer, the keyboard focus and the
    // window found by title are per display); without Xvfb the given display serves.
    startOwnDisplay();
    // A null name makes Xlib read DISPLAY, so this must follow startOwnDisplay(), which may just
    // have changed that variable.
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Xlib's default error handler ends the process, and a window listed by findByTitle() can
    // vanish before it is queried. So this comes before the first walk through the tree.
    vrwindowtest::carryOnAfterXErrors();
    shotFolder = std::filesystem::path(VR_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shotFolder);
    return true;
}

std::filesystem::path GameWindowRig::userFiles() const
{
    return userFolder / "Documents/My Games/Halcyrex Studios/Vardane Reach";
}

// Forks Xvfb, lets it choose a free display number and reads that number back through a pipe. On a
// failure DISPLAY stays as it was, and open() goes on with the given display.
void GameWindowRig::startOwnDisplay()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // Taken before the fork: in the child, getpid() would give the child's own id.
    const pid_t test = getpid();
    server = fork();
    if (server < 0) {
        close(fds[0]);
        close(fds[1]);
        server = -1;
        return;
    }
    if (server == 0) {
        vrwindowtest::endWithTheTest(test);
        close(fds[0]);
        const std::string errors = (userFolder / "xvfb.txt").string();
        // A failed child leaves through _exit, so the exit handlers and unwritten stream buffers
        // it inherited from the test do not run a second time.
        if (!std::freopen(errors.c_str(), "w", stderr))
            _exit(92);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(91);
    }
    // With our copy of the write end closed, a server that dies or cannot be executed ends the
    // pipe, and read() returns 0 at once. If it stayed open, the loop below would wait out its 20
    // s.
    close(fds[1]);
    // Xvfb writes the number it chose once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        // Polls in slices of 200 ms so that the deadline is looked at even while nothing arrives.
        if (poll(&wait, 1, 200) <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        // The number may arrive in pieces, so it is collected until its newline: "9" and then
        // "9\n" make "99\n".
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    const size_t end = number.find('\n');
    // No newline means the server ended or ran out of time, and a newline in first place means it
    // named no number; both give up the server.
    if (end == std::string::npos || end == 0) {
        stopOwnDisplay();
        return;
    }
    // From "99\n" this makes ":99". It is set in the test's own process, so the game and every
    // xdotool command started later inherit the same display.
    setenv("DISPLAY", (":" + number.substr(0, end)).c_str(), 1);
}

// May be called again or without a server: the id is set to -1 once the process is reaped, and
// then the call does nothing. The wait keeps a zombie from staying behind.
void GameWindowRig::stopOwnDisplay()
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
}

// Forks and executes the game, then looks for its window for up to 60 s. Needs the display and the
// user folder from open().
bool GameWindowRig::start(const std::vector<std::string>& switches)
{
    const pid_t test = getpid();
    child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        vrwindowtest::endWithTheTest(test);
        // Exit codes tell which step of the launch failed: 90 for the folder, 92 for the error
        // file, 91 for the program itself.
        if (chdir(workingFolder.empty() ? VR_CONTENT_DIR : workingFolder.c_str()) != 0)
            _exit(90);
        setenv("USERPROFILE", userFolder.c_str(), 1);
        setenv("USERNAME", "windowtest", 1);
        // OpenAL Soft's null driver needs no sound card. A test that wants sound names another
        // driver in environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // A menu drawn as fast as the software renderer goes takes a core and more from the games beside it.
        setenv("VARDANE_FRAME_CAP", "30", 1);
        // Set last and with overwriting on, so a test's own variables win over the defaults above.
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        const std::string errors = (userFolder / "stderr.txt").string();
        if (!std::freopen(errors.c_str(), "w", stderr))
            _exit(92);
        // Tests read the screen by its text.
        std::vector<char*> argv{const_cast<char*>(VR_GAME_EXECUTABLE), const_cast<char*>("-guitextreport")};
        // The pointers lead into the caller's strings, which live until execv replaces the
        // process; execv also needs the closing null pointer.
        for (const std::string& s : switches)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        execv(VR_GAME_EXECUTABLE, argv.data());
        _exit(91);
    }
    // A game that dies early ends the wait too, so the window is tested once more afterwards to
    // tell the two outcomes apart.
    return waitFor([this] {
        gameWindow = findByTitle(display, DefaultRootWindow(display));
        return gameWindow != 0 || !running();
    }, 60) && gameWindow != 0;
}

// Reaps the game when it finds it ended and drops its exit status. After that waitForExit()
// returns -1, not the code, so a test that wants the code should not ask here first.
bool GameWindowRig::running()
{
    if (child <= 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
        child = -1;
        return false;
    }
    return true;
}

bool GameWindowRig::click(int x, int y)
{
    // OIS reports relative motion: the far corner and the origin pin the game's pointer first.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, gameWindow, &attributes))
        return false;
    const std::string move = "mousemove --window " + std::to_string(gameWindow) + " ";
    // One xdotool run carries the whole chain. The sleeps give the game frames in which to take in
    // each motion: without them the trips to the corner, the origin and the target could add up to
    // one move and the pinning would be lost.
    const std::string command = "xdotool " + move + std::to_string(attributes.width - 1) + " " +
                                std::to_string(attributes.height - 1) + " sleep 0.3 " + move + "0 0 sleep 0.3 " + move +
                                std::to_string(x) + " " + std::to_string(y) + " sleep 0.4 click 1 sleep 0.3";
    return std::system(command.c_str()) == 0;
}

// With release false the button stays down after the last step, so a test can look at the drag in
// progress; releaseButton() then ends it.
bool GameWindowRig::drag(int fromX, int fromY, int toX, int toY, bool release)
{
    return dragFrom(fromX, fromY, toX, toY, release, true);
}

// Leaves out the trip through the corners, so the game's pointer must already agree with the real
// one, for instance after moveTo().
bool GameWindowRig::dragInPlace(int fromX, int fromY, int toX, int toY)
{
    return dragFrom(fromX, fromY, toX, toY, true, false);
}

// Builds one xdotool command: optional pinning, press, nudge, twelve steps and, if wanted, the
// release.
bool GameWindowRig::dragFrom(int fromX, int fromY, int toX, int toY, bool release, bool pin)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, gameWindow, &attributes))
        return false;
    const std::string move = "mousemove --window " + std::to_string(gameWindow) + " ";
    std::string command = "xdotool ";
    if (pin)
        command += move + std::to_string(attributes.width - 1) + " " + std::to_string(attributes.height - 1) +
                   " sleep 0.3 " + move + "0 0 sleep 0.3 ";
    command += move + std::to_string(fromX) + " " + std::to_string(fromY) + " sleep 0.4 mousedown 1 sleep 0.3";
    // A first nudge that stays on the element, held for a few frames: the input layer sums a frame's motion
    // into one move, so on a slow frame the first step alone could already leave the element and start no
    // drag. Then small steps: the game sees a drag of relative moves, as from a hand.
    const int nudgeX = toX > fromX ? 3 : toX < fromX ? -3 : 0;
    const int nudgeY = toY > fromY ? 3 : toY < fromY ? -3 : 0;
    command += " " + move + std::to_string(fromX + nudgeX) + " " + std::to_string(fromY + nudgeY) + " sleep 0.4";
    const int steps = 12;
    // Multiplying before dividing keeps the rounding small and makes the last step land exactly on
    // the target: from 100 to 150 the steps go 104, 108, 112 and so on up to 150.
    for (int i = 1; i <= steps; ++i)
        command += " " + move + std::to_string(fromX + (toX - fromX) * i / steps) + " " +
                   std::to_string(fromY + (toY - fromY) * i / steps) + " sleep 0.08";
    command += release ? " sleep 0.4 mouseup 1 sleep 0.3" : " sleep 0.4";
    return std::system(command.c_str()) == 0;
}

bool GameWindowRig::releaseButton()
{
    return std::system(("xdotool mouseup --window " + std::to_string(gameWindow) + " 1 sleep 0.3").c_str()) == 0;
}

// Pins the pointer as click() does but presses nothing, so it suits hovering. The way through the
// corners crosses other elements and can pan a map; moveInPlace() avoids that.
bool GameWindowRig::moveTo(int x, int y)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, gameWindow, &attributes))
        return false;
    const std::string move = "mousemove --window " + std::to_string(gameWindow) + " ";
    const std::string command = "xdotool " + move + std::to_string(attributes.width - 1) + " " +
                                std::to_string(attributes.height - 1) + " sleep 0.3 " + move + "0 0 sleep 0.3 " + move +
                                std::to_string(x) + " " + std::to_string(y) + " sleep 0.4";
    return std::system(command.c_str()) == 0;
}

// Moves straight to the point. Since the game sees only relative motion, this lands right only
// while its pointer and the real one still agree.
bool GameWindowRig::moveInPlace(int x, int y) const
{
    const std::string id = std::to_string(gameWindow);
    const std::string command = "xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                                std::to_string(x) + " " + std::to_string(y) + " sleep 0.4";
    return std::system(command.c_str()) == 0;
}

// The second command names no position and clicks wherever the first one left the pointer. Under
// X, button 1 is the left one, 3 the right one, and 4 and 5 are the wheel.
bool GameWindowRig::clickInPlace(int x, int y, int button) const
{
    return moveInPlace(x, y) && std::system(("xdotool click " + std::to_string(button) + " sleep 0.3").c_str()) == 0;
}

// The 80 ms between keystrokes span more than two frames at the cap of 30 a second (about 33 ms
// each), so keys are not crowded into one frame.
bool GameWindowRig::type(const std::string& text)
{
    const std::string id = std::to_string(gameWindow);
    return std::system(("xdotool windowfocus --sync " + id + " type --delay 80 '" + text + "'").c_str()) == 0;
}

bool GameWindowRig::key(const std::string& name)
{
    const std::string id = std::to_string(gameWindow);
    return std::system(("xdotool windowfocus --sync " + id + " key --delay 120 '" + name + "'").c_str()) == 0;
}

// Returns a default Colour when the image cannot be read.
GameWindowRig::Colour GameWindowRig::pixel(int x, int y) const
{
    Colour colour;
    XImage* image = XGetImage(display, gameWindow, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return colour;
    const unsigned long value = XGetPixel(image, 0, 0);
    // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, the usual layout of a
    // 24-bit display: 0xFF8000 gives 255, 128, 0.
    colour.r = static_cast<int>((value >> 16) & 0xff);
    colour.g = static_cast<int>((value >> 8) & 0xff);
    colour.b = static_cast<int>(value & 0xff);
    XDestroyImage(image);
    return colour;
}

// A point outside the picture is not bright, so callers may probe past the edge.
bool GameWindowRig::Picture::bright(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const unsigned char* c = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    // The mean of the channels must exceed 110: 110, 110, 110 adds up to 330 and fails, while 200,
    // 100, 31 makes 331 and passes.
    return c[0] + c[1] + c[2] > 3 * 110;
}

// Unlike bright(), this asks for all three channels above 225, so a strong but coloured light does
// not pass. Points outside the picture are not white, which findHomeSun() reads as sky.
bool GameWindowRig::Picture::white(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const unsigned char* c = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return c[0] > 225 && c[1] > 225 && c[2] > 225;
}

// Looks for the shape of the ship icon and works back from it to the sun. The scan goes row by row
// from the top and takes the first match; sun is left alone when there is none.
bool GameWindowRig::findHomeSun(const Picture& shot, Point& sun)
{
    for (int y = 100; y < 600; ++y)
        for (int x = 200; x < 1080; ++x)
            // A narrow tip, a body that widens to about 13 pixels on each side, and sky beside it (suns and
            // their glow are round and wider).
            if (shot.white(x, y) && !shot.white(x - 4, y) && !shot.white(x + 4, y) && shot.white(x - 5, y + 10) &&
                shot.white(x + 5, y + 10) && !shot.white(x - 17, y + 10) && !shot.white(x + 17, y + 10) &&
                shot.white(x - 10, y + 18) && shot.white(x + 10, y + 18) && !shot.white(x, y - 4)) {
                // The match (x, y) is the icon's tip, and the known offset is measured from a
                // point 10 pixels below it, hence y + 10 before the subtraction.
                sun = {x - SHIP_ICON_FROM_SUN[0], y + 10 - SHIP_ICON_FROM_SUN[1]};
                return true;
            }
    return false;
}

// Takes a fresh screenshot and reads the file back. Any failure on the way gives an empty Picture,
// whose pixel tests are all false.
GameWindowRig::Picture GameWindowRig::picture(const std::string& name) const
{
    Picture picture;
    std::ifstream in(screenshot(name), std::ios::binary);
    std::string magic;
    int depth = 0;
    in >> magic >> picture.width >> picture.height >> depth;
    // Exactly one whitespace byte parts the PPM header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like blanks.
    in.get();
    // When the screenshot failed, magic is still empty and stops it here. The size limit comes
    // before the buffer is allocated from it.
    if (magic != "P6" || picture.width <= 0 || picture.height <= 0 || picture.width > 8192 || picture.height > 8192)
        return Picture{};
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return in ? picture : Picture{};
}

// Slides a 40 by 40 square over the area in steps of 10 and returns the centre of the one with the
// fewest bright pixels. Among wholly dark squares the one closest to near wins, or the first found
// when near is null.
GameWindowRig::Point GameWindowRig::darkPoint(const Picture& picture, const std::vector<int>& area, const Point* near,
                                              const std::vector<int>& avoid)
{
    Point best{(area[0] + area[2]) / 2, (area[1] + area[3]) / 2};
    if (picture.rgb.empty() || area.size() != 4)
        return best;
    int fewest = -1;
    double nearest = -1.0;
    // Centres stay 20 pixels inside the area so the square does not leave it: an area of 200 to
    // 1080 gives centres from 220 to 1060.
    for (int cy = area[1] + 20; cy <= area[3] - 20; cy += 10)
        for (int cx = area[0] + 20; cx <= area[2] - 20; cx += 10) {
            // Only the centre is tested against avoid, so a square may still reach up to 20 pixels
            // into that box.
            if (avoid.size() == 4 && cx >= avoid[0] && cx <= avoid[2] && cy >= avoid[1] && cy <= avoid[3])
                continue;
            int bright = 0;
            for (int y = cy - 20; y < cy + 20; ++y)
                for (int x = cx - 20; x < cx + 20; ++x)
                    bright += picture.bright(x, y);
            const double distance = near ? std::hypot(cx - near->x, cy - near->y) : 0.0;
            // Once a wholly dark square is held, only another dark and nearer one replaces it.
            // With near given, counts of 5, 3, 0 at distance 90, 0 at distance 40 and then 2 end
            // with the one at distance 40.
            const bool better = bright == 0 ? fewest != 0 || (near && distance < nearest)
                                            : fewest < 0 || bright < fewest;
            if (better) {
                fewest = bright;
                nearest = distance;
                best = {cx, cy};
            }
        }
    return best;
}

// Writes the window as a binary PPM and returns its path, or an empty string on failure. The same
// name overwrites the earlier picture.
std::string GameWindowRig::screenshot(const std::string& name) const
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, gameWindow, &attributes))
        return std::string();
    XImage* image = XGetImage(display, gameWindow, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return std::string();
    const std::string path = (shotFolder / (name + ".ppm")).string();
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << attributes.width << " " << attributes.height << "\n255\n";
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            const char rgb[3] = {static_cast<char>((value >> 16) & 0xff), static_cast<char>((value >> 8) & 0xff),
                                 static_cast<char>(value & 0xff)};
            out.write(rgb, 3);
        }
    XDestroyImage(image);
    return path;
}

// A file that does not exist yet reads as empty, so waits on a log can begin before the game has
// created it.
std::string GameWindowRig::log(const std::string& file) const
{
    std::ifstream in(userFiles() / "logs" / file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Searches the whole file, so a line from earlier in the same run matches too: a wait on a phase
// change tells only its first occurrence.
bool GameWindowRig::logHas(const std::string& file, const std::string& text) const
{
    return log(file).find(text) != std::string::npos;
}

// The limit is looked at only between calls, so a slow condition can overrun it.
bool GameWindowRig::waitFor(const std::function<bool()>& condition, int seconds) const
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // One last look counts a condition that came true during the final sleep, and makes a limit of
    // 0 seconds still test once.
    return condition();
}

// Returns the game's exit code, -2 when a signal ended it, and -1 when it still runs at the limit
// or was already reaped.
int GameWindowRig::waitForExit(int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (child > 0 && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

// Asks the game to close the way a window manager does, so it can shut down by itself, unlike the
// destructor's SIGKILL. Gives the exit code, -2 after a signal or -1 when 60 s were not enough.
int GameWindowRig::closeAndWait()
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gameWindow;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means the payload is read from data.l, which carries the request and its time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, gameWindow, False, NoEventMask, &event);
    // Xlib buffers what it sends, and nothing below talks to the server, so without the flush the
    // request could stay unsent through the whole wait.
    XFlush(display);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

namespace {

// Points in window pixels, tied to the present layout of the menus: a moved button needs a new
// point here.
const int kStartScreen[] = {640, 500};
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kLobbyStart[] = {1140, 652};

// What a click leaves to the game before the next: the menus slide and fade.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

} // namespace

// Judges readiness by a line in log.txt, so a game that writes no such log makes this wait the
// full 120 s and fail.
bool GameWindowRig::startToMainMenu(const std::vector<std::string>& switches)
{
    return start(switches) &&
           waitFor([this] { return logHas("log.txt", "Finished loading Resource Group TEXTURES_GUI_GENERAL."); }, 120);
}

// True once two looks in a row find the text in the same box and that box covers the point. For x
// = 240, boxes spanning 300-480, 200-380, 120-300 and 120-300 succeed on the fourth look.
bool GameWindowRig::textStandsAt(const std::string& words, int x, int y, int seconds)
{
    std::optional<ShownText> before;
    const bool still = waitFor([&] {
        const std::optional<ShownText> now = findText(words, 1);
        const bool there = now && now->left <= x && x <= now->right && now->top <= y && y <= now->bottom;
        const bool same = there && before && before->left == now->left && before->top == now->top &&
                          before->right == now->right && before->bottom == now->bottom;
        // A look that misses the text or finds it elsewhere forgets the earlier box, so both
        // matching looks must directly follow each other.
        before = there ? now : std::nullopt;
        return same;
    }, seconds);
    if (!still)
        std::fprintf(stderr, "textStandsAt: \"%s\" did not come to rest at %d, %d within %d s\n", words.c_str(), x, y,
                     seconds);
    return still;
}

// Compares everything the screen shows, in two looks in a row. Wording is part of the comparison,
// so a text that keeps changing, such as a running counter, counts as movement even if it stays in
// place.
bool GameWindowRig::textsStandStill(int seconds)
{
    const auto key = [](const std::vector<ShownText>& texts) {
        std::string all;
        for (const ShownText& t : texts)
            all += t.element + '\t' + t.text + '\t' + std::to_string(t.left) + ',' + std::to_string(t.top) + ',' +
                   std::to_string(t.right) + ',' + std::to_string(t.bottom) + ',' + std::to_string(t.inkLeft) + ',' +
                   std::to_string(t.inkTop) + ',' + std::to_string(t.inkRight) + ',' + std::to_string(t.inkBottom) +
                   '\n';
        return all;
    };
    std::optional<std::string> before;
    const bool still = waitFor([&] {
        const std::vector<ShownText> texts = visibleTexts();
        const std::string now = key(texts);
        // An empty screen does not count as still: it may be a change of menus, or a game that did
        // not answer.
        const bool same = !texts.empty() && before && *before == now;
        before = now;
        return same;
    }, seconds);
    if (!still)
        std::fprintf(stderr, "textsStandStill: the screen's texts still moved after %d s\n", seconds);
    return still;
}

bool GameWindowRig::enterLobby()
{
    if (!click(kStartScreen[0], kStartScreen[1]))
        return false;
    // Each menu slides in: its button is clicked once it has come to rest where the click goes.
    if (!textStandsAt("Single player", kFirstMenuButton[0], kFirstMenuButton[1], 30) ||
        !click(kFirstMenuButton[0], kFirstMenuButton[1]))
        return false;
    // The second button takes the first one's place, so only its words tell that the menu has
    // changed. A click sent sooner could hit the old button.
    if (!textStandsAt("New skirmish", kFirstMenuButton[0], kFirstMenuButton[1], 30) ||
        !click(kFirstMenuButton[0], kFirstMenuButton[1]))
        return false;
    if (!waitFor([this] { return logHas("logNetwork.txt", "phase changed to pregame_lobby"); }, 30))
        return false;
    settle();
    return true;
}

bool GameWindowRig::pressLobbyStart()
{
    return click(kLobbyStart[0], kLobbyStart[1]);
}

bool GameWindowRig::enterSkirmish()
{
    if (!enterLobby() || !pressLobbyStart())
        return false;
    if (!waitFor([this] { return logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 60))
        return false;
    settle();
    return true;
}

// Both clicks come from one xdotool run, 120 ms apart; two separate runs would add their start-up
// time to the gap. The pointer is not pinned.
bool GameWindowRig::doubleClick(int x, int y) const
{
    const std::string id = std::to_string(gameWindow);
    const std::string command = "xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                                std::to_string(x) + " " + std::to_string(y) +
                                " sleep 0.4 click --repeat 2 --delay 120 1 sleep 0.3";
    return std::system(command.c_str()) == 0;
}

// Waits until the home sun stands still on the galaxy map, double-clicks it and waits for the
// system view. galaxyShot names the pictures taken on the way.
bool GameWindowRig::enterHomeStarsystem(const std::string& galaxyShot)
{
    // In place: pinning the pointer in the corners would pan the map, on a slow frame far enough to take
    // the home sun out of the picture.
    const int away[] = {700, 620};
    if (!moveInPlace(away[0], away[1]))
        return false;
    // The camera's flight home: the home sun (found by its panel's ship icon) stands still once it is over.
    Point sun, before{-1, -1};
    // Counts repeats of one position, so 2 means three equal sightings. Positions (600, 300) and
    // then three times (640, 350) count 0, 0, 1, 2. A miss sets it back to 0.
    int stillFor = 0;
    const bool still = waitFor([&] {
        settle();
        Point now{-2, -2};
        if (!findHomeSun(picture(galaxyShot), now))
            now = {-2, -2};
        stillFor = now.x >= 0 && now.x == before.x && now.y == before.y ? stillFor + 1 : 0;
        before = sun = now;
        return stillFor >= 2;
    }, 40);
    // A failed road says where it stopped and keeps what it last saw: the retry of a flaky run overwrites
    // the screenshots of the same name.
    const auto failed = [&](const std::string& why) {
        std::fprintf(stderr, "enterHomeStarsystem: %s; its picture and the game's logs are kept as %s-failed\n",
                     why.c_str(), galaxyShot.c_str());
        // Keeping evidence must not throw over the real failure, and there may be no picture to
        // copy, so errors are dropped.
        std::error_code ignored;
        std::filesystem::copy_file(shotFolder / (galaxyShot + ".ppm"), shotFolder / (galaxyShot + "-failed.ppm"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        keepLogs(galaxyShot + "-failed");
        return false;
    };
    if (!still)
        return failed(sun.x < 0 ? "the home sun's ship icon was not found in the last picture"
                                : "the home sun did not stand still for 40 s (last at " + std::to_string(sun.x) +
                                      ", " + std::to_string(sun.y) + ")");
    const auto opened = [&] { return logHas("log.txt", "SceneChange from GALAXY_MAP to STARSYSTEM"); };
    // A frame longer than the double-click time (a loaded machine) hears the two clicks as two: click again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!doubleClick(sun.x, sun.y))
            return failed("xdotool could not double-click");
        if (waitFor(opened, 12))
            return moveTo(away[0], away[1]);
    }
    return failed("four double clicks on the home sun at " + std::to_string(sun.x) + ", " + std::to_string(sun.y) +
                  " opened no system view");
}

// Copies the logs and the game's error output beside the screenshots. The old folder goes first,
// so files of two runs do not mix; each step ignores errors, as there may be nothing to copy.
void GameWindowRig::keepLogs(const std::string& name) const
{
    const std::filesystem::path target = shotFolder / (name + "-logs");
    std::error_code ignored;
    std::filesystem::remove_all(target, ignored);
    std::filesystem::create_directories(target, ignored);
    std::filesystem::copy(userFiles() / "logs", target, std::filesystem::copy_options::recursive, ignored);
    std::filesystem::copy_file(userFolder / "stderr.txt", target / "stderr.txt", ignored);
}

// Reading the screen by its text

namespace {

// Undoes the report's escapes in one pass from left to right, so an escaped backslash followed by
// n stays a backslash and an n and does not become a line break. A lone backslash at the end is
// kept.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
}

// Keeps empty fields, so positions stay fixed: a line with 11 tabs always gives 12 fields.
// Splitting comes before unescaped(), because a tab within a text is still escaped here.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// The report's texts when it answers that request and is whole.
bool parseReport(const std::string& report, long request, std::vector<GameWindowRig::ShownText>& out)
{
    std::istringstream in(report);
    std::string line;
    // The first line repeats the request's number; another number means the file still holds the
    // answer to an earlier request.
    if (!std::getline(in, line) || line != "guitextreport " + std::to_string(request))
        return false;
    out.clear();
    while (std::getline(in, line)) {
        // Only this closing line proves the report whole. Without it the function returns false,
        // though out may already hold some texts.
        if (line == "end")
            return true;
        const std::vector<std::string> parts = fields(line);
        if (parts.size() != 12)
            return false;
        GameWindowRig::ShownText shown;
        shown.element = unescaped(parts[0]);
        shown.left = std::atoi(parts[1].c_str());
        shown.top = std::atoi(parts[2].c_str());
        shown.right = std::atoi(parts[3].c_str());
        shown.bottom = std::atoi(parts[4].c_str());
        // A "-" stands for a text that is not cut; anything else names what cuts it.
        shown.cut = parts[5] != "-";
        shown.cutBy = shown.cut ? parts[5] : std::string();
        shown.inkLeft = std::atoi(parts[6].c_str());
        shown.inkTop = std::atoi(parts[7].c_str());
        shown.inkRight = std::atoi(parts[8].c_str());
        shown.inkBottom = std::atoi(parts[9].c_str());
        shown.clippedBy = unescaped(parts[10]);
        shown.text = unescaped(parts[11]);
        out.push_back(shown);
    }
    return false;
}

} // namespace

// Turns each run of blanks into one space and drops those at both ends, so a wrapped label
// compares equal to its plain words: "  New\n skirmish " becomes "New skirmish".
std::string GameWindowRig::oneSpaced(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // A blank is only remembered here and written before the next character, which is why
            // trailing ones vanish; while out is empty, leading ones are not even remembered.
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Uses the ink box and not the element's box, which may be much larger than its text. Ink from 100
// to 180 and 40 to 60 gives (140, 50); an empty ink box gives false and leaves at alone.
bool GameWindowRig::ShownText::centre(Point& at) const
{
    if (inkRight <= inkLeft || inkBottom <= inkTop)
        return false;
    at = {(inkLeft + inkRight) / 2, (inkTop + inkBottom) / 2};
    return true;
}

// Ignores differences in spacing but not in case. Empty words are contained in every text.
bool GameWindowRig::ShownText::contains(const std::string& words) const
{
    return oneSpaced(text).find(oneSpaced(words)) != std::string::npos;
}

// Asks the game through a request file and waits for the report with the same number. An empty
// result means either that no text is shown or that no answer came within 15 s.
std::vector<GameWindowRig::ShownText> GameWindowRig::visibleTexts()
{
    const std::filesystem::path folder = userFiles();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const long request = ++textRequests;
    {
        // Written whole, then renamed: the game never reads half a request.
        std::ofstream out(folder / "guitextrequest.txt.part", std::ios::binary | std::ios::trunc);
        out << request << "\n";
    }
    // The scope above has closed the stream, so the request is fully written before it takes its
    // final name.
    std::filesystem::rename(folder / "guitextrequest.txt.part", folder / "guitextrequest.txt", ignored);
    std::vector<ShownText> texts;
    // Read every 20 ms, not at waitFor's pace: the game answers within a frame of its next look (it looks
    // every tenth of a second), and a road reads the screen hundreds of times.
    const auto readAnswer = [&] {
        std::ifstream in(folder / "guitextreport.txt", std::ios::binary);
        // The extra parentheses keep this from being parsed as the declaration of a function.
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return parseReport(report, request, texts);
    };
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    bool answered = readAnswer();
    while (!answered && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        answered = readAnswer();
    }
    if (!answered) {
        std::fprintf(stderr, "visibleTexts: the game did not answer text request %ld within 15 s%s\n", request,
                     running() ? "" : " (it is not running)");
        // A report without its end may have left some texts behind; half a screen must not pass
        // for a whole one.
        texts.clear();
    }
    return texts;
}

// Looks repeatedly until the words are found, at least once even for 0 seconds. An unanswered look
// alone can take 15 s, so the limit may be overrun.
std::optional<GameWindowRig::ShownText> GameWindowRig::findText(const std::string& words, int seconds)
{
    const std::string wanted = oneSpaced(words);
    std::optional<ShownText> found;
    waitFor([&] {
        std::optional<ShownText> exact, holding;
        // In drawing order: the last exact one lies on top of the others.
        for (const ShownText& shown : visibleTexts()) {
            if (oneSpaced(shown.text) == wanted)
                exact = shown;
            else if (!holding && shown.contains(words))
                holding = shown;
        }
        // A text equal to the words beats one that merely contains them: "Start" picks the button
        // "Start" even when "Start the game" is drawn earlier. Among the containing ones the first
        // drawn is taken.
        found = exact ? exact : holding;
        return found.has_value();
    }, seconds);
    return found;
}

// Takes a single look without waiting and returns the first text of that element, so the screen
// should have come to rest before.
std::optional<GameWindowRig::ShownText> GameWindowRig::textOf(const std::string& element)
{
    for (const ShownText& shown : visibleTexts())
        if (shown.element == element)
            return shown;
    return std::nullopt;
}

// Clicks where the text stood when it was found. For a text that still slides, call textStandsAt()
// or textsStandStill() first.
bool GameWindowRig::clickText(const std::string& words, int seconds)
{
    const std::optional<ShownText> shown = findText(words, seconds);
    Point at;
    if (!shown || !shown->centre(at)) {
        std::fprintf(stderr, "clickText: no visible text \"%s\" within %d s\n", words.c_str(), seconds);
        return false;
    }
    return click(at.x, at.y);
}

// Reads the texts and takes the picture right after, so both show the same moment as nearly as
// possible. The road's name becomes part of the file names.
bool GameWindowRig::auditGui(const std::string& road)
{
    const std::vector<ShownText> texts = visibleTexts();
    screenshot("audit-" + road);
    // What was read, beside the screenshot: element, box, cut and text per line.
    std::ofstream list(shotFolder / ("audit-" + road + ".txt"), std::ios::binary | std::ios::trunc);
    for (const ShownText& shown : texts)
        list << shown.element << "\t" << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom
             << "\t" << (shown.cut ? shown.cutBy : "-") << "\t" << shown.inkLeft << "," << shown.inkTop << ","
             << shown.inkRight << "," << shown.inkBottom << "\t" << shown.clippedBy << "\t" << oneSpaced(shown.text)
             << "\n";
    // Without texts there would be nothing to find fault with and the audit would pass, so an
    // empty screen is made a failure of its own.
    if (texts.empty()) {
        ADD_FAILURE() << "GUI audit of the road \"" << road << "\": the game showed no text or did not answer";
        return false;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, gameWindow, &attributes);
    return GuiAudit::report(GuiAudit::findings(texts, road, attributes.width, attributes.height));
}
