// Key maps: the file reader (duplicate modifiers refused, bad text), and the character a key types.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "core/KeyNames.h"
#include "core/Keymap.h"
#include "core/ResourceMananger.h"
#include "core/input/InputTestSupport.h"

namespace {

// Starts each test without a resource manager, so no key map from an earlier test can supply a
// character.
class KeymapTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceMananger::destroySingleton(); }
    void TearDown() override
    {
        // Key maps are released first because the release goes through the manager that the next
        // line destroys.
        ResourceMananger::getSingleton()->releaseCategory("Keymap", true);
        ResourceMananger::destroySingleton();
    }
    ProfileFolder folder;
};

// Program key codes, not typed letters: KEY_Z (24) types y with the en_US map and z with the
// German one.
const int32_t KEY_Z = 24, KEY_Y = 25, KEY_A = 0, KEY_1 = 26;

TEST_F(KeymapTest, SecondModifierWithTheSameIdIsRefusedWithItsKeys)
{
    // Both keymap elements are read, so id 0 occurs twice. The bytes C3 84 are UTF-8 for U+00C4;
    // in C3 28 the second byte is no continuation byte, which makes the text invalid.
    folder.write("map.xml",
                 "<keymap><modifier id=\"0\"><key id=\"A\">a</key></modifier></keymap>"
                 "<keymap><modifier id=\"0\"><key id=\"A\">x</key><key id=\"B\">b</key></modifier>"
                 "<modifier id=\"SHIFT\"><key id=\"A\">\xC3\x84</key><key id=\"B\">\xC3\x28</key></modifier></keymap>");
    ASSERT_TRUE(loadKeymapFile("map.xml"));
    EXPECT_EQ(getKeyCharacter(KEY_A, 0), L"a");
    EXPECT_EQ(getKeyCharacter(1, 0), L"");  // B came with the refused modifier
    // Refusal is per modifier: SHIFT from the second keymap element is kept although its neighbour
    // was refused.
    EXPECT_EQ(getKeyCharacter(KEY_A, 1), L"\u00C4");
    // Broken UTF-8 gives no character and a line naming file and key.
    EXPECT_EQ(getKeyCharacter(1, 1), L"");
    const auto lines = TempProfile::logLines("logLoca.txt");
    // One line in all, for the broken text; the refused modifier adds none to this log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("map.xml"), std::string::npos);
    EXPECT_NE(lines[0].find("'B'"), std::string::npos);
}

TEST_F(KeymapTest, TypedCharacterByModifiers)
{
    // Modifiers are bits, shift 1, control 2 and alt 4, so 3 is shift with control. Control or alt
    // alone stops A from typing, while space still types with control held.
    ASSERT_TRUE(loadKeymapFile(std::string(VR_CONTENT_DIR) + "/data/default/Keymap_en_US.xml"));
    const struct {
        int32_t key;
        int32_t modifiers;
        const wchar_t* typed;
    } cases[] = {
        {KEY_Z, 0, L"y"},   {KEY_Y, 0, L"z"},  {KEY_Z, 1, L"Y"},    {KEY_1, 1, L"!"},   {KEY_1, 0, L"1"},
        {KEY_A, 3, L"A"},   // shift wins over control
        {KEY_A, 2, L""},    {KEY_A, 4, L""},   {KEY_SPACE, 2, L" "}, {KEY_SPACE, 0, L" "}, {KEY_ESC, 0, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getKeyCharacter(c.key, c.modifiers), c.typed) << keyBindingName(c.key) << " " << c.modifiers;
}

TEST_F(KeymapTest, GermanMapTypesUmlauts)
{
    ASSERT_TRUE(loadKeymapFile(std::string(VR_CONTENT_DIR) + "/data/default/Keymap_de_DE.xml"));
    EXPECT_EQ(getKeyCharacter(keyCodeFromName("SEMICOLON"), 0), L"\u00F6");
    EXPECT_EQ(getKeyCharacter(keyCodeFromName("NUMBER_3"), 1), L"\u00A7");
    EXPECT_EQ(getKeyCharacter(KEY_Z, 0), L"z");
}

TEST_F(KeymapTest, MissingFilePrintsTheLoaderLine)
{
    std::ostringstream out;
    // The loader reports to std::cout, so its buffer is swapped for the call alone. It must be put
    // back before out is destroyed, or cout would keep a dangling buffer.
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const bool loaded = loadKeymapFile("data\\default\\Keymap_xx.xml");
    std::cout.rdbuf(old);
    EXPECT_FALSE(loaded);
    // The path appears as it was passed in, backslashes included.
    EXPECT_EQ(out.str(), "ProfileLoader : + + + Datei <data\\default\\Keymap_xx.xml> nicht vorhanden. \n");
    EXPECT_EQ(getKeyCharacter(KEY_A, 0), L"");
}

}  // namespace
