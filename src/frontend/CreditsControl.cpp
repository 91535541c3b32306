/*
 * Fills a column with credits lines whenever the screen is shown, moves it upward frame by frame
 * and returns to the main menu on request. Showing runs buildColumn and then resetScrollPosition;
 * from there update places the name panel at startY minus the growing scrollOffset. lastEntryName
 * joins the two halves: buildColumn notes the last line it added, and update looks that line up to
 * decide when to stop.
 */
#include "frontend/CreditsControl.h"

#include <cmath>
#include <vector>

#include "audio/AudioManagers.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "frontend/CreditsList.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"

namespace {

// Width and height are given before the GUI scale; buildColumn multiplies them.
struct LineLook {
    int kind;
    const char* model;
    int width;
    int height;
};
// Kind 6 is absent because pictures take their own branch in buildColumn. A text kind not found
// here falls back to the model "Default/Text" and gets no size from this table.
const LineLook kLooks[] = {
    {1, "Default/Caption0", 600, 150}, {2, "Default/Caption1", 600, 150}, {3, "Default/Caption2", 600, 30},
    {4, "Default/Caption1", 600, 15},  {5, "Default/Caption1", 400, 200}, {7, "Default/Caption1", 600, 80},
};
const int kPictureKind = 6;

// Rounds to the nearest pixel, halves away from zero: 15 pixels at scale 1.5 are 22.5 and become
// 23.
int scaled(int pixels, float scale) { return static_cast<int>(std::lround(pixels * scale)); }

} // namespace

CreditsControl::CreditsControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

CreditsControl::~CreditsControl() = default;

void CreditsControl::init()
{
    GuiControl::init();
    // The receiver check keeps a repeated init from adding the sound receiver twice.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        if (!soundDispatcher.hasReceiver(sounds))
            soundDispatcher.addReceiver(sounds, false);
    if (!mGuiManager)
        return;
    mainPanel = mGuiManager->getElement("CreditsMainPanel");
    bottomPanel = mGuiManager->getElement("CreditsBottomPanel");
    namePanel = mGuiManager->getElement("CreditsNamePanel");
    backButton = mGuiManager->getButton("CreditsBackButton");
    // The height is just a starting value: buildColumn replaces it with the packed height but
    // keeps the panel's width.
    if (namePanel)
        namePanel->setSize(1500, 7000);
}

void CreditsControl::setActive(bool active)
{
    GuiControl::setActive(active);
    if (active) {
        buildColumn();
        resetScrollPosition();
        return;
    }
    // Hiding also re-arms scrolling: update switches it off at the end of the column, and neither
    // buildColumn nor resetScrollPosition switches it on again.
    if (namePanel)
        namePanel->removeAllChildren(true);
    lastEntryName.clear();
    scrolling = true;
}

int CreditsControl::windowHeight() const { return getRenderWindowSize().second; }

void CreditsControl::buildColumn()
{
    if (!namePanel)
        return;
    // The numbering of the lines restarts at "IDName1", so the old lines have to go before new
    // ones with the same names are added.
    namePanel->removeAllChildren(true);
    lastEntryName.clear();
    std::vector<CreditsEntry> entries;
    CreditsList::read(creditsFile, entries);
    const float s = mGuiManager ? mGuiManager->getScale() : 1.0f;
    ResourceTable<GuiTextureInfo>* textures =
        ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    for (size_t i = 0; i < entries.size(); ++i) {
        const CreditsEntry& entry = entries[i];
        // The number counts the entries of the file, not the lines shown: if entry 3 is a picture
        // without a texture, "IDName3" is left out and the next line is "IDName4".
        const std::string name = "IDName" + std::to_string(i + 1);
        Panel* line = nullptr;
        if (entry.kind == kPictureKind) {
            GuiTextureInfo* texture = textures ? textures->get(entry.text) : nullptr;
            if (!texture) {
                logGui("CreditsControl: no texture '" + entry.text + "' for a picture of the credits");
                continue;
            }
            line = new Panel(name, name, texture);
            line->caption = std::wstring(name.begin(), name.end());
            line->alignment[0] = line->alignment[1] = 2;
            line->positionType = 2;
            // A picture takes its texture's own size; the GUI scale is applied to text lines
            // alone.
            line->setSize(texture->size[0], texture->size[1]);
        } else {
            const LineLook* look = nullptr;
            for (const LineLook& candidate : kLooks)
                if (candidate.kind == entry.kind)
                    look = &candidate;
            auto* area = new TextArea(name, name, look ? look->model : "Default/Text");
            area->mAutoSize = false;
            area->mMultiLine = true;
            if (look)
                area->setSize(scaled(look->width, s), scaled(look->height, s));
            area->setTextUtf8(entry.text);
            line = area;
        }
        namePanel->add(line, -1, true);
        lastEntryName = name;
    }
    // The column keeps its width, so its lines stay centred in it; its height follows the lines.
    const int width = namePanel->getSize().first;
    namePanel->pack(true, false);
    namePanel->setSize(width, namePanel->getSize().second);
    namePanel->invalidateLayout();
}

void CreditsControl::resetScrollPosition()
{
    if (!namePanel)
        return;
    // In a window 1080 pixels high the column's position starts at 1080 - 100 = 980.
    namePanel->setPosition(namePanel->getPosition().first, windowHeight() - START_ABOVE_BOTTOM);
    startY = static_cast<float>(namePanel->getPosition().second + namePanel->positionOffset[1]);
    scrollOffset = 0.0f;
}

bool CreditsControl::update(float dt)
{
    if (!namePanel || !scrolling)
        return true;
    auto* last = lastEntryName.empty() ? nullptr : dynamic_cast<Panel*>(namePanel->findByName(lastEntryName));
    // The last line stops at or above the middle, 540 in a window 1080 high. An empty column has
    // no last line and stops at once.
    if (!last || last->getScreenPixelPosition().second <= windowHeight() / 2) {
        scrolling = false;
        return true;
    }
    // The position is worked out anew from startY rather than from the last rounded one. At 60
    // frames a second a step is about 0.58 pixels, and rounding step by step would distort the
    // speed.
    scrollOffset += SCROLL_SPEED * dt;
    namePanel->setPosition(namePanel->getPosition().first, static_cast<int>(std::lround(startY - scrollOffset)));
    return true;
}

void CreditsControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    if (event.mCommand != "credits_quit")
        return;
    if (Panel* center = mGuiManager ? mGuiManager->getElement("MainMenu/BackgroundCenterPanel") : nullptr)
        center->show();
    ScreenManager* screens = ScreenManager::getSingleton();
    const std::string& companion = screens->getBackgroundOverlay();
    if (screens->isScreenActive(getOverlayName())) {
        screens->hideScreen(getOverlayName());
        if (!companion.empty() && mGuiManager)
            mGuiManager->hide(companion);
    }
    if (!companion.empty() && mGuiManager)
        mGuiManager->show(companion);
    screens->showScreen("MainMenu");
}
