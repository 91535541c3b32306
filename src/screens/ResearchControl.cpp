/*
 * Collects changes as a dirty flag and rebuilds on the next update, which clears the class panels,
 * reads the local faction and makes one card for each researchable technology that has a class
 * panel. The cards report their clicks to handleAction, which either broadcasts the chosen
 * technology or fills the follow-up window. Follow-up cards replaced by a click on one of them are
 * parked and destroyed in update. The console command sends its grants through the same event
 * source as the choice of a project, but on other channels.
 */
#include "screens/ResearchControl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "screens/MainBarControl.h"
#include "screens/ScreenHost.h"
#include "screens/TechnologyPanel.h"

const char* const ResearchControl::SCREEN = "Research";
const char* const ResearchControl::POINTS_CAPTION = "Research/Caption/Points";
const char* const ResearchControl::FOLLOWUP_WINDOW = "Research/FollowupWindow";
const char* const ResearchControl::FOLLOWUP_PANE = "FollowupWindow/Center/ScrollPane";

namespace {

// Ties a technology class to the panel that takes its cards and to the texture of its icon.
struct ClassRow {
    const char* techClass;
    const char* panel;
    const char* icon;
};
// Searched from the top for an exact match, upper and lower case included. Two panels serve two
// classes each: shipEngines goes with shipEnergySystems and shipSupport with shipSpecial, so 14
// classes share 12 panels. A class without a row gets neither card nor icon.
const ClassRow kClasses[] = {
    {"shipConstructions", "Research/MainPanel/Overview/TechClass/ShipConstructions",
     "Icon/ShipComponentClasses/ShipConstructions"},
    {"shipEnergySystems", "Research/MainPanel/Overview/TechClass/EnergySystems", "Icon/ShipComponentClasses/Energy"},
    {"shipEngines", "Research/MainPanel/Overview/TechClass/EnergySystems", "Icon/ShipComponentClasses/Energy"},
    {"shipWeapons", "Research/MainPanel/Overview/TechClass/Weapons", "Icon/ShipComponentClasses/Weapon"},
    {"shipElectronics", "Research/MainPanel/Overview/TechClass/Electronics", "Icon/ShipComponentClasses/Electronics"},
    {"shipDefense", "Research/MainPanel/Overview/TechClass/ShipDefense", "Icon/ShipComponentClasses/Defense"},
    {"shipSpecial", "Research/MainPanel/Overview/TechClass/ShipSpecial", "Icon/ShipComponentClasses/Special"},
    {"shipSupport", "Research/MainPanel/Overview/TechClass/ShipSpecial", "Icon/ShipComponentClasses/Special"},
    {"planetIndustry", "Research/MainPanel/EmpireTech/TechClass/PlanetIndustry", "Icon/PlanetComponentClasses/Industry"},
    {"planetCulture", "Research/MainPanel/EmpireTech/TechClass/PlanetCulture", "Icon/PlanetComponentClasses/Culture"},
    {"planetResearch", "Research/MainPanel/EmpireTech/TechClass/PlanetResearch",
     "Icon/PlanetComponentClasses/Research"},
    {"planetDefense", "Research/MainPanel/EmpireTech/TechClass/PlanetDefense", "Icon/PlanetComponentClasses/Defense"},
    {"planetOrbital", "Research/MainPanel/EmpireTech/TechClass/PlanetOrbital", "Icon/PlanetComponentClasses/Orbital"},
    {"planetSpecial", "Research/MainPanel/EmpireTech/TechClass/PlanetSpecial", "Icon/PlanetComponentClasses/Special"},
};

// The packing orders of the two passes.
const char* const kShipPanels[] = {
    "Research/MainPanel/Overview/TechClass/EnergySystems", "Research/MainPanel/Overview/TechClass/Weapons",
    "Research/MainPanel/Overview/TechClass/ShipConstructions", "Research/MainPanel/Overview/TechClass/Electronics",
    "Research/MainPanel/Overview/TechClass/ShipDefense", "Research/MainPanel/Overview/TechClass/ShipSpecial"};
// clearTechClassPanels reads exactly six names from this array and from kShipPanels, so a change
// of either length must be made there too.
const char* const kEmpirePanels[] = {
    "Research/MainPanel/EmpireTech/TechClass/PlanetIndustry", "Research/MainPanel/EmpireTech/TechClass/PlanetCulture",
    "Research/MainPanel/EmpireTech/TechClass/PlanetResearch", "Research/MainPanel/EmpireTech/TechClass/PlanetDefense",
    "Research/MainPanel/EmpireTech/TechClass/PlanetOrbital", "Research/MainPanel/EmpireTech/TechClass/PlanetSpecial"};

// The index is both the slot in mTabs and the number showTab takes: 0 and 1 are the empire tabs, 2
// and 3 the ship tabs.
const char* const kTabs[] = {"MainPanel/TechClasses/EmpireTechBasic", "MainPanel/TechClasses/EmpireTechAdvanced",
                             "MainPanel/TechClasses/ShipTechBasic", "MainPanel/TechClasses/ShipTechAdvanced"};

const char* const kHeadline = "FollowupWindow/Headline";
const char* const kHeadlineIcon = "FollowupWindow/Headline/Icon";

// Colours for the names of required technologies in the follow-up window: kOwned when the local
// faction has the technology, kMissing when not.
const Ogre::ColourValue kOwned(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kMissing(0.525f, 0.047f, 0.0f, 1.0f);

// Channels of the technology listener.
enum Channel { SELECT = 0, GRANT_TREE = 2, GRANT = 3, GRANT_ALL = 4, GRANT_LEVEL = 5, GRANT_TREE_LEVEL = 6 };

// With start position 0, rfind can match only at the very beginning, so this is a prefix test:
// "planetOrbital" passes, "shipDefense" does not.
bool isPlanetClass(const std::string& techClass) { return techClass.rfind("planet", 0) == 0; }

// The cast cuts off the fraction, so a small size can vanish: 0.85 becomes 0 at scale 1 and 1 at
// scale 2.
int scaled(float value, float scale) { return static_cast<int>(value * scale); }

// A whole number from 0 to the highest research level; false for anything else.
bool parseLevel(const std::string& word, int& level)
{
    // Nine digits make at most 999999999, which fits even a 32-bit long, so strtol below cannot
    // overflow.
    if (word.empty() || word.size() > 9)
        return false;
    // Signs, blanks and trailing letters are refused here, because strtol would accept the first
    // two and silently stop at the last.
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    const long value = std::strtol(word.c_str(), nullptr, 10);
    Globals* globals = Globals::getSingleton();
    // The limit itself is allowed: with a maxLevel of 10, "10" passes and "11" fails. Without
    // Globals the limit is 0 and only level 0 passes. On failure the caller's level stays
    // untouched.
    const float maxLevel = globals ? globals->getNumberOrZero("research", "technologies", "maxLevel") : 0.0f;
    if (value < 0 || value > static_cast<long>(maxLevel))
        return false;
    level = static_cast<int>(value);
    return true;
}

} // namespace

ResearchControl::ResearchControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

// Defined here and not in the header, where VardaneContainer is only declared: destroying the
// unique_ptr elements of mPendingDeletes needs the complete type.
ResearchControl::~ResearchControl() = default;

const char* ResearchControl::classPanelName(const std::string& techClass)
{
    for (const ClassRow& row : kClasses)
        if (techClass == row.techClass)
            return row.panel;
    return nullptr;
}

const char* ResearchControl::classIconTexture(const std::string& techClass)
{
    for (const ClassRow& row : kClasses)
        if (techClass == row.techClass)
            return row.icon;
    return nullptr;
}

// Keeps the icon's present texture when the class has none, and accepts a null icon, so callers
// can pass a failed lookup straight in.
void ResearchControl::setTechClassIcon(Panel* icon, const std::string& techClass)
{
    const char* texture = classIconTexture(techClass);
    if (icon && texture)
        icon->setTexture(texture);
}

// Null is an ordinary result, for instance without a GUI manager; callers must test for it before
// use.
Panel* ResearchControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

// Keeps the pointers of the tabs and the follow-up window for the screen's life, while the class
// panels are looked up by name at each use. From the registration on, console words can reach
// consoleCommand until release takes it back.
void ResearchControl::init()
{
    GuiControl::init();
    for (int i = 0; i < 4; ++i)
        mTabs[i] = element(kTabs[i]);
    mFollowupWindow = element(FOLLOWUP_WINDOW);
    ConsoleCommandListener::registerListener(this);
}

// Takes back init's registration. The music receiver is removed here as well, since the screen can
// be released while still active, before setActive(false) has done it.
void ResearchControl::release()
{
    ConsoleCommandListener::unregisterListener(this);
    if (MessageReceiver* music = getMusicManagerReceiver())
        mMusicDispatcher.removeReceiver(music);
    GuiControl::release();
}

void ResearchControl::clearTechClassPanels()
{
    for (const char* const* names : {kShipPanels, kEmpirePanels})
        for (int i = 0; i < 6; ++i)
            if (Panel* panel = element(names[i]))
                panel->removeAllChildren();
}

// mSelectedPanel points at one of the cards removed here, so it must be forgotten with them; a
// later click would otherwise call setSelected through it. mResearchTechnology stays until
// refreshHeader reads it anew.
void ResearchControl::reset()
{
    clearTechClassPanels();
    mSelectedPanel = nullptr;
    mResearchableTechnologies.clear();
}

void ResearchControl::setActive(bool active)
{
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    if (active) {
        // The faction's research may have moved on while the screen was hidden, so each activation
        // asks for a rebuild.
        mDirty = true;
        ScreenHost* host = ScreenHost::get();
        mFaction = host ? host->getLocalFaction() : nullptr;
        // The receiver has to be added before the theme is broadcast, and on deactivation it is
        // removed only after the return message; in any other order it would miss one of them.
        if (music)
            mMusicDispatcher.addReceiver(music, false);
        MusicMessage theme;
        theme.name = SCREEN;
        mMusicDispatcher.broadcast(theme, MusicMessage::TRIGGER_EVENT);
        return;
    }
    MusicMessage back(static_cast<int32_t>(0));
    mMusicDispatcher.broadcast(back, MusicMessage::RETURN_TO_RACE_THEME);
    if (music)
        mMusicDispatcher.removeReceiver(music);
}

bool ResearchControl::update(float)
{
    // The order matters: reset empties panels and list, refreshHeader refills the list and sets
    // the current project, and both build passes read the two. Several invalidations before one
    // update cost a single rebuild.
    if (mDirty) {
        reset();
        refreshHeader();
        buildShipTechnologies();
        buildEmpireTechnologies();
        mDirty = false;
    }
    // The vector's unique_ptr elements own the parked cards, so clearing it destroys them.
    if (mDeletesPending) {
        mPendingDeletes.clear();
        mDeletesPending = false;
    }
    return true;
}

// Reads everything anew from the host. Without a local faction the points are 0, the list is empty
// and the project is null, and that null is passed on to the main bar too.
void ResearchControl::refreshHeader()
{
    ScreenHost* host = ScreenHost::get();
    mFaction = host ? host->getLocalFaction() : nullptr;
    mResearchPoints = mFaction && mFaction->resources ? mFaction->resources->getResearchPointsPerRound() : 0;
    if (TextArea* caption = mGuiManager ? mGuiManager->getTextArea(POINTS_CAPTION) : nullptr)
        caption->setTextUtf8("[points]: " + intToString(mResearchPoints));
    mResearchableTechnologies.clear();
    if (mFaction)
        mFaction->getResearchableTechnologies(mResearchableTechnologies);
    mResearchTechnology = mFaction ? mFaction->actualResearch : nullptr;
    updateMainBar();
}

// Ship classes that kClasses does not list find no panel and are passed over. All six panels are
// packed after the loop, even those without a card, so their size follows this build and not the
// last one.
void ResearchControl::buildShipTechnologies()
{
    for (Technology* technology : mResearchableTechnologies) {
        if (!technology || technology->techClass == "core" || isPlanetClass(technology->techClass))
            continue;
        if (const char* name = classPanelName(technology->techClass))
            if (Panel* panel = element(name))
                addTechnologyPanel(technology, panel);
    }
    for (const char* name : kShipPanels)
        packClassPanel(name);
}

// Reads the same list as the ship pass but takes only the "planet" classes that pass skips, so no
// technology gets a card in both.
void ResearchControl::buildEmpireTechnologies()
{
    for (Technology* technology : mResearchableTechnologies) {
        if (!technology || !isPlanetClass(technology->techClass))
            continue;
        if (const char* name = classPanelName(technology->techClass))
            if (Panel* panel = element(name))
                addTechnologyPanel(technology, panel);
    }
    for (const char* name : kEmpirePanels)
        packClassPanel(name);
}

void ResearchControl::packClassPanel(const std::string& name)
{
    Panel* panel = element(name);
    if (!panel)
        return;
    panel->pack(true, false);
    // The background frames the cards: as high as the class panel and its margin.
    if (Panel* background = element(name + "/Background")) {
        background->pack(true, false);
        // The panel's horizontal offset from its background serves as the vertical margin, once
        // above and once below. With the panel at x 12 and the background at x 4 it is 2 * 8 = 16,
        // so a panel 300 high gets a background 316 high.
        const int margin = 2 * (panel->getPosition().first - background->getPosition().first);
        background->setSize(background->getSize().first, panel->getOuterSize().second + margin);
    }
}

// Compares pointers, so mResearchTechnology must be current before the cards are built.
// Registering as listener is what brings the card's clicks to handleAction.
void ResearchControl::addTechnologyPanel(Technology* technology, Panel* classPanel)
{
    const bool selected = technology == mResearchTechnology;
    auto* panel = new TechnologyPanel(technology, selected, false);
    panel->addActionListener(this);
    if (selected)
        mSelectedPanel = panel;
    classPanel->add(panel, -1, true);
}

// A missing screen manager, a missing screen and a screen of another type all end as a null bar,
// and then nothing happens.
void ResearchControl::updateMainBar()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    if (auto* bar = dynamic_cast<MainBarControl*>(screens ? screens->getScreen("MainBarAndButtons") : nullptr))
        bar->setResearchTechnology(mResearchTechnology);
}

Panel* ResearchControl::followupInner() const
{
    auto* pane = dynamic_cast<ScrollPane*>(element(FOLLOWUP_PANE));
    return pane ? pane->getInnerPanel() : nullptr;
}

// Makes one card per follow-up technology: its own panel, then a row for each technology it
// requires. With replace the present cards are taken out first; without it the new ones join what
// the pane holds. A null technology changes nothing, and without the scroll pane only the headline
// and its icon are set.
void ResearchControl::showFollowups(Technology* technology, bool replace)
{
    if (!technology)
        return;
    const float s = mGuiManager ? mGuiManager->getScale() : 1.0f;
    auto* pane = dynamic_cast<ScrollPane*>(element(FOLLOWUP_PANE));
    Panel* inner = pane ? pane->getInnerPanel() : nullptr;
    if (replace && inner) {
        // The click that got here came from one of these cards: they go at the next update.
        const std::vector<VardaneContainer*> cards = inner->getChildren();
        // Walks a copy, because removeChild changes the inner panel's own list. Each card must
        // survive its removal, since mPendingDeletes becomes its owner.
        for (VardaneContainer* card : cards) {
            inner->removeChild(card, false);
            mPendingDeletes.emplace_back(card);
        }
        mDeletesPending = !mPendingDeletes.empty();
        pane->layout();
    }
    setTechClassIcon(element(kHeadlineIcon), technology->techClass);
    if (TextArea* headline = mGuiManager ? mGuiManager->getTextArea(kHeadline) : nullptr)
        headline->setTextUtf8(technology->name);
    if (!inner)
        return;
    ScreenHost* host = ScreenHost::get();
    Faction* faction = host ? host->getLocalFaction() : nullptr;
    // Null entries and technologies marked diamond get no card.
    for (Technology* follower : technology->followTechnologies) {
        if (!follower || follower->diamond)
            continue;
        auto* card = new Panel("followerBack" + follower->id, "followerBack" + follower->id,
                               std::make_unique<FlowLayout>(1, scaled(5, s), true, false, true, 0.0f),
                               {scaled(400, s), scaled(150, s)}, "AncestryPanel/Normal");
        auto* panel = new TechnologyPanel(follower, false, true);
        panel->addActionListener(this);
        card->add(panel, -1, true);
        const int gap = scaled(0.85f, s);
        const int margins[4] = {gap, 0, gap, 0};
        for (Technology* required : follower->requiredTechnologies) {
            if (!required)
                continue;
            auto* row = new Panel("techNameBack" + required->id, "techNameBack" + required->id,
                                  std::make_unique<BorderLayout>(true, true, false, margins),
                                  {1, scaled(25, s)}, std::string());
            // The card's layout does not stretch its rows: a row takes the card's inner width itself.
            row->setSize(std::max(1, card->getContentSize().first), scaled(25, s));
            auto* icon = new Panel("techclassIcon/" + required->id, "techclassIcon/" + required->id);
            icon->setSize(scaled(25, s), scaled(25, s));
            setTechClassIcon(icon, required->techClass);
            auto* name = new TextArea("techName/" + required->id, "techName/" + required->id, "Default/Text");
            name->setModel("Default/TextXL/Left");
            name->setTextUtf8(required->name);
            // Without a local faction nothing counts as owned, and every name takes the kMissing
            // colour.
            name->setColour(faction && faction->hasTechnology(required) ? kOwned : kMissing, true);
            row->add(icon, BorderLayout::WEST, true);
            row->add(name, BorderLayout::CENTER, true);
            card->add(row, -1, true);
        }
        // Sizes are settled from the inside out: the card once all its rows are in, then the inner
        // panel around it, then the pane.
        card->pack(true, false);
        inner->add(card, -1, true);
        // The inner panel grows with its cards, so the pane has a range to scroll.
        inner->pack(true, false);
        pane->layout();
    }
}

// Shows one tab and hides the other three; tabs that init did not find are passed over.
void ResearchControl::showTab(int which)
{
    for (int i = 0; i < 4; ++i)
        if (mTabs[i])
            mTabs[i]->setVisible(i == which, false);
}

// The command string selects the action, and for the two technology commands mText holds the key
// into the "Technologies" registry. Commands not listed here get only the base class's handling.
void ResearchControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "close_overlay") {
        ScreenManager::getSingleton()->hideScreen(SCREEN);
    } else if (command == "cmd_start_research") {
        auto* source = dynamic_cast<TechnologyPanel*>(event.mSource);
        // Another click on the chosen card sends nothing. A source that is no TechnologyPanel gets
        // past this test and leaves mSelectedPanel null below.
        if (source && source == mSelectedPanel)
            return;
        auto* technology = ResourceMananger::getSingleton()->getResource<Technology>("Technologies", event.mText);
        if (!technology)
            return;
        TechnologyMessage message(TechnologyMessage::FROM_SCREEN, technology->numberId);
        mEventSource.broadcast(message, SELECT);
        // Set without waiting for an answer; the next rebuild puts the faction's actualResearch in
        // its place.
        mResearchTechnology = technology;
        updateMainBar();
        // The old card has to lose its mark before the pointer to it is overwritten.
        if (mSelectedPanel)
            mSelectedPanel->setSelected(false);
        mSelectedPanel = source;
    } else if (command == "cmd_show_tech_followups") {
        auto* technology = ResourceMananger::getSingleton()->getResource<Technology>("Technologies", event.mText);
        auto* source = dynamic_cast<TechnologyPanel*>(event.mSource);
        // Only a click on a card inside the follow-up window replaces its cards; one from a class
        // panel adds to the pane.
        showFollowups(technology, source && source->isFollowupCard());
        if (mFollowupWindow && !mFollowupWindow->isVisible())
            mFollowupWindow->showAsPopup(false);
    } else if (command == "cmd_close_followup_window") {
        if (mFollowupWindow)
            mFollowupWindow->setVisible(false, false);
        // The pane must be emptied on closing, because the next opening from a class panel adds
        // its cards without removing any.
        if (auto* pane = dynamic_cast<ScrollPane*>(element(FOLLOWUP_PANE)))
            pane->clearContent(true);
    } else if (command == "show_empire_tech_basic" || command == "show_ship_tech_basic") {
        auto* button = dynamic_cast<Button*>(event.mSource);
        // An event from a button that is now switched off changes no tab. A source that is no
        // Button is let through.
        if (button && !button->isToggled())
            return;
        showTab(command == "show_empire_tech_basic" ? 0 : 2);
    } else if (command == "show_empire_tech_advanced") {
        showTab(1);
    } else if (command == "show_ship_tech_advanced") {
        showTab(3);
    }
}

// ---- the console ----

void ResearchControl::print(const std::wstring& text) const
{
    // Without a console the text is dropped.
    if (ConsoleSink* console = getConsole())
        console->addLine(text);
}

// The meaning of value depends on the channel: a technology's number id for GRANT, a level for the
// two level channels, a core for GRANT_TREE, and -1 for GRANT_ALL. The line printed confirms the
// sending, not a result.
void ResearchControl::sendTechnology(int channel, int value, int techCore)
{
    TechnologyMessage message(TechnologyMessage::FROM_SCREEN, value, techCore);
    mEventSource.broadcast(message, channel);
    print(L"+++ command ok");
}

// Returns false only for a word other than "give"; a faulty "give" still counts as handled and
// gets its message here.
bool ResearchControl::consoleCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    if (word != "give")
        return false;
    if (!giveCommand(arguments))
        print(L"--- command failed, try help");
    return true;
}

// False means the form was not understood: fewer than two arguments or an unknown first word. A
// known form with a bad value prints its own message and returns true, so the general failure line
// does not follow it.
bool ResearchControl::giveCommand(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2)
        return false;
    const std::string& what = arguments[0];
    if (what == "tech") {
        // Tested before the lookups, so "all" is never taken for a technology's id.
        if (arguments[1] == "all") {
            sendTechnology(GRANT_ALL, -1, -1);
            return true;
        }
        ResourceMananger* registry = ResourceMananger::getSingleton();
        Technology* technology = registry->getResource<Technology>("Technologies", arguments[1]);
        // The second registry is asked only when the first knows no such id, so a number id can be
        // typed as well.
        if (!technology)
            technology = registry->getResource<Technology>("TechnologiesNumberId", arguments[1]);
        if (!technology) {
            print(L"--- tech not found");
            return true;
        }
        sendTechnology(GRANT, technology->numberId, -1);
        return true;
    }
    if (what == "techlevel") {
        int level = 0;
        if (!parseLevel(arguments[1], level)) {
            print(L"--- no techlevel set");
            return true;
        }
        sendTechnology(GRANT_LEVEL, level, -1);
        return true;
    }
    if (what == "core") {
        const int32_t core = TechCores::fromName(arguments[1]);
        if (core < 0) {
            print(L"--- core not found");
            return true;
        }
        // With two arguments the core travels as the value on channel 2. With a third, the level
        // becomes the value and the core moves to techCore: a level of 3 is sent as value 3 on
        // channel 6.
        if (arguments.size() < 3) {
            sendTechnology(GRANT_TREE, core, -1);
            return true;
        }
        int level = 0;
        if (!parseLevel(arguments[2], level)) {
            print(L"--- no techlevel set");
            return true;
        }
        sendTechnology(GRANT_TREE_LEVEL, level, core);
        return true;
    }
    return false;
}
