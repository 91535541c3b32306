// The ancestry editor and the storing of ancestries, the second half of RaceSelectionControl.
#include "frontend/RaceSelectionControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Ancestry.h"
#include "core/AncestryFiles.h"
#include "core/Globals.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SkillTypes.h"
#include "core/LocalStatisticsRecord.h"
#include "core/Utilities.h"
#include "frontend/AncestrySelectionPanel.h"
#include "gamedata/RaceData.h"
#include "gamedata/SpecialAbility.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/Tooltip.h"
#include "screens/ScreenHost.h"

namespace {

// Turns the player's edits into a working copy of an ancestry and stores that copy in the
// "Ancestries" registry and the player's file. Opening the editor fills sliders, labels and
// headline from editedAncestry; slider moves and ability clicks change that copy, then recompute
// the point total and enable saving. Button and dialog events arrive in handleEditorCommand, which
// checks the budget before a save starts and passes dialog answers on to the naming, overwriting
// or discarding step. Storing registers a second copy, writes the file, rebuilds the list and, if
// closeAfterSave is set, closes the editor. Closing resets the editor and destroys the working
// copy, so code running after a store must not rely on editedAncestry.
const char* const kRacePanel = "MainMenu/SelectRace";
// The race files hold each skill's factor: 1 is neutral, 1.2 a bonus of 20 %, 0.8 a malus of 20 %.
const float kNeutralSkillFactor = 1.0f;
const char* const kEditorPanel = "MainMenu/SelectRace/NewAncestry";
const char* const kTotal = "NewAncestry/OverallPoints/Value";
const char* const kNameBox = "Values/Headline/NameBox";
const char* const kPercent = "[abbreviation_percent]";
// Limits the abilities of an ancestry as well as the slot elements, which are numbered from 1, so
// slot k shows list entry k - 1.
const int kAbilitySlots = 3;

// The order in which the points labels are filled.
const int kPointsOrder[] = {SKILL_RESEARCH, SKILL_PRODUCTION, SKILL_MINING,      SKILL_TRADE,
                            SKILL_DIPLOMACY, SKILL_MAINTENANCE, SKILL_ENGINEERING, SKILL_CULTURE};
// The order in which the bonus labels are filled.
const int kBonusOrder[] = {SKILL_RESEARCH,    SKILL_PRODUCTION,  SKILL_CULTURE, SKILL_DIPLOMACY,
                           SKILL_ENGINEERING, SKILL_MAINTENANCE, SKILL_MINING,  SKILL_TRADE};

ResourceTable<Ancestry>* ancestries()
{
    return ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
}

// Searches by the id field instead of the registry key, because ancestries read from file are
// keyed by name. The table itself keeps the position between first() and next(), so do not start
// another walk over it inside this loop.
Ancestry* findAncestryById(const std::string& id)
{
    ResourceTable<Ancestry>* table = ancestries();
    if (!table)
        return nullptr;
    for (Ancestry* ancestry = table->first(); ancestry; ancestry = table->next())
        if (ancestry->id == id)
            return ancestry;
    return nullptr;
}

// Read ancestries are registered under their name, stored ones under their id.
Ancestry* takeOutOfRegistry(Ancestry* ancestry)
{
    ResourceTable<Ancestry>* table = ancestries();
    if (!table)
        return nullptr;
    // The pointer comparison makes sure that a different ancestry which happens to sit under the
    // same key is not taken out. On success the caller receives the removed object and has to
    // delete it.
    for (const std::string& key : {ancestry->id, wideToUtf8(ancestry->name)})
        if (table->get(key) == ancestry)
            return table->remove(key);
    return nullptr;
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Cuts towards zero, so 3.9 gives 3 and -3.9 gives -3. NaN and infinities give 0, and larger
// values are clamped first, because converting an out-of-range double to int is undefined
// behaviour.
int truncatedToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::trunc(std::max(-limit, std::min(limit, value))));
}

// Gives the part of the element names that belongs to a skill, or an empty string for a skill
// without an entry in ATTRIBUTES.
std::string skillWord(int skill)
{
    for (const RaceSelectionControl::Attribute& attribute : RaceSelectionControl::ATTRIBUTES)
        if (attribute.skill == skill)
            return attribute.word;
    return std::string();
}

// Has to cover the same races as raceNameKey: fillHeadline checks that function's result for null
// and then uses this one unchecked.
const char* unnamedKey(int race)
{
    switch (race) {
    case RACE_HUMANS: return "[unnamed_humans]";
    case RACE_XOR: return "[unnamed_xor]";
    case RACE_ARTHROX: return "[unnamed_arthrox]";
    default: return nullptr;
    }
}

const char* raceNameKey(int race)
{
    switch (race) {
    case RACE_HUMANS: return "[human]";
    case RACE_XOR: return "[xor]";
    case RACE_ARTHROX: return "[arthrox]";
    default: return nullptr;
    }
}

} // namespace

// Dark red, given to the total by updatePoints while more points are used than allowed.
const Ogre::ColourValue RaceSelectionControl::OVER_BUDGET(0.525f, 0.047f, 0.0f, 1.0f);

// ---- dialogs ----

MessageDialog* RaceSelectionControl::createDialog(const std::string& id, const std::string& name,
                                                  const std::wstring& caption, int style, const std::wstring& message)
{
    // The dialog's id comes back as the command of its answer, so the ids passed in by
    // createDialogs must match the strings compared in handleEditorCommand.
    auto* dialog = new MessageDialog(id, name, this, caption, style, message, MessageDialog::WIDTH, 300, -1);
    ContentPane* glass = mGuiManager->getOverlay(GuiManager::GLASS_PANE);
    // Without a glass pane the dialog stays outside any container and belongs to this class alone;
    // removeDialogs handles that case with a plain delete.
    if (glass && glass->getContentPanel())
        glass->getContentPanel()->add(dialog, dialog->layoutConstraint, true);
    return dialog;
}

void RaceSelectionControl::createDialogs()
{
    // The name dialog's message is short enough for its one-line caption, above the input's label; the
    // others' messages are wrapped in the message area.
    saveDialog = createDialog("NewAncestrySaveDialog", "NewAncestryDialog", L"[save_new_ancestry]",
                              MessageDialog::INPUT_OK_CANCEL, L"[name]:");
    saveDeniedDialog =
        createDialog("SaveDeniedDialog", "SaveDeniedDialog", L"", MessageDialog::OK, L"[save_denied_message]");
    discardDialog = createDialog("AncestryDiscardChangesQuestionDialog", "AncestryDiscardChangesQuestionDialog", L"",
                                 MessageDialog::YES_NO, L"[save_changes_question]");
    overwriteDialog = createDialog("OverwriteDialog", "OverwriteDialog", L"", MessageDialog::YES_NO,
                                   L"[name_exists_overwrite_question]");
}

void RaceSelectionControl::removeDialogs()
{
    // Pointers to the members are walked so that each member itself is set to null. A repeated
    // call then does nothing, and showDialog and setSaveDialogInput skip the missing dialogs.
    for (MessageDialog** dialog : {&saveDialog, &saveDeniedDialog, &discardDialog, &overwriteDialog}) {
        if (!*dialog)
            continue;
        if (VardaneContainer* parent = (*dialog)->getParent())
            parent->removeChild(*dialog, true);
        else
            delete *dialog;
        *dialog = nullptr;
    }
}

void RaceSelectionControl::showDialog(MessageDialog* dialog)
{
    if (dialog)
        dialog->showAsPopup(false);
}

void RaceSelectionControl::setSaveDialogInput(const std::wstring& text)
{
    if (!saveDialog)
        return;
    saveDialog->setInputText(text);
}

// ---- figures ----

const RaceData* RaceSelectionControl::findRaceData(int race)
{
    // The host, its list and single entries may each be null; the result is then null or the
    // search moves on to the next entry.
    ScreenHost* host = ScreenHost::get();
    const std::vector<RaceData*>* list = host ? host->getRaceDataList() : nullptr;
    if (!list)
        return nullptr;
    for (const RaceData* data : *list)
        if (data && data->getRace() == race)
            return data;
    return nullptr;
}

double RaceSelectionControl::raceBonus(int skill) const { return skillBonusOf(findRaceData(selectedRace), skill); }

// Returns the bonus as a fraction: a factor of 1.2 gives 0.2, 0.8 gives -0.2. A missing race, a
// missing skill or a non-finite factor counts as neutral and gives 0. Rounding to four decimals
// turns -0.19999999 into -2000 / 10000, so that the later cut to a whole percentage yields -20.
double RaceSelectionControl::skillBonusOf(const RaceData* race, int skill)
{
    if (!race)
        return 0.0;
    const auto found = race->skillBonus.find(skill);
    if (found == race->skillBonus.end() || !std::isfinite(found->second))
        return 0.0;
    // The difference to the neutral factor, freed of the float's representation (0.8f less 1 is
    // -0.19999999, which would show as a malus of 19 %).
    return std::round(static_cast<double>(found->second - kNeutralSkillFactor) * 10000.0) / 10000.0;
}

// Adds the race's bonus to the points times the skill's configured value and shows the sum as a
// percentage. With a factor of 1.25, a configured value of 0.125 and 2 points this is (0.25 +
// 0.25) * 100 = 50. A non-finite configured value counts as 0, leaving just the race's bonus.
int RaceSelectionControl::attributePercent(int skill, int points) const
{
    // In the data's own 32-bit floats: a factor of 0.9 shows 90, not the 89.99... its double would give.
    const float value =
        static_cast<float>(finiteOrZero(getGameParameterFloat("ancestryCreation", "skillValues", skillToString(skill))));
    return truncatedToInt((static_cast<float>(raceBonus(skill)) + static_cast<float>(points) * value) * 100.0f);
}

std::string RaceSelectionControl::raceBonusWord(const RaceData* race, int skill)
{
    const double bonus = skillBonusOf(race, skill);
    if (bonus > 0)
        return "[ancestry_race_bonus]";
    if (bonus < 0)
        return "[ancestry_race_malus]";
    return std::string();
}

void RaceSelectionControl::showPercent(const Attribute& attribute, int points)
{
    showText(std::string("NewAncestry/") + attribute.word + "/Slider/Value",
             std::to_string(attributePercent(attribute.skill, points)) + kPercent);
}

// Refreshes the points labels from the sliders but takes the total from editedAncestry. Callers
// therefore have to bring both up to date first; budgetExceeded later relies on the usedPoints set
// here.
void RaceSelectionControl::updatePoints()
{
    int sum = 0;
    for (int skill : kPointsOrder) {
        const std::string word = skillWord(skill);
        Slider* slider = mGuiManager->getSlider("NewAncestry/" + word + "/Slider");
        const int points = slider ? truncatedToInt(slider->getValue()) : 0;
        showText("NewAncestry/" + word + "/Value", std::to_string(points));
        sum += points;
    }
    const size_t abilities = editedAncestry ? editedAncestry->specialAbilities.size() : 0;
    if (abilities >= 1)
        sum += specialCost1;
    if (abilities >= 2)
        sum += specialCost2;
    if (abilities >= 3)
        sum += specialCost3;
    // The server counts every skill, popgrowth (which has no slider) among them: the total shown and
    // checked is its count, so what is accepted here is accepted in the lobby.
    usedPoints = editedAncestry ? editedAncestry->usedPoints() : sum;
    if (TextArea* total = mGuiManager->getTextArea(kTotal)) {
        total->setTextUtf8(std::to_string(usedPoints) + "/" + std::to_string(maximumPoints));
        // Using exactly the maximum is still within budget: 20/20 keeps the regular colour, 21/20
        // changes it. budgetExceeded draws the line at the same place.
        total->setColour(usedPoints > maximumPoints ? OVER_BUDGET : regularTotalColour, true);
    }
    mDirty = true;
}

const RaceSelectionControl::Attribute* RaceSelectionControl::attributeOfCommand(const std::string& command) const
{
    for (const Attribute& attribute : ATTRIBUTES)
        if (command == attribute.command)
            return &attribute;
    return nullptr;
}

void RaceSelectionControl::enableSave()
{
    if (saveButton && !saveButton->isEnabled())
        saveButton->setEnabled(true);
}

// Reached when the player moves a slider, not when code sets one, so filling the editor does not
// mark the ancestry as changed.
void RaceSelectionControl::sliderValueChanged(SliderEvent& event)
{
    if (!editedAncestry || !event.source)
        return;
    const int points = std::max(0, truncatedToInt(event.getValue()));
    // popgrowth has no slider: its command, like any other, stores nothing.
    if (const Attribute* attribute = attributeOfCommand(event.source->mActionCommand)) {
        // The points must be in the ancestry before updatePoints runs, as the total is counted
        // from there and not from the slider.
        editedAncestry->skills[attribute->skill] = points;
        showPercent(*attribute, points);
    }
    updatePoints();
    unsavedChanges = true;
    enableSave();
}

// ---- filling ----

void RaceSelectionControl::fillAttributes()
{
    if (!editedAncestry)
        return;
    for (const Attribute& attribute : ATTRIBUTES) {
        auto points = editedAncestry->skills.find(attribute.skill);
        if (points == editedAncestry->skills.end())
            continue;
        // The sliders come before the closing updatePoints, which reads the points labels back
        // from them.
        if (Slider* slider = mGuiManager->getSlider(std::string("NewAncestry/") + attribute.word + "/Slider"))
            slider->setValue(static_cast<float>(points->second));
    }
    const RaceData* race = findRaceData(selectedRace);
    for (int skill : kBonusOrder) {
        // The sign stays in the number beside the word: a factor of 0.8 gives the malus word
        // followed by -20, a factor of 1.2 the bonus word followed by 20.
        const int bonus = truncatedToInt(static_cast<float>(raceBonus(skill)) * 100.0f);
        if (bonus != 0)
            showText("NewAncestry/" + skillWord(skill) + "/RaceBonus/Label",
                     raceBonusWord(race, skill) + " " + std::to_string(bonus) + kPercent);
    }
    for (const Attribute& attribute : ATTRIBUTES) {
        auto points = editedAncestry->skills.find(attribute.skill);
        showPercent(attribute, points == editedAncestry->skills.end() ? 0 : points->second);
    }
    updatePoints();
}

// Shows race, name and icon of the edited ancestry. The placeholder for an unnamed one goes into
// the text box alone; editedAncestry->name stays empty, which is how saveCommand recognises that a
// name still has to be asked for.
void RaceSelectionControl::fillHeadline()
{
    if (!editedAncestry)
        return;
    const int race = editedAncestry->race;
    std::wstring shown = editedAncestry->name;
    if (const char* raceName = raceNameKey(race)) {
        showText("Values/Headline/RaceName", raceName);
        // Only the placeholder is a key; the player's own name is shown as written.
        if (shown.empty())
            shown = parseLocalizationTemplate(unnamedKey(race), false);
    }
    if (TextBox* box = mGuiManager->getTextBox(kNameBox)) {
        box->setTextWide(shown);
        // An empty selection at the end of the text puts the cursor behind the name.
        const auto end = static_cast<unsigned int>(box->getText().size());
        box->setSelection(end, end);
    }
    if (Panel* icon = mGuiManager->getElement("NewAncestry/Center/Values/Headline/Icon"))
        icon->setTexture(editedAncestry->iconId);
}

void RaceSelectionControl::startNewAncestry()
{
    editedAncestry = std::make_unique<Ancestry>();
    // The race has to be set before filling, since fillHeadline picks the race name and the
    // placeholder by it.
    editedAncestry->setRaceType(selectedRace);
    fillHeadline();
    fillAttributes();
}

// Opens a stored ancestry for editing. An unknown id is logged and leaves the editor as it was.
void RaceSelectionControl::editAncestry(const std::string& id)
{
    Ancestry* source = findAncestryById(id);
    if (!source) {
        // The id is cut to 64 characters to keep the log line short.
        logGui("RaceSelection: no ancestry " + id.substr(0, 64));
        return;
    }
    // Work goes on in a copy, so the registered ancestry stays unchanged if the player cancels.
    editedAncestry.reset(Ancestry::createCopy(*source));
    // The file is the player's own: unknown abilities are dropped, and at most three are kept.
    std::vector<std::string> kept;
    // An ability also needs a button here, because without one the player could not deselect it.
    // This relies on buildSpecialAbilityButtons having run before.
    for (const std::string& ability : editedAncestry->specialAbilities)
        if (kept.size() < kAbilitySlots && findListedAbility(ability) && getAbilityButton(ability))
            kept.push_back(ability);
    // The shortened list must be in place before fillAttributes, whose updatePoints takes the
    // total from the ancestry.
    editedAncestry->specialAbilities = kept;
    fillHeadline();
    fillAttributes();
    for (const std::string& ability : editedAncestry->specialAbilities) {
        showSelectedSpecials();
        if (Button* button = getAbilityButton(ability))
            button->toggle(false);
    }
    if (saveButton)
        saveButton->setVisible(source->isCustom != 0, true);
}

// ---- special abilities ----

Button* RaceSelectionControl::getAbilityButton(const std::string& abilityId) const
{
    auto found = abilityButtons.find(abilityId);
    return found == abilityButtons.end() ? nullptr : found->second;
}

// Brings the slots back to their empty look: icon gone, points display visible.
// showSelectedSpecials starts from this state each time, so icons do not pile up in a slot.
void RaceSelectionControl::clearSpecialSlots()
{
    for (int k = 1; k <= kAbilitySlots; ++k) {
        const std::string slot = "Skills/SelectionBackground/Skill" + std::to_string(k);
        if (Panel* icon = mGuiManager->getElement(slot + "/Icon"))
            icon->removeAllChildren(true);
        if (Panel* points = mGuiManager->getElement(slot + "/Points"))
            points->setVisible(true, true);
    }
}

// Redraws the slots from the ability list and then adjusts which ability buttons can be clicked.
// It has to run after each change of that list.
void RaceSelectionControl::showSelectedSpecials()
{
    clearSpecialSlots();
    if (!editedAncestry)
        return;
    ResourceTable<GuiTextureInfo>* textures =
        ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    const std::vector<std::string>& listed = editedAncestry->specialAbilities;
    for (size_t i = 0; i < listed.size() && i < static_cast<size_t>(kAbilitySlots); ++i) {
        // An ability that cannot be found leaves its slot empty; the following ones keep their own
        // slot and do not move up.
        SpecialAbility* ability = findListedAbility(listed[i]);
        if (!ability)
            continue;
        const std::string name = "specialIcon/" + listed[i];
        auto* icon = new Panel(name, name, textures ? textures->get(ability->iconId) : nullptr);
        icon->setSize(SLOT_ICON_SIZE, SLOT_ICON_SIZE);
        const std::string slot = "Skills/SelectionBackground/Skill" + std::to_string(i + 1);
        // A filled slot hides its points display behind the icon; clearSpecialSlots shows it
        // again.
        if (Panel* points = mGuiManager->getElement(slot + "/Points"))
            points->setVisible(false, true);
        if (Panel* holder = mGuiManager->getElement(slot + "/Icon"))
            holder->add(icon, icon->layoutConstraint, true);
        else
            delete icon;
    }
    const bool full = listed.size() >= static_cast<size_t>(kAbilitySlots);
    for (auto& entry : abilityButtons) {
        // With three abilities chosen, the buttons of the others are disabled, while the chosen
        // ones stay enabled so that they can be deselected. As soon as a place is free, all
        // disabled buttons are enabled again.
        if (full) {
            if (!editedAncestry->hasSpecialAbility(entry.first))
                entry.second->setEnabled(false);
        } else if (!entry.second->isEnabled()) {
            entry.second->setEnabled(true);
        }
    }
}

// Creates one toggle button for each registered ability. Without the container element or the
// ability table nothing is built, and getAbilityButton then returns null for the ids.
void RaceSelectionControl::buildSpecialAbilityButtons()
{
    Panel* container = mGuiManager->getElement("NewAncestry/Center/Skills/Background");
    ResourceTable<SpecialAbility>* abilities =
        ResourceMananger::getSingleton()->getTable<SpecialAbility>("SpecialAbilities");
    if (!container || !abilities)
        return;
    ResourceTable<GuiTextureInfo>* textures =
        ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    const float scale = mGuiManager->getScale();
    for (SpecialAbility* ability = abilities->first(); ability; ability = abilities->next()) {
        // Abilities that already have a button are skipped, so a repeated call adds no duplicates.
        if (abilityButtons.count(ability->id))
            continue;
        Button::Arguments arguments;
        arguments.id = "btnRaceSkillId/" + ability->id;
        arguments.name = "btnRaceSkillName/" + ability->id;
        arguments.caption = utf8ToWide(ability->name);
        arguments.texture = textures ? textures->get("Default/Button2/Toggle") : nullptr;
        arguments.toggleable = true;
        auto* button = new Button(arguments);
        // Sizes follow the GUI scale and are cut to whole pixels: at a scale of 1.5 the button is
        // 450 by 135 and its icon 96.
        button->setSize(static_cast<int>(std::trunc(300 * scale)), static_cast<int>(std::trunc(90 * scale)));
        const int icon = static_cast<int>(std::trunc(64 * scale));
        button->iconSize[0] = button->iconSize[1] = icon;
        button->iconPosition = 3;
        if (GuiTextureInfo* look = textures ? textures->get(ability->iconId) : nullptr)
            button->setIcon(look);
        if (TextArea* caption = button->getCaption())
            caption->setModel("Default/Caption2/Left");
        button->addActionListener(this);
        button->mActionCommand = "special_ability_selected";
        button->mActionValue = -1;
        // All ability buttons share one command; this text tells handleEditorCommand which ability
        // to pass to toggleAbility.
        button->mActionText = ability->id;
        button->setTooltip(std::make_unique<Tooltip>(utf8ToWide(ability->description), utf8ToWide(ability->name)));
        container->add(button, button->layoutConstraint, true);
        abilityButtons[ability->id] = button;
    }
}

// Removes the ability if it is listed, otherwise appends it while fewer than three are listed and
// it has a button. The list is changed first, because the slots, the buttons' state and the point
// total are all derived from it.
void RaceSelectionControl::toggleAbility(const std::string& id)
{
    if (!editedAncestry)
        return;
    std::vector<std::string>& listed = editedAncestry->specialAbilities;
    auto found = std::find(listed.begin(), listed.end(), id);
    if (found != listed.end())
        listed.erase(found);
    else if (listed.size() < static_cast<size_t>(kAbilitySlots) && getAbilityButton(id))
        listed.push_back(id);
    showSelectedSpecials();
    updatePoints();
    unsavedChanges = true;
    enableSave();
}

// ---- reset ----

void RaceSelectionControl::resetAttributeDisplay()
{
    usedPoints = 0;
    if (TextArea* total = mGuiManager->getTextArea(kTotal)) {
        total->setTextUtf8("0/" + std::to_string(maximumPoints));
        total->setColour(regularTotalColour, true);
    }
    for (const Attribute& attribute : ATTRIBUTES) {
        const std::string prefix = std::string("NewAncestry/") + attribute.word;
        if (Slider* slider = mGuiManager->getSlider(prefix + "/Slider"))
            slider->setValue(0.0f);
        showText(prefix + "/Slider/Value", std::string("0") + kPercent);
        showText(prefix + "/Value", "0");
        showText(prefix + "/RaceBonus/Label", "");
    }
}

// Makes the editor ready for the next ancestry and drops the current one without saving. Pointers
// obtained from getEditedAncestry are invalid afterwards.
void RaceSelectionControl::resetEditor()
{
    if (!mGuiManager)
        return;
    resetAttributeDisplay();
    clearSpecialSlots();
    for (auto& entry : abilityButtons) {
        entry.second->setEnabled(true);
        if (entry.second->isToggled())
            entry.second->toggle(false);
    }
    if (saveDialog)
        saveDialog->clearInput();
    // Cleared here so that a request to close after saving does not carry over to the next
    // ancestry.
    closeAfterSave = false;
    unsavedChanges = false;
    if (saveButton)
        saveButton->setEnabled(false);
    editedAncestry.reset();
}

// ---- storing ----

Ancestry* RaceSelectionControl::findAncestryByName(const std::wstring& name) const
{
    ResourceTable<Ancestry>* table = ancestries();
    if (!table || !editedAncestry)
        return nullptr;
    for (Ancestry* ancestry = table->first(); ancestry; ancestry = table->next())
        if (ancestry->race == editedAncestry->race && ancestry->name == name)
            return ancestry;
    return nullptr;
}

// The registry receives an object of its own, so the editor can stay open and go on changing
// editedAncestry after a save. If the registry refuses the copy, it still belongs to this method
// and is deleted.
bool RaceSelectionControl::registerCopyOfEdited()
{
    Ancestry* copy = Ancestry::createCopy(*editedAncestry);
    if (!ResourceMananger::getSingleton()->addResource<Ancestry>("Ancestries", copy->id, copy)) {
        delete copy;
        return false;
    }
    return true;
}

// Replaces the custom ancestry of that name and race by the edited one, without asking; the
// question, where needed, has been answered before in answerOverwrite.
void RaceSelectionControl::overwriteAncestry(const std::wstring& name)
{
    if (!editedAncestry)
        return;
    Ancestry* old = findAncestryByName(name);
    if (!old) {
        // No ancestry of that name (the name dialog was cancelled before): a new one under it.
        setSaveDialogInput(name);
        saveAncestryAs();
        return;
    }
    if (!old->isCustom) {
        // A built-in ancestry is never replaced: another name is asked for.
        setSaveDialogInput(name);
        showDialog(saveDialog);
        return;
    }
    // The old entry goes first, which leaves a single ancestry of this name and race in the list
    // that storeEdited rebuilds.
    deleteAncestry(old->id);
    editedAncestry->name = name;
    storeEdited();
}

// The edited ancestry stored under its name, written to the file and listed; false when it was not stored.
bool RaceSelectionControl::storeEdited()
{
    if (!registerCopyOfEdited())
        return false;
    if (saveButton)
        saveButton->setEnabled(false);
    unsavedChanges = false;
    saveAncestries();
    buildAncestryList();
    if (closeAfterSave)
        closeEditor();
    return true;
}

void RaceSelectionControl::saveAncestryAs()
{
    if (!editedAncestry || !saveDialog)
        return;
    editedAncestry->name = saveDialog->getInputText();
    if (!storeEdited())
        return;
    // Reached after a successful store only. The editor may already be closed at this point, so
    // editedAncestry must not be used here.
    if (LocalStatisticsRecord* stats = LocalStatisticsRecord::getRegistered()) {
        stats->createdAncestry = true;
        stats->submit();
    }
}

// Removes a custom ancestry from the registry, the list and the file; unknown ids and built-in
// ancestries are ignored. The id may refer to the string inside the ancestry itself, as in
// overwriteAncestry, so it must not be read after the delete.
void RaceSelectionControl::deleteAncestry(const std::string& id)
{
    Ancestry* ancestry = findAncestryById(id);
    if (!ancestry || !ancestry->isCustom)
        return;
    // Clear the pointers held by this class before the object is destroyed, or they would dangle.
    if (selectedAncestry == ancestry)
        selectedAncestry = nullptr;
    for (Ancestry*& first : firstAncestry)
        if (first == ancestry)
            first = nullptr;
    auto found = panels.find(id);
    if (found != panels.end()) {
        AncestrySelectionPanel* panel = found->second;
        if (VardaneContainer* parent = panel->getParent()) {
            // The panel is detached at once but not destroyed; the GUI manager receives it for
            // later removal. Erasing its map entry keeps getPanel from returning it in the
            // meantime.
            parent->removeChild(panel, false);
            if (Panel* content = parent->asPanel())
                content->invalidateLayout();
        }
        mGuiManager->removeLater(panel);
        panels.erase(found);
    }
    delete takeOutOfRegistry(ancestry);
    // Writing comes after the removal, so that the deleted ancestry is no longer in the registry
    // when the file is saved.
    saveAncestries();
}

void RaceSelectionControl::closeEditor()
{
    mGuiManager->hide(kEditorPanel);
    mGuiManager->show(kRacePanel);
    resetEditor();
}

// ---- the editor's commands ----

bool RaceSelectionControl::budgetExceeded()
{
    if (usedPoints <= maximumPoints)
        return false;
    showDialog(saveDeniedDialog);
    return true;
}

// An ancestry that already has a name replaces its stored namesake directly. An unnamed one takes
// the text of the name box as a suggestion and goes through the name dialog, whose answer arrives
// in answerSaveDialog.
void RaceSelectionControl::saveCommand()
{
    if (!editedAncestry)
        return;
    if (!editedAncestry->name.empty()) {
        overwriteAncestry(editedAncestry->name);
        return;
    }
    TextBox* box = mGuiManager->getTextBox(kNameBox);
    editedAncestry->name = box ? box->getText() : std::wstring();
    setSaveDialogInput(editedAncestry->name);
    showDialog(saveDialog);
}

// Asks for a name in any case, with the name box's text as the suggestion, and leaves the edited
// ancestry's own name alone until the dialog is confirmed.
void RaceSelectionControl::saveAsCommand()
{
    TextBox* box = mGuiManager->getTextBox(kNameBox);
    setSaveDialogInput(box ? box->getText() : std::wstring());
    showDialog(saveDialog);
}

// Anything but OK ends the save. An empty name opens the dialog again, a name already used for
// this race leads to the overwrite question, and a free one is stored at once.
void RaceSelectionControl::answerSaveDialog(const std::string& answer)
{
    if (answer != "OK" || !saveDialog)
        return;
    const std::wstring name = saveDialog->getInputText();
    if (name.empty()) {
        showDialog(saveDialog);
        return;
    }
    if (findAncestryByName(name))
        showDialog(overwriteDialog);
    else
        saveAncestryAs();
}

// The name is read again from the name dialog, which still holds the input that led to this
// question. Any answer but YES returns to that dialog so that another name can be entered.
void RaceSelectionControl::answerOverwrite(const std::string& answer)
{
    if (answer == "YES" && editedAncestry && saveDialog) {
        editedAncestry->name = saveDialog->getInputText();
        overwriteAncestry(editedAncestry->name);
    } else {
        showDialog(saveDialog);
    }
}

// The question asks whether to save the changes, so YES saves and NO drops them. After YES the
// editor is closed by storeEdited, through the closeAfterSave flag set by the OK command.
void RaceSelectionControl::answerDiscard(const std::string& answer)
{
    if (answer == "YES") {
        saveCommand();
    } else if (answer == "NO") {
        resetEditor();
        mGuiManager->hide(kEditorPanel);
        mGuiManager->show(kRacePanel);
    }
}

// Returns true for a command that belongs to the editor, even when the budget check stopped it,
// and false to leave the event to the caller.
bool RaceSelectionControl::handleEditorCommand(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    // Cancel drops the changes without a question, unlike OK, which asks when there are unsaved
    // ones.
    if (command == "raceselection_new_ancestry_cancel") {
        mGuiManager->hide(kEditorPanel);
        mGuiManager->show(kRacePanel);
        setHeadline("[mainmenu_selectrace]");
        resetEditor();
    } else if (command == "raceselection_new_ancestry_ok") {
        if (budgetExceeded())
            return true;
        if (unsavedChanges) {
            // Set before the question is shown, because the save may finish several dialogs later
            // and storeEdited then has to know that the editor should close.
            closeAfterSave = true;
            showDialog(discardDialog);
        } else {
            closeEditor();
            setHeadline("[mainmenu_selectrace]");
        }
    } else if (command == "raceselection_new_ancestry_save") {
        if (!budgetExceeded())
            saveCommand();
    } else if (command == "raceselection_new_ancestry_save_as") {
        if (!budgetExceeded())
            saveAsCommand();
    } else if (command == "special_ability_selected") {
        toggleAbility(event.mText);
    } else if (command == "NewAncestrySaveDialog") {
        answerSaveDialog(event.mText);
    } else if (command == "OverwriteDialog") {
        answerOverwrite(event.mText);
    } else if (command == "AncestryDiscardChangesQuestionDialog") {
        answerDiscard(event.mText);
    } else if (command == "SaveDeniedDialog") {
        // Only an acknowledgement.
    } else {
        return false;
    }
    return true;
}
