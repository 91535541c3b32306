/*
 * Draws queued messages into fixed text lines, oldest first, and drops each one after its fade.
 * addEntry() only appends to the list; update() removes, fades and places the lines, comparing
 * each entry's time with the clock started in init().
 */
#include "missions/hud/MessageTickerControl.h"

#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/TextArea.h"

namespace {
const int kLeft = 20;
const int kFirstTop = 250;
const int kSecondTop = 280;
const int kLineHeight = 30;
const float kRisePerSecond = -30.0f;
const float kLifeAfterTimeMs = 1000.0f;

std::string lineName(int line) { return "MessageTicker/Text" + std::to_string(line); }
} // namespace

MessageTickerControl::MessageTickerControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
}

void MessageTickerControl::init()
{
    GuiControl::init();
    clock.start();
    if (mOverlay && mOverlay->getContentPanel())
        mOverlay->getContentPanel()->clearHover();
}

void MessageTickerControl::addEntry(const TickerEntry& entry)
{
    entries.push_back(entry);
    ++entryCount;
}

bool MessageTickerControl::update(float)
{
    const int startCount = entryCount;
    if (startCount <= 0 || !mGuiManager)
        return true;
    const float now = static_cast<float>(clock.getElapsedMicroseconds() * 0.001);
    if (now > entries.front().time + kLifeAfterTimeMs) {
        entries.pop_front();
        --entryCount;
    }
    TextArea* first = mGuiManager->getTextArea(lineName(0));
    if (!first)
        return true;
    if (entries.empty()) {
        first->setTextUtf8("");
        return true;
    }
    TickerEntry& oldest = entries.front();
    // Eleven entries are one more than the lines can show, so the oldest starts to fade now even
    // if its time is still ahead.
    if (startCount >= FULL && oldest.time > now)
        oldest.time = now;
    first->setTextUtf8(oldest.text);
    int offset = 0;
    if (oldest.time < now) {
        // 500 ms after the entry's time fading is 0.5: the alpha is 0.5, the offset -15 and the
        // top line stands at 235.
        const float fading = (now - oldest.time) * 0.001f;
        Ogre::ColourValue colour = oldest.colour;
        colour.a = 1.0f - fading;
        first->setColour(colour, false);
        offset = static_cast<int>(fading * kRisePerSecond);
    } else {
        first->setColour(oldest.colour, false);
    }
    first->setPosition(kLeft, kFirstTop + offset);
    auto entry = std::next(entries.begin());
    for (int line = 1; line < LINES; ++line) {
        TextArea* area = mGuiManager->getTextArea(lineName(line));
        // A missing text area uses up no entry; the entry goes to the next line that exists.
        if (!area)
            continue;
        if (entry != entries.end()) {
            area->setTextUtf8(entry->text);
            area->setColour(entry->colour, false);
            ++entry;
        } else {
            area->setTextUtf8("");
        }
        // The lower lines rise with the oldest: at offset -30 the second stands at 250, just where
        // it is drawn as the first once the oldest has gone.
        area->setPosition(kLeft, kSecondTop + offset + kLineHeight * (line - 1));
    }
    return true;
}
