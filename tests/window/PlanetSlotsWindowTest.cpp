// Building on the home planet on the real game window, reached as a player does: a skirmish started from the
// main menu, the main bar's Empire button, the home planet's goto in the Empire list; the planet screen shows
// the surface and orbit slots and an empty construction queue. The factory is dragged from the industrial
// tab onto a free slot: the order goes to the server, and its answer brings the slot's tinted icon and the
// queue's tile. Cancelling the order before any work was done empties both again. Each stop is kept as a
// screenshot in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "GameWindowRig.h"

namespace {

// The main bar's Empire button and the goto button of the Empire list's first row (the home planet).
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kEmpireFrameEdge[] = {41, 300};
const GameWindowRig::Colour kEmpireFrame{120, 150, 200};
// The industrial tab's first entry (the factory) in the east panel.
const int kFirstEntry[] = {1012, 270};
// The planet slots' band at the reference size; the slots sit on a lattice of half cells (43 x 35 pixels)
// around its centre. Which of them are free depends on the home planet the match drew.
const int kSlotsBand[] = {560, 270, 210, 200};  // x, y, width, height
const int kBandCentre[] = {664, 372};
const int kHalfCell[] = {43, 35};
// The queue band: its first tile and the cancel button.
const int kFirstTile[] = {406, 580, 70, 70};
const int kCancelButton[] = {883, 623};

// The factory's amber (tools/make_gui_images.py), in the under-construction tint (0.55, 0.75, 1), and the
// drag image over a slot that refuses it (the overlay's refusal tint).
const GameWindowRig::Colour kTintedFactory{99, 97, 40};
const GameWindowRig::Colour kFactory{180, 130, 40};
const GameWindowRig::Colour kRefused{94, 6, 0};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

int pixelsNear(const GameWindowRig& rig, const int (&area)[4], const GameWindowRig::Colour& colour, int tolerance)
{
    int count = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 2)
        for (int x = area[0]; x < area[0] + area[2]; x += 2)
            if (near(rig.pixel(x, y), colour, tolerance))
                ++count;
    return count;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PlanetSlotsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    int slotRebuilds() const { return occurrences(rig.log("logGui.txt"), "planet slots ("); }

    GameWindowRig rig;
};

} // namespace

// Over 30 s: a skirmish start, the planet screen by the Empire list, and an order answered by the server.
TEST_F(PlanetSlotsWindow, AFactoryDroppedOnAFreeSlotIsOrderedQueuedAndCancelled)
{
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 90))
        << (rig.running() ? "the match did not start" : "the game ended");
    settle();
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.waitFor([&] { return near(rig.pixel(kEmpireFrameEdge[0], kEmpireFrameEdge[1]), kEmpireFrame, 14); }, 10))
        << "the Empire screen";
    settle();
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1]));
    ASSERT_TRUE(rig.waitFor([&] { return slotRebuilds() >= 1; }, 10)) << rig.log("logGui.txt");
    ASSERT_TRUE(rig.moveTo(700, 650));
    settle();
    rig.screenshot("planetslots-1-slots");
    // Buildings the home planet starts with may share a shade with the tinted factory: counted, not zero.
    const int tintedBefore = pixelsNear(rig, kSlotsBand, kTintedFactory, 24);

    // The factory over the slots until one takes it (a free, usable one); released there, the order goes
    // to the server and its answer rebuilds the slots.
    const int before = slotRebuilds();
    ASSERT_TRUE(rig.drag(kFirstEntry[0], kFirstEntry[1], kBandCentre[0], kBandCentre[1], false));
    bool taken = false;
    for (int ring = 0; ring <= 2 && !taken; ++ring)
        for (int j = -ring; j <= ring && !taken; ++j)
            for (int i = -ring; i <= ring && !taken; ++i) {
                if ((i + j) % 2 != 0 || (std::abs(i) != ring && std::abs(j) != ring))
                    continue;
                const int x = kBandCentre[0] + i * kHalfCell[0];
                const int y = kBandCentre[1] + j * kHalfCell[1];
                ASSERT_TRUE(rig.moveTo(x, y));
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                const int underCursor[] = {x - 30, y - 30, 60, 60};
                taken = pixelsNear(rig, underCursor, kRefused, 30) == 0;
            }
    ASSERT_TRUE(taken) << "no slot took the factory";
    settle();
    rig.screenshot("planetslots-2-over-the-slot");
    ASSERT_TRUE(rig.releaseButton());
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.waitFor([&] { return slotRebuilds() > before; }, 20)) << "the server's answer";
    settle();
    rig.screenshot("planetslots-3-ordered");
    rig.auditGui("planet-slots-ordered");
    EXPECT_GT(pixelsNear(rig, kSlotsBand, kTintedFactory, 24), tintedBefore + 20) << "the slot's tinted factory";
    EXPECT_GT(pixelsNear(rig, kFirstTile, kFactory, 30), 20) << "the queue's tile with the factory";

    // No work was done yet: the cancel aborts at once.
    const int ordered = slotRebuilds();
    ASSERT_TRUE(rig.click(kCancelButton[0], kCancelButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.waitFor([&] { return slotRebuilds() > ordered; }, 20)) << "the abort's answer";
    settle();
    rig.screenshot("planetslots-4-cancelled");
    EXPECT_EQ(pixelsNear(rig, kSlotsBand, kTintedFactory, 24), tintedBefore) << "the slot is free again";
    EXPECT_EQ(pixelsNear(rig, kFirstTile, kFactory, 30), 0) << "no tile";
    EXPECT_TRUE(rig.running());
}
