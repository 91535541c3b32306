// The auto-create dialog: a row per unit command the ship creation offers, a check box where one of the
// faction's components grants it, and the layout the automatic builder makes for the ticked commands.
#include <cmath>
#include <memory>

#include "core/Localization.h"
#include "gamedata/Faction.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/TextArea.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/ComponentSelection.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

const char* const kLeftColumn = "ShipDesigner/Editor/AutoCreateDialog/Center/Left";
const char* const kRightColumn = "ShipDesigner/Editor/AutoCreateDialog/Center/Right";

// Cuts off the fraction instead of rounding: 25 at a scale of 1.25 is 31.25 and becomes 31.
int scaled(int value, float scale)
{
    return static_cast<int>(static_cast<float>(value) * scale);
}

}  // namespace

void ShipDesignerControl::buildAutoCreateDialog()
{
    Panel* left = element(kLeftColumn);
    Panel* right = element(kRightColumn);
    if (!mAutoCreateDialog || !left || !right)
        return;
    // Makes a repeated call start from empty columns; otherwise rows would double and the box map
    // would keep entries of the earlier build.
    clearAutoCreateDialog();
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    // One walk over the components for all the rows, not one per row.
    const std::vector<ShipComponent*> granting = mLocalFaction
                                                     ? findBestComponentsForCommands(AUTO_CREATE_LAST_COMMAND, *mLocalFaction)
                                                     : std::vector<ShipComponent*>();
    for (int type = 0; type <= AUTO_CREATE_LAST_COMMAND; ++type) {
        // The side follows the command number, not the count of rows shown, so a skipped command
        // leaves its column shorter instead of moving later rows across.
        Panel* column = type % 2 == 0 ? left : right;
        const UnitCommandDefinition* definition = UnitCommands::getCommand(type);
        // Only a definition that opts out hides its row. A command with no definition still gets
        // one, with the "notfound" icon and its type name in brackets.
        if (definition && !definition->forShipCreationDialog)
            continue;
        const std::string name = unitCommandTypeToString(type);
        auto* row = new Panel(column->getId() + "/" + name, name);
        row->setLayout(std::make_unique<FlowLayout>(0, 8, false, false, false, 0.0f));
        row->setSize(scaled(200, scale), scaled(32, scale));

        const Panel::IntPair boxSize{scaled(25, scale), scaled(25, scale)};
        // The list is indexed by command type. Without a local faction it is empty, so the size
        // check fails and every row gets the blank.
        if (static_cast<size_t>(type) < granting.size() && granting[static_cast<size_t>(type)]) {
            auto* box = new CheckBox(row->getId() + "/cb", "cb", std::wstring(), boxSize, false);
            // This map is the only link from a check box back to its command; autoCreateMask reads
            // the ticks through it.
            mAutoCreateBoxes[box] = type;
            row->add(box, -1, true);
        } else {
            // Takes the same space as a check box, so icons and labels line up in rows with and
            // without one.
            auto* blank = new Panel(row->getId() + "/cb_dummy", "cb_dummy");
            blank->setSize(boxSize.first, boxSize.second);
            row->add(blank, -1, true);
        }

        auto* icon = new Panel(row->getId() + "/icon", "icon");
        icon->setSize(scaled(32, scale), scaled(32, scale));
        icon->setTexture(definition ? definition->icon : std::string("notfound"));
        row->add(icon, -1, true);

        auto* label = new TextArea(row->getId() + "/label", "label", "Default/TextXL");
        label->setSize(scaled(111, scale), scaled(32, scale));
        label->setText(definition ? definition->name : L"[" + std::wstring(name.begin(), name.end()) + L"]");
        row->add(label, -1, true);

        column->add(row, -1, true);
    }
    left->invalidateLayout();
    right->invalidateLayout();
}

void ShipDesignerControl::clearAutoCreateDialog()
{
    // The keys are raw pointers to the check boxes, so the map is emptied before the rows holding
    // them are removed.
    mAutoCreateBoxes.clear();
    for (const char* id : {kLeftColumn, kRightColumn})
        if (Panel* column = element(id))
            column->removeAllChildren(true);
}

uint32_t ShipDesignerControl::autoCreateMask() const
{
    // Bit n stands for command type n: ticks on 1 and 3 give 2 + 8 = 10. The shift is only defined
    // for types below 32, which limits how far AUTO_CREATE_LAST_COMMAND may grow.
    uint32_t mask = 0;
    for (const auto& [box, type] : mAutoCreateBoxes)
        if (box->isChecked() && type >= 0 && type <= AUTO_CREATE_LAST_COMMAND)
            mask |= 1u << type;
    return mask;
}

void ShipDesignerControl::autoCreateLayout()
{
    if (!mAutoCreateDialog || !mCurrentLayout)
        return;
    const uint32_t mask = autoCreateMask();
    const uint32_t attackBit = 1u << UNITCOMMAND_ATTACK;
    ShipHull* hull = mCurrentLayout->getHull();
    const int32_t shipClass = hull ? hull->shipclass : -1;
    // Attack travels apart from the other commands: its bit is cleared from the mask passed on,
    // and this argument carries it as -1 when ticked and 0 when not.
    const int32_t attack = (mask & attackBit) != 0 ? -1 : 0;
    // A set mLayoutBuilder takes the place of defaultRaceLayouts and gets the same arguments.
    // Either way the result is a raw pointer that this method takes over and hands on in a
    // unique_ptr.
    SpaceshipLayout* made = mLayoutBuilder ? mLayoutBuilder(mask & ~attackBit, mLocalFaction, shipClass, attack)
                                           : defaultRaceLayouts(mask & ~attackBit, mLocalFaction, shipClass, attack);
    // Leaves before anything is replaced, so the layout being edited survives a failed attempt.
    if (!made) {
        showMessage(parseLocalizationTemplate("[shipeditor_layout_could_not_be_created]", true));
        return;
    }
    // The made layout is a new edit: it has no stored counterpart yet, so its first save asks for a name.
    replaceCurrentLayout(std::unique_ptr<SpaceshipLayout>(made));
    // mCurrentLayout now means the made layout. Its id and uuid are set before the refresh calls
    // below, so those see the new edit complete.
    mCurrentLayout->id = -1;
    mLayoutUuid = makeLayoutUuid();
    setSaveButtonsEnabled(true);
    showEditedLayout();
    updateDetails();
    updateComponentButtons();
}

void ShipDesignerControl::setAutoButtonEnabled(bool enabled)
{
    // A missing element, or one that is not a Button, gives null and the call does nothing.
    if (auto* button = dynamic_cast<Button*>(element("ShipDesigner/Editor/Menu/Auto")))
        button->setEnabled(enabled);
}
