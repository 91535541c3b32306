#pragma once
// The tile of one entry of a planet's construction queue on the planet management screen: a toggle button
// of the group "constructionQueue" with the icon of what is built, a progress bar and the rounds still
// needed. Built by the screen at each queue rebuild and owned by the queue container; the planet is
// borrowed. It keeps the entry's id and looks the entry up on the planet, since the client replaces a
// planet's queue whenever the server's answer arrives.
#include <cstdint>
#include <string>

#include "gui/Panel.h"

class ActionListener;
class Button;
struct ConstructionQueueElement;
class Planet;
class PlanetDynamics;
class TextArea;

class ConstructionQueueView : public Panel {
public:
    static const char* const TOGGLE_GROUP;
    static const char* const SELECT_COMMAND;

    // listener: the screen, whose selection command the button fires; may be null.
    ConstructionQueueView(const ConstructionQueueElement& entry, Planet* planet, ActionListener* listener);
    ~ConstructionQueueView() override;

    // Rewrites the rounds still needed from the production of the given state, the planet's own without.
    void updateEta(const PlanetDynamics* production);
    // Only a right click is consumed, unseen; every other click belongs to the button.
    bool mousePressed(GameMessage& event) override;

    // The fraction of the production done: 1 without positive remaining points or production cost.
    static float progressOf(float remaining, float cost);
    // "-" without production; the remaining points themselves without an owner; else the rounds.
    static std::string etaText(float remaining, bool owned, double production);

    int32_t getEntryId() const { return mEntryId; }
    Button* getButton() const { return mButton; }
    TextArea* getEtaText() const { return mEtaText; }

private:
    const ConstructionQueueElement* entry() const;

    Planet* mPlanet;
    int32_t mEntryId;
    Button* mButton = nullptr;
    TextArea* mEtaText = nullptr;
};
