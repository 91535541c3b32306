#pragma once
// One technology card of the research screen, built from the template "Research/TechnologyPanel": name,
// progress bar, rounds left, tech core icon, the components and hulls it unlocks and its passive bonuses. A
// click starts its research (not on a card of the follow-up window); its follow-ups button asks for the
// follow-up window. Both go to the listeners of its action source. Owned by the class panel or card holding it.
#include <string>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class PassiveBonus;
class ShipHull;
class Technology;

class TechnologyPanel : public Panel, public ActionListener, public ActionSource {
public:
    static const char* const TEMPLATE;         // "Research/TechnologyPanel"
    static const char* const NORMAL;           // "Research/Tech/Background/Normal"
    static const char* const HOVERED;          // "Research/Tech/Background/NormalHovered"
    static const char* const SELECTED;         // "Research/Tech/Background/Selected"
    static const char* const FOLLOWUPS_BUTTON; // "Technology/ShowTechFollowups"

    TechnologyPanel(Technology* technology, bool selected, bool followupFlag);
    ~TechnologyPanel() override;

    void setSelected(bool selected);
    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    // The follow-ups button's action.
    void handleAction(ActionEvent& event) override;
    ActionSource* getActionSource() override { return this; }

    std::vector<ShipHull*> getHulls() const;
    std::vector<PassiveBonus*> getPassiveBonuses() const;
    Technology* getTechnology() const { return mTechnology; }
    bool isSelected() const { return mSelected; }
    bool isFollowupCard() const { return mFollowupFlag; }

    // The progress bar's width: p / c of the outer width, truncated; 0 for a cost of 0 or less.
    static int progressWidth(int progress, int cost, int outerWidth);
    // "+15%" or, for a name beginning with "decreased_" or "reduced_", "-15%".
    static std::string bonusText(const std::string& name, float value);
    // The core icon's texture, empty for a core without one.
    static std::string coreIconTexture(int techCore);

private:
    void build();
    Panel* part(const std::string& name);
    void setCoreIcon();
    int unlockIconSide(const Panel& row) const;
    void addComponentIcons();
    void addBonusRows();
    void addHullIcons();
    void playSound(int soundEvent);

    Technology* mTechnology;
    bool mSelected;
    bool mFollowupFlag;
    Panel* mFollowupsButton = nullptr;
    float mScale = 1.0f;
};
