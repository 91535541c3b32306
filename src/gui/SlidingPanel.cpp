/*
 * Grows and shrinks a panel between two sizes in answer to left clicks, with sounds, highlight and
 * action events. build prepares textures, growth and two animation templates; a click then only
 * starts one of them through setExpanded or onToggle. The state changes later, when the animator
 * calls animationFinished, which shows the panel that belongs to the new state. Template names
 * come from the id, so the id must be set before build runs. Copies go through instantiate and
 * cloneInto, which ends in a build of its own.
 */
#include "gui/SlidingPanel.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiResizeAnimation.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"

namespace {

const int PLAY = 0;
const int LEFT_BUTTON = 1;
const int GUI_SOUND_CATEGORY = 44;
const int SOUND_CLICKED = 0;
const int SOUND_ENTERED = 1;

// The animator reports the finished template's name.
std::string animationNameOf(void* argument)
{
    // A null argument gives an empty name, which matches neither template because both names start
    // with a fixed prefix.
    return argument ? *static_cast<const std::string*>(argument) : std::string();
}

}  // namespace

SlidingPanel::SlidingPanel() : Panel() {}

SlidingPanel::SlidingPanel(const std::string& name) : Panel(name, name) {}

SlidingPanel::~SlidingPanel()
{
    // Undoes only a registration that build really made, as the sound manager may have been absent
    // then.
    if (soundAttached) {
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            getSoundDispatcher().removeReceiver(sounds);
    }
}

// Works out everything that depends on the two panels, so it runs after they are set. A repeated
// call computes the growth again and registers the templates again, but attaches the sound manager
// at most once.
void SlidingPanel::build()
{
    normalTexture = findGuiResource<GuiTextureInfo>("Gui/Textures", "SlidingPanel/Normal");
    highlightTexture = findGuiResource<GuiTextureInfo>("Gui/Textures", "SlidingPanel/Highlight");
    setTextureInfo(expanded ? highlightTexture : normalTexture);
    // A copy of an expanded panel stays expanded: it keeps showing its resized panel.
    if (resizedPanel && !expanded)
        resizedPanel->setVisible(false, false);
    growth[0] = growth[1] = 0;
    if (resizedPanel) {
        // For an own size of 200 x 40 and a target of 200 x 290 the growth is 0 and 250, and the
        // duration 0.25 seconds. A target smaller than the panel counts as no growth.
        const IntPair target = resizedPanel->getOuterSize();
        const IntPair own = getOuterSize();
        growth[0] = std::max(0, target.first - own.first);
        growth[1] = std::max(0, target.second - own.second);
    }
    // One second per 1000 pixels of height growth.
    duration = static_cast<float>(growth[1]) / 100.0f * 0.1f;
    // Needs growth and duration, so it follows both.
    registerAnimations();
    if (!soundAttached) {
        if (MessageReceiver* sounds = getSoundManagerReceiver()) {
            getSoundDispatcher().addReceiver(sounds, false);
            soundAttached = true;
        }
    }
    setSound(SOUND_ENTERED, "entered");
    setSound(SOUND_CLICKED, "confirmed");
}

void SlidingPanel::playSound(int soundEvent)
{
    // A sound event without an entry, or with an empty name, stays silent.
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, PLAY);
}

void SlidingPanel::fireCommand(const std::string& command)
{
    ActionEvent event(command, this, getId(), -1);
    fireAction(event);
}

bool SlidingPanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    setTextureInfo(highlightTexture);
    playSound(SOUND_ENTERED);
    return true;
}

bool SlidingPanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    // An expanded panel keeps its highlight when the mouse leaves.
    if (!expanded)
        setTextureInfo(normalTexture);
    return true;
}

bool SlidingPanel::mouseReleased(GameMessage& event)
{
    Panel::mouseReleased(event);
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // Other buttons still get the base handling above, but neither sound nor toggle.
    if (!mouse || mouse->button != LEFT_BUTTON)
        return false;
    playSound(SOUND_CLICKED);
    // This reads the flag before setExpanded below turns it on. On a newly built panel the first
    // click therefore sends only the opened command, once the growth ends; the next click sends
    // the action command first and then starts closing.
    if (notify)
        fireCommand(mActionCommand);
    if (!expanded)
        setExpanded(true);
    else if (closeable)
        onToggle();
    return true;
}

void SlidingPanel::setExpanded(bool value)
{
    if (expanded)
        return;
    // Stays in force after the expansion, so it also decides whether the later closing is
    // reported.
    notify = value;
    if (smallPanel)
        smallPanel->hide();
    // The expanded flag is left alone here; animationFinished sets it when the growth is done.
    startAnimation(expandAnimationName());
    setTextureInfo(highlightTexture);
}

void SlidingPanel::onToggle()
{
    if (!expanded)
        return;
    if (resizedPanel)
        resizedPanel->hide();
    setTextureInfo(normalTexture);
    startAnimation(shrinkAnimationName());
}

void SlidingPanel::animationFinished(void* argument)
{
    // The element base's show and hide counting does not apply here.
    const std::string finished = animationNameOf(argument);
    // Any other animation that ends on this element matches neither name and changes nothing.
    if (finished == expandAnimationName()) {
        if (resizedPanel)
            resizedPanel->show();
        expanded = true;
        if (notify)
            fireCommand("cmd_slidingpanel_opened");
    } else if (finished == shrinkAnimationName()) {
        if (smallPanel)
            smallPanel->show();
        expanded = false;
        if (notify)
            fireCommand("cmd_slidingpanel_closed");
    }
}

Panel* SlidingPanel::instantiate(const std::string& copyId, const std::string& copyName)
{
    // The id goes in before cloneInto, whose build derives the animation names from it.
    auto* copy = new SlidingPanel();
    copy->setId(copyId);
    copy->setName(copyName);
    cloneInto(copy);
    return copy;
}

void SlidingPanel::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<SlidingPanel*>(target);
    if (!copy)
        return;
    // The flags must be in place before build, which picks the texture and the resized panel's
    // visibility from the expanded state.
    copy->closeable = closeable;
    copy->expanded = expanded;
    copy->mActionCommand = mActionCommand;
    copy->mActionValue = mActionValue;
    // The copy's own panels are its copied children of the same names.
    auto childNamed = [copy](const Panel* source) -> Panel* {
        // Gives null when the source has no such panel or the copy has no child of that name;
        // build and the toggles accept a null panel.
        VardaneContainer* found = source ? copy->findChild(source->getName(), false) : nullptr;
        return found ? found->asPanel() : nullptr;
    };
    copy->smallPanel = childNamed(smallPanel);
    copy->resizedPanel = childNamed(resizedPanel);
    copy->build();
}

void SlidingPanel::registerAnimations()
{
    // Both drive the size offset: growing from nothing to the growth, shrinking back.
    const Ogre::Vector2 none(0.0f, 0.0f);
    const Ogre::Vector2 full(static_cast<float>(growth[0]), static_cast<float>(growth[1]));
    GuiAnimator* animator = GuiAnimator::getSingleton();
    // The animator takes over both templates, so nothing here deletes them.
    auto* grow = new GuiResizeAnimation(expandAnimationName(), true);
    grow->addKey(GuiAnimationKeyframe(0.0f, none, GuiAnimationKeyframe::LINEAR));
    grow->addKey(GuiAnimationKeyframe(duration, full, GuiAnimationKeyframe::LINEAR));
    animator->addAnimation(grow);
    auto* shrink = new GuiResizeAnimation(shrinkAnimationName(), true);
    shrink->addKey(GuiAnimationKeyframe(0.0f, full, GuiAnimationKeyframe::LINEAR));
    shrink->addKey(GuiAnimationKeyframe(duration, none, GuiAnimationKeyframe::LINEAR));
    animator->addAnimation(shrink);
}

void SlidingPanel::startAnimation(const std::string& animation)
{
    GuiAnimator::getSingleton()->startAnimation(animation, this, false, false);
}
