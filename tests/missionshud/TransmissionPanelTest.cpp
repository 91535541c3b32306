// The dialog's speaker panel on the shipped glass pane and the main bar's round button, on the recording
// renderer: one panel for every speaker with its elements kept, the texts as bracketed keys (translated
// when the tables hold them), and the round button's states with and without its toggle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Localization.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "missions/MissionManager.h"
#include "missions/hud/MissionHud.h"
#include "missions/hud/TransmissionPanel.h"
#include "support/ShippedGui.h"

namespace {

// Shows dialog sentences through MissionHud and inspects the panel it puts on the glass pane, then
// switches the main bar's round button through the same HUD. A sentence id and a speaker id go in;
// the portrait texture, the translated name and the text come out on a panel that is created by
// the first call and reused until it is removed. The translations must be loaded for the texts to
// resolve, and the HUD has to go before the GUI it works on.
class TransmissionPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        loadTranslations("loc\\translations.xml", "en_US");
        gui = shippedgui::load();
        hud = std::make_unique<MissionHud>(gui);
    }
    void TearDown() override
    {
        hud.reset();
        // Before the registry goes with the GUI: its tear-down frees the tables, not their records.
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
        shippedgui::release();
        Globals::destroySingleton();
        std::filesystem::current_path(previousFolder);
    }
    // The speaker panel becomes a child of this content panel, so its child count tells a reused
    // panel from a second one.
    Panel* glass() const { return gui->getOverlay("GlassPane")->getContentPanel(); }
    Button* roundButton() const
    {
        VardaneContainer* found = gui->getOverlay("MainBarAndButtons")->findByName(
            "MainBarAndButtons/Button/NextRound");
        // Gives null both when no such element exists and when it is no Button, so the tests
        // assert the result before using it.
        return found ? dynamic_cast<Button*>(found) : nullptr;
    }
    static GuiTextureInfo* texture(const std::string& id)
    {
        // Textures are compared by pointer: equal pointers mean the same registered resource.
        return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
    }
    // Reads the display text, where a bracketed key has been replaced by its translation, and not
    // the source text.
    static std::string shown(TextArea* area) { return wideToUtf8(area->getDisplayText()); }

    std::filesystem::path previousFolder;
    GuiManager* gui = nullptr;
    std::unique_ptr<MissionHud> hud;
};

TEST_F(TransmissionPanelTest, TwoSpeakersShareOnePanelAndItsElements)
{
    const size_t before = glass()->getChildren().size();
    hud->showTransmission("e01_dlg_1", "commander");
    TransmissionPanel* panel = hud->getTransmissionPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(glass()->getChildren().size(), before + 1);
    // The id and the name come from the first sentence shown.
    EXPECT_EQ(panel->getId(), "TransmissionPanel/id/e01_dlg_1");
    EXPECT_EQ(panel->getName(), "TransmissionPanel/name/e01_dlg_1");
    EXPECT_EQ(panel->getSize(), std::make_pair(230, 420));
    EXPECT_TRUE(panel->isVisible());
    // Below the letterbox's upper bar, at the left edge.
    EXPECT_GE(panel->getPosition().second, 720 / 8);
    EXPECT_LT(panel->getPosition().first, 40);
    // Asserted first because a missing texture is null, and a portrait without a texture would
    // then compare equal to it.
    ASSERT_NE(texture("Avatars/Transmissions/commander"), nullptr);
    EXPECT_EQ(panel->getPortrait()->getTextureInfo(), texture("Avatars/Transmissions/commander"));
    EXPECT_EQ(panel->getTextureInfo(), texture("Hud/ShipListBackground"));
    EXPECT_EQ(shown(panel->getSpeakerName()), "Commander");
    EXPECT_EQ(shown(panel->getSpeakerText()), "Commander on the bridge. The sector is quiet, for now.");
    // These pointers are kept so that the second speaker can be shown to reuse the very same
    // elements with new content.
    TextArea* name = panel->getSpeakerName();
    TextArea* text = panel->getSpeakerText();
    Panel* portrait = panel->getPortrait();

    // Hiding leaves the panel on the glass pane; the next speaker gets it back, and the child
    // count stays at one more than before.
    hud->hideTransmission();
    EXPECT_FALSE(panel->isVisible());
    hud->showTransmission("e01_dlg_2", "pilot");
    EXPECT_EQ(hud->getTransmissionPanel(), panel);
    EXPECT_EQ(glass()->getChildren().size(), before + 1);
    EXPECT_EQ(panel->getSpeakerName(), name);
    EXPECT_EQ(panel->getSpeakerText(), text);
    EXPECT_EQ(panel->getPortrait(), portrait);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(portrait->getTextureInfo(), texture("Avatars/Transmissions/pilot"));
    EXPECT_EQ(shown(name), "Flagship pilot");
    EXPECT_EQ(shown(text), "Flagship reporting. All systems green.");

    // Removing, unlike hiding, takes the panel off the glass pane and makes the HUD forget it.
    hud->removeTransmission();
    EXPECT_EQ(hud->getTransmissionPanel(), nullptr);
    EXPECT_EQ(glass()->getChildren().size(), before);
}

TEST_F(TransmissionPanelTest, UntranslatedIdAndPersonaShowTheirKeys)
{
    hud->showTransmission("no_such_sentence", "nobody");
    TransmissionPanel* panel = hud->getTransmissionPanel();
    ASSERT_NE(panel, nullptr);
    // A key without a translation stays visible in its brackets. The sentence id is the key as it
    // is, while the speaker id gets the prefix "story_names_".
    EXPECT_EQ(shown(panel->getSpeakerText()), "[no_such_sentence]");
    EXPECT_EQ(shown(panel->getSpeakerName()), "[story_names_nobody]");
}

TEST_F(TransmissionPanelTest, RoundButtonIsDisabledAndEnabledInItsToggleState)
{
    Button* button = roundButton();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getState(), Button::NORMAL);
    // Disabling must not lose the toggle: NORMAL goes to DISABLED and back, and TOGGLED goes to
    // TOGGLED_DISABLED and back.
    hud->setRoundButtonEnabled(false);
    EXPECT_EQ(button->getState(), Button::DISABLED);
    EXPECT_FALSE(button->isEnabled());
    hud->setRoundButtonEnabled(true);
    EXPECT_EQ(button->getState(), Button::NORMAL);
    EXPECT_TRUE(button->isEnabled());

    button->toggle(false);
    // Checks the starting point of the second half, since an untoggled button would only repeat
    // the first.
    ASSERT_TRUE(button->isToggled());
    hud->setRoundButtonEnabled(false);
    EXPECT_EQ(button->getState(), Button::TOGGLED_DISABLED);
    hud->setRoundButtonEnabled(true);
    EXPECT_EQ(button->getState(), Button::TOGGLED);
}

// Every sentence of the shipped campaign dialogs shows its speaker's portrait, name and text.
TEST_F(TransmissionPanelTest, EveryShippedSentenceHasItsSpeakersPortraitNameAndText)
{
    // The path is relative and resolves because set-up moved into the content folder.
    TiXmlDocument dialogs("data/missions/CampaignDialogs.xml");
    ASSERT_TRUE(dialogs.LoadFile());
    int sentences = 0;
    for (const TiXmlElement* dialog = dialogs.RootElement()->FirstChildElement("dialog"); dialog;
         dialog = dialog->NextSiblingElement("dialog"))
        for (const TiXmlElement* sentence = dialog->FirstChildElement("sentence"); sentence;
             sentence = sentence->NextSiblingElement("sentence")) {
            const std::string id = sentence->Attribute("id");
            const std::string speaker = sentence->Attribute("speakerId");
            // The sentences follow each other without hiding in between, so each call also has to
            // replace the previous speaker's content.
            hud->showTransmission(id, speaker);
            TransmissionPanel* panel = hud->getTransmissionPanel();
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(texture("Avatars/Transmissions/" + speaker), nullptr) << speaker;
            EXPECT_EQ(panel->getPortrait()->getTextureInfo(), texture("Avatars/Transmissions/" + speaker)) << id;
            // A bracket at position 0 marks an untranslated key. Without any bracket the search
            // gives npos, which passes, and so does a bracket later in the text.
            EXPECT_NE(shown(panel->getSpeakerName()).find_first_of('['), 0u) << id << ": " << speaker;
            EXPECT_NE(shown(panel->getSpeakerText()).find_first_of('['), 0u) << id;
            ++sentences;
        }
    // Guards the loops: a file without dialogs or sentences would otherwise pass without a single
    // check.
    EXPECT_GT(sentences, 30);
}

} // namespace
