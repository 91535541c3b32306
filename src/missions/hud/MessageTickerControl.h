#pragma once
// The message ticker of the strategy HUD: ten text lines that show short messages, the oldest on top;
// from its time on the oldest fades out over a second while it rises 30 pixels, then it goes and the
// lines below move up. Created by the screen factory for the overlay "MessageTicker"; the client shows and
// hides it with the strategy HUD. Nothing in the game adds entries yet, so it shows empty lines.
#include <list>
#include <string>

#include <OgreColourValue.h>

#include "core/HighResTimer.h"
#include "gui/GuiControl.h"

struct TickerEntry {
    // Milliseconds on the ticker's clock at which the entry starts to fade.
    float time = 0.0f;
    // UTF-8, bracketed localisation keys allowed.
    std::string text;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
};

class MessageTickerControl : public GuiControl {
public:
    static constexpr int LINES = 10;
    // From this many entries on the oldest starts fading at once.
    static constexpr int FULL = 11;

    MessageTickerControl(GuiManager* manager, ContentPane* overlay);

    void init() override;
    bool update(float dt) override;

    // Entries are appended by whoever feeds the ticker; none does so far.
    void addEntry(const TickerEntry& entry);
    const std::list<TickerEntry>& getEntries() const { return entries; }
    HighResTimer& getClock() { return clock; }

private:
    HighResTimer clock;
    std::list<TickerEntry> entries;
    int entryCount = 0;
};
