#pragma once
// What the skirmish road's tests share: one match started from the main menu as a player starts it (a tiny
// galaxy of a fixed seed, one-minute combat turns, chosen in the lobby), the round button, and what a player
// reads on the main bar, the Empire screen and the galaxy map's plates, read from the GUI's own texts.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

class SkirmishRoad : public ::testing::Test {
public:
    using Point = GameWindowRig::Point;
    using ShownText = GameWindowRig::ShownText;

    // A star system's plate on the galaxy map: its name and where its sun is drawn.
    struct Plate {
        std::string name;
        Point sun;
    };

    // What a player reads of the own empire at one moment: the main bar's stock (credits and the rest), its
    // round and research label, and the Empire screen's figures and planet rows, each by its element.
    struct Figures {
        int round = -1;
        std::map<std::string, std::string> texts;
        long credits() const;
        std::string research() const;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // From the main menu into the first round: "Single player", "New skirmish", the lobby's galaxy tab (size
    // slider to "Tiny") and game tab (combat turn to "1 min"), Start. Fails the test when it does not get there.
    void startMatch();
    // The rounds the client has entered (its phase changes to strategy_main).
    int rounds() const;
    // One click on "End round", then the wait for the next round; false when none came within the seconds
    // (a battle on the way stops at the pre-battle screen).
    bool endRound(int seconds = 60);
    // Ends rounds until the count of entered rounds reaches `round`.
    bool playTo(int round);
    // The round the main bar shows; -1 when it is not read.
    int shownRound();

    // The text shown by the element (its id), empty when none is shown.
    std::string shownIn(const std::string& element);
    static std::string shownIn(const std::vector<ShownText>& texts, const std::string& element);
    // A grouped figure ("2,005", "-12") as a number; false when the text holds none.
    static bool amount(const std::string& text, long& value);
    long credits();
    std::string researchLabel();
    // The main bar and the Empire screen (opened by its button and closed again).
    Figures figures();

    // The galaxy map of the first round: once the camera has come to rest over home, the home sun (found by
    // the own ship icon of its plate); false when it was not found.
    bool homeSun(Point& sun);
    // The system plates on the galaxy map with the places of their suns.
    std::vector<Plate> plates();
    std::optional<Plate> plateNamed(const std::string& name);
    // The wheel turned towards the player where the pointer rests, until the map stands still again: the
    // suns spread out and the plates no longer cover the neighbours. Negative notches turn it away (out).
    bool zoomIn(const Point& at, int notches);
    // The home sun found, then the map zoomed in over it: the home's plate.
    std::optional<Plate> homePlate();
    // The plate whose sun is there: its name read off the GUI.
    std::optional<Plate> plateAt(const Point& sun);
    // A click on the plate's own ship icon opens its ship list; true once the list shows the system's name
    // and at least one ship row.
    bool openShipList(const Plate& plate);
    // The ship rows of the open ship list.
    std::vector<ShownText> shipRows();
    // A click on the row of the ship whose name holds the words.
    bool chooseShip(const std::string& words);
    // The pointer on the target's sun, then one right click: true once the server took a jump order of the
    // player's client.
    bool sendTo(const Point& target);
    int jumpOrders() const;
    // Clicks in place at the middle of the text's drawn words.
    bool clickInPlace(const ShownText& shown, int button = 1);

    void note(const std::string& what) const;
    // Keeps the window's picture in the build folder as "skirmish-road-<tag>-<name>".
    void shot(const std::string& name) const;
    std::string testName() const;

    ContentCopy content;
    GameWindowRig rig;
    std::chrono::steady_clock::time_point started;
    // The road's short name in its screenshots.
    std::string tag = "road";
    // Where the pointer rests between clicks on the map: clear of the plates and the bars.
    Point away{700, 620};
};

// Counts the occurrences of the part in the text.
int occurrences(const std::string& text, const std::string& part);
