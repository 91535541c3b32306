// The diplomacy screen's guild half: the four guild bars, the choxid gifts, the bonus buttons with their
// star marks and the headlines with the rounds until the next bonus.
#include "screens/DiplomacyControl.h"

#include <cctype>

#include <OgreColourValue.h>

#include "core/DiplomacyMessage.h"
#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/GuildTypes.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "screens/GuildsProgressBar.h"
#include "screens/ScreenHost.h"

namespace {

// Guild numbers run from 1 to kGuildCount, while the member arrays start at 0, so each access to
// them goes through guild - 1.
const int kGuildCount = 4;
const int kBonusCount = 5;
const int kGiftChannel = 7;
const int kBonusChannel = 8;
const Ogre::ColourValue kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
const char* const kStarName = "GuildBonusOverlay/Star";
const int kStarSize = 16;

// Guards the array accesses of the getters: 0 and 5 are rejected, 1 to 4 pass.
bool isGuildIndex(int guild) { return guild >= 1 && guild <= kGuildCount; }

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Builds ids of the form guild/Bonus3/Enabled. The part is "Enabled" for the button and "Overlay"
// for the panel that holds its stars.
std::string bonusElement(int guild, int bonus, const char* part)
{
    return guildTypeToString(guild) + "/Bonus" + std::to_string(bonus) + "/" + part;
}

Faction* localFaction()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getLocalFaction() : nullptr;
}

} // namespace

GuildsProgressBar* DiplomacyControl::getGuildBar(int guild) const
{
    return isGuildIndex(guild) ? mGuildBars[guild - 1] : nullptr;
}

int DiplomacyControl::getGuildLevel(int guild) const { return isGuildIndex(guild) ? mGuildLevels[guild - 1] : 0; }

// For each guild, looks up the centre panel first and creates the bar only when there is one to
// add it to. The screen registers as the bar's action listener before the bar goes into the panel.
void DiplomacyControl::buildGuildPanels()
{
    for (int guild = 1; guild <= kGuildCount; ++guild) {
        const std::string name = guildTypeToString(guild);
        Panel* center = mGuiManager ? mGuiManager->getElement(name + "/Inner/Center") : nullptr;
        if (!center) {
            // The overlay lacks the guild's panel: no bar to show, and none left without an owner.
            mGuildBars[guild - 1] = nullptr;
            continue;
        }
        auto* bar = new GuildsProgressBar(guild);
        mGuildBars[guild - 1] = bar;
        bar->addActionListener(this);
        center->add(bar, bar->layoutConstraint, true);
        // The amounts are optional: an overlay without this box still gets its bar, and sendGift
        // then finds no row to read.
        if (ComboBox* box = mGuiManager->getComboBox(name + "/Headline/ChoxidSelection")) {
            for (const char* amount : {"50", "100", "250"})
                box->addItem(amount, amount, std::stoi(amount), nullptr);
            box->selectItem("50");
        }
    }
}

void DiplomacyControl::updateGuildBars()
{
    // Run this before updateBonusButtons, which reads the levels stored here. A guild without a
    // bar gets level 0, and that leaves all its bonus buttons off.
    for (int guild = 1; guild <= kGuildCount; ++guild)
        mGuildLevels[guild - 1] = mGuildBars[guild - 1] ? mGuildBars[guild - 1]->update() : 0;
}

void DiplomacyControl::updateBonusButtons()
{
    for (int guild = 1; guild <= kGuildCount; ++guild)
        updateBonusButton(mGuildLevels[guild - 1], guild);
}

// Brings a bonus button, its caption colour and its stars to the same state. The button and the
// overlay are looked up separately, so one is still updated when the other is absent.
void DiplomacyControl::setBonusButton(int guild, int bonus, bool pressable)
{
    if (auto* button = mGuiManager ? mGuiManager->getButton(bonusElement(guild, bonus, "Enabled")) : nullptr) {
        // Enabled or not, the toggled look keeps its own states (4 and 5 against 1 and 2).
        button->setEnabled(pressable);
        if (TextArea* caption = button->getCaption())
            caption->setColour(pressable ? kWhite : kGrey, true);
        button->setDirty(true);
    }
    if (Panel* overlay = mGuiManager ? mGuiManager->getElement(bonusElement(guild, bonus, "Overlay")) : nullptr)
        fillGuildBonusOverlay(overlay, bonus, pressable);
}

void DiplomacyControl::disableBonusButtons(int guild)
{
    for (int bonus = 1; bonus <= kBonusCount; ++bonus)
        setBonusButton(guild, bonus, false);
}

void DiplomacyControl::updateBonusButton(int level, int guild)
{
    // Everything goes off first and at most the button of the current level comes back. At level
    // 3, bonuses 1, 2, 4 and 5 stay grey and bonus 3 follows isGuildBonusReady.
    disableBonusButtons(guild);
    // Level 0 or a level above 5 has no button, so the guild stays switched off.
    if (level < 1 || level > kBonusCount)
        return;
    Faction* faction = localFaction();
    setBonusButton(guild, level, faction && faction->isGuildBonusReady(guild, level));
}

void DiplomacyControl::fillGuildBonusOverlay(Panel* overlay, int bonus, bool enabled)
{
    if (!overlay)
        return;
    // The overlay is filled again on every state change, twice in one updateBonusButton for the
    // current level. Without this the stars would pile up.
    overlay->removeAllChildren();
    const char* texture = enabled ? "Icon/GuildBonus/Overlay/Enabled" : "Icon/GuildBonus/Overlay/Disabled";
    GuiManager* gui = GuiManager::getSingleton();
    // The cast cuts the scaled size to whole pixels: a scale of 1.5 gives 24, a scale of 1.3 gives
    // 20 from 20.8.
    const int size = static_cast<int>(kStarSize * (gui ? gui->getScale() : 1.0f));
    // Bonus 1 and numbers out of range get no star and bonus 5 gets four, so the index into
    // corners cannot pass its last entry.
    const int stars = bonus >= 2 && bonus <= kBonusCount ? bonus - 1 : 0;
    // Top left, top right, bottom left, bottom right.
    static const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::string fullName = kStarName;
    for (int i = 0; i < stars; ++i) {
        // Siblings need names of their own: each next star drops one more leading character.
        const std::string name = fullName.substr(static_cast<size_t>(i));
        auto* star = new Panel(name, name);
        star->setSize(size, size);
        star->setTexture(texture);
        star->positionType = 2;
        star->alignment[0] = corners[i][0];
        star->alignment[1] = corners[i][1];
        overlay->add(star, star->layoutConstraint, true);
    }
}

void DiplomacyControl::updateGuildHeadline(int guild)
{
    if (!isGuildIndex(guild))
        return;
    Faction* faction = localFaction();
    int counter = 0;
    int level = 0;
    if (faction) {
        // Uses find because operator[] would insert an entry for a guild that has none. A missing
        // entry counts as 0.
        auto found = faction->guildsAccessCounter.find(guild);
        counter = found == faction->guildsAccessCounter.end() ? 0 : found->second;
        level = faction->getGuildLevel(guild);
    }
    const std::string name = guildTypeToString(guild);
    // The timer's key is the guild name with the level appended, so level 2 reads the entry ending
    // in 2. Without a local faction, level 0 is asked for.
    const int timer = getGlobalNumber("guilds", "bonusTimer", name + std::to_string(level));
    std::string text = name;
    // Widened before subtracting so that extreme values cannot overflow. A timer of 10 and a
    // counter of 7 add "(Bonus in: 3)"; at 0 or below the headline is the bare name.
    const long long left = static_cast<long long>(timer) - counter;
    if (left >= 1)
        text += " (Bonus in: " + std::to_string(left) + ")";
    if (TextArea* headline = mGuiManager ? mGuiManager->getTextArea("Guilds/" + name + "/Headline") : nullptr)
        headline->setTextUtf8(text);
}

void DiplomacyControl::activateGuildBonus(int guild, int bonus)
{
    // Not pressable again before the server has answered.
    disableBonusButtons(guild);
    sendGuild(kBonusChannel, guild, bonus);
}

void DiplomacyControl::sendGuild(int channel, int guild, int amount)
{
    DiplomacyMessage message = DiplomacyMessage::withDetails(localFactionId(), guild, amount);
    dispatchGameMessage(message, mEventSource, channel);
}

void DiplomacyControl::sendGift(int guild)
{
    ComboBox* box =
        mGuiManager ? mGuiManager->getComboBox(guildTypeToString(guild) + "/Headline/ChoxidSelection") : nullptr;
    List* list = box ? box->getList() : nullptr;
    auto* row = list ? dynamic_cast<ListRow*>(list->getCurrentRow()) : nullptr;
    // With no box, no list or no current row, the click sends nothing.
    if (row)
        sendGuild(kGiftChannel, guild, row->mValue);
}

// Tries the gift and bonus command of each guild in turn and returns true once one has been
// carried out. False means the command is not a guild command, or its bonus digit is out of range.
bool DiplomacyControl::handleGuildCommand(const std::string& command)
{
    for (int guild = 1; guild <= kGuildCount; ++guild) {
        const std::string lower = lowerCase(guildTypeToString(guild));
        if (command == "cmd_gift_" + lower) {
            sendGift(guild);
            return true;
        }
        const std::string bonusPrefix = "activate_" + lower + "_bonus";
        // Exactly one character may follow the prefix, so back() is the whole bonus number and a
        // command ending in bonus12 does not match.
        if (command.size() == bonusPrefix.size() + 1 && command.compare(0, bonusPrefix.size(), bonusPrefix) == 0) {
            // '3' - '0' gives 3. A character that is no digit lands outside 1 to 5 and is refused
            // by the range check below.
            const int bonus = command.back() - '0';
            if (bonus >= 1 && bonus <= kBonusCount) {
                activateGuildBonus(guild, bonus);
                return true;
            }
        }
    }
    return false;
}
