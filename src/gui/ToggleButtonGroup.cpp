/*
 * Makes toggle buttons act as one choice by listening to their actions. attach links both sides,
 * entering the group as the button's action listener and in its groups list; handleAction then
 * switches the members and passes the event on. mButtons decides who takes part in the switching,
 * while mLinked remembers who must be unlinked: clear empties the first and leaves the second for
 * the destructor.
 */
#include "gui/ToggleButtonGroup.h"

#include <algorithm>

#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"

const char* const ToggleButtonGroup::CATEGORY = "ToggleButtonGroups";

ToggleButtonGroup::ToggleButtonGroup(std::string id) : mId(std::move(id)) {}

ToggleButtonGroup::~ToggleButtonGroup()
{
    for (Button* button : mLinked)
        unlink(button);
}

void ToggleButtonGroup::link(Button* button)
{
    button->addActionListener(this);
    if (std::find(mLinked.begin(), mLinked.end(), button) == mLinked.end()) {
        mLinked.push_back(button);
        button->groups.push_back(this);
    }
}

// Leaves mLinked alone because the destructor is walking it; removeButton erases the entry itself.
void ToggleButtonGroup::unlink(Button* button)
{
    button->removeActionListener(this);
    button->groups.erase(std::remove(button->groups.begin(), button->groups.end(), this), button->groups.end());
}

ToggleButtonGroup* ToggleButtonGroup::addButton(const std::string& groupId, Button* button, bool isDefault)
{
    if (!button)
        return nullptr;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    ResourceTable<ToggleButtonGroup>* table = registry->getTable<ToggleButtonGroup>(CATEGORY);
    ToggleButtonGroup* group = table ? table->get(groupId) : nullptr;
    if (!group) {
        group = new ToggleButtonGroup(groupId);
        // Registration comes before attach, so when it fails the group can be deleted with no
        // button linked to it.
        if (!registry->addResource<ToggleButtonGroup>(CATEGORY, groupId, group)) {
            delete group;
            return nullptr;
        }
    }
    group->attach(button, isDefault);
    return group;
}

void ToggleButtonGroup::attach(Button* button, bool isDefault)
{
    if (std::find(mButtons.begin(), mButtons.end(), button) != mButtons.end()) {
        button->setToggledPlain(isDefault);
        if (isDefault) {
            for (Button* other : mButtons) {
                if (other != button)
                    other->setToggledPlain(false);
            }
        }
        return;
    }
    link(button);
    mButtons.push_back(button);
    if (isDefault) {
        // The default is the one member that is on.
        for (Button* other : mButtons)
            other->setToggledPlain(other == button);
    }
    // The first member turns on even when it is not the default: A attached with false is on until
    // B, attached with true, turns it off.
    if (mButtons.size() == 1 && !button->isToggled())
        button->setToggledPlain(true);
}

void ToggleButtonGroup::removeButton(Button* button)
{
    auto found = std::find(mButtons.begin(), mButtons.end(), button);
    if (found == mButtons.end())
        return;
    mButtons.erase(found);
    mLinked.erase(std::remove(mLinked.begin(), mLinked.end(), button), mLinked.end());
    unlink(button);
    if (button->isToggled() && !mButtons.empty())
        mButtons.front()->toggle(true);
}

// Calls nothing on the button; dropping it from mLinked keeps the destructor from touching a freed
// one.
void ToggleButtonGroup::forgetButton(Button* button)
{
    mButtons.erase(std::remove(mButtons.begin(), mButtons.end(), button), mButtons.end());
    mLinked.erase(std::remove(mLinked.begin(), mLinked.end(), button), mLinked.end());
}

void ToggleButtonGroup::clearGroup(const std::string& groupId)
{
    ResourceTable<ToggleButtonGroup>* table =
        ResourceMananger::getSingleton()->getTable<ToggleButtonGroup>(CATEGORY);
    if (ToggleButtonGroup* group = table ? table->get(groupId) : nullptr)
        group->clear();
}

void ToggleButtonGroup::clear() { mButtons.clear(); }

void ToggleButtonGroup::handleAction(ActionEvent& event)
{
    auto* source = dynamic_cast<Button*>(event.mSource);
    // After clear a button still reports here without being a member; its event is forwarded and
    // nothing is switched.
    if (!source || std::find(mButtons.begin(), mButtons.end(), source) == mButtons.end()) {
        mActionSource.fireAction(event);
        return;
    }
    // The source is cleared too and then turned on again, so clicking the member that is already
    // on leaves it on.
    for (Button* member : mButtons) {
        if (member->isToggled())
            member->setToggledPlain(false);
    }
    source->toggle(true);
    mActionSource.fireAction(event);
}
