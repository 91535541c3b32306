/*
 * Turns mouse events on an element into visual states, sounds, music messages and action events.
 * Input arrives in handleMouseEvent, which tracks hovering and passes events inside the button to
 * the handlers; these change the state, and click() finally fires the ActionEvent. In look mode 0
 * each state has its own render operation, cut from one region of the texture, and the current
 * state picks which is used; in other modes the state sets the panel's colour. The constructors
 * share init, which places a caption area in the centre of a BorderLayout whose slots also take
 * the icon's spacer. cloneInto must find those children again in a copy, since the button keeps
 * direct pointers to them.
 */
#include "gui/Button.h"

#include <algorithm>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Clickshape.h"
#include "gui/FlowLayout.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"

namespace {

const int LEFT_BUTTON = 1;
const int RIGHT_BUTTON = 2;
// PLAY and STOP are passed as the second argument of broadcast on the sound dispatcher, the MUSIC_
// numbers on the music dispatcher.
const int PLAY = 0;
const int STOP = 3;
const int MUSIC_IMPACT = 0;
const int MUSIC_SHOCK = 5;
const int MUSIC_DRAMATIC = 6;
const int MUSIC_HIGHLIGHT = 7;
const int GUI_LIGHT = 4;
const int GUI_HOVER_LIGHT = 7;

const Ogre::ColourValue DISABLED_ICON(0.38f, 0.38f, 0.38f, 1.0f);

GuiManager* manager() { return GuiManager::getSingleton(); }

}  // namespace

// Construction

Button::Button() : Button(std::string(), std::string()) {}

Button::Button(const std::string& id, const std::string& name) : Panel(id, name)
{
    init(id, 0, std::wstring(), GuiRect{}, nullptr, false, true);
}

Button::Button(const std::string& id, const std::string& name, GuiTextureInfo* texture, bool isToggleable)
    : Panel(id, name)
{
    init(id, 0, std::wstring(), GuiRect{}, texture, isToggleable, true);
}

Button::Button(const std::string& id, const GuiRect& rect, const std::string& name, GuiTextureInfo* texture,
               bool isToggleable)
    : Panel(id, name)
{
    init(id, 0, std::wstring(), rect, texture, isToggleable, true);
}

Button::Button(const std::string& id, const std::string& captionUtf8, const std::string& name,
               GuiTextureInfo* texture, bool isToggleable)
    : Panel(id, name)
{
    init(id, 0, utf8ToWide(captionUtf8), GuiRect{}, texture, isToggleable, true);
}

Button::Button(const Arguments& arguments) : Panel(arguments.id, arguments.name)
{
    init(arguments.id, 0, arguments.caption, GuiRect{}, arguments.texture, arguments.toggleable, true);
}

Button::Button(const std::string& id, const std::wstring& captionText, const std::string& name,
               const std::string& textureId, const GuiRect& rect)
    : Panel(id, name)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    GuiTextureInfo* texture = registry->getResource<GuiTextureInfo>("Gui/Textures", textureId);
    // An unknown texture id falls back to the "NotFound" entry of the same group.
    if (!texture)
        texture = registry->getResource<GuiTextureInfo>("Gui/Textures", "NotFound");
    // Look 1 is tinted by state instead of switching texture regions, and this constructor makes a
    // button that does not toggle.
    init(id, 1, captionText, rect, texture, false, false);
}

void Button::init(const std::string& givenId, int look, const std::wstring& captionText, const GuiRect& rect,
                  GuiTextureInfo* texture, bool isToggleable, bool twoColumn)
{
    setId(givenId);
    // The id doubles as the action command until something else is assigned to mActionCommand.
    mActionCommand = givenId;
    setPosition(rect.x, rect.y);
    // The qualified call bypasses Button::setSize, so the caption is not laid out before the
    // layout and the caption area have been set up below. Negative sizes become 0.
    Panel::setSize(std::max(0, rect.w), std::max(0, rect.h));

    lookMode = look;
    state = NORMAL;
    toggleable = isToggleable;
    if (toggleable)
        initToggleSounds();
    // Only a toggleable button can use the right half of its texture for the toggled states.
    twoColumnToggleTexture = toggleable && twoColumn;
    buildStateRegions(twoColumnToggleTexture);

    toggled = false;
    enabled = true;
    twoColours[0] = Ogre::ColourValue(0.768f, 0.266f, 0.0f, 1.0f);
    twoColours[1] = Ogre::ColourValue::White;
    caption = captionText;

    setLayout(std::make_unique<BorderLayout>(true, true, false));
    // The caption area exists even when the caption is empty, so that setText has somewhere to
    // write later.
    if (!captionArea) {
        captionArea = new TextArea(std::string(), "ta", "Default/Button");
        captionArea->setSize(getSize().first, getSize().second);
        if (!captionText.empty())
            captionArea->setText(captionText);
        add(captionArea, BorderLayout::CENTER, true);
    }

    icon = nullptr;
    // Position 3 is BorderLayout::WEST, so an icon stands left of the caption by default.
    iconPosition = 3;
    actionType = ON_CLICK;

    if (texture) {
        setTextureInfo(texture);
        setDirty(true);
    }
    if (lookMode == 1) {
        fillStateColours();
        applyStateColour();
    }
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().addReceiver(sounds, false);
    if (MessageReceiver* music = getMusicManagerReceiver())
        getMusicDispatcher().addReceiver(music, false);
    musicImpact = GUI_LIGHT;
    musicHoverImpact = GUI_HOVER_LIGHT;
    // Runs once everything above is in place: the layout, the caption area and the final size.
    layoutCaption();
}

Button::~Button()
{
    // The operations go first, while the render root can still be asked for; marking the root
    // dirty afterwards makes the removal count as a change there.
    retireStateOperations();
    if (VardaneContainer* root = getRenderRoot())
        root->setDirty(true);
    leaveGroups();
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
    if (MessageReceiver* music = getMusicManagerReceiver())
        getMusicDispatcher().removeReceiver(music);
}

// A deleted member must not stay in a group: the next click on another member would reach it.
void Button::leaveGroups()
{
    // The loop walks a copy, so a change to groups during forgetButton cannot invalidate the
    // iteration.
    const std::vector<ToggleButtonGroup*> joined = groups;
    for (ToggleButtonGroup* group : joined)
        group->forgetButton(this);
    groups.clear();
}

void Button::retireStateOperations()
{
    // With a render root the operations are handed over to it and not deleted here; without one
    // the button deletes them itself. Either way the map is emptied, so no given-up pointer can be
    // picked for drawing.
    VardaneContainer* root = getRenderRoot();
    for (auto& entry : stateRenderOperations) {
        if (root)
            root->retireRenderOperation(entry.second);
        else
            delete entry.second;
    }
    stateRenderOperations.clear();
}

// States and look

void Button::buildStateRegions(bool twoColumn)
{
    // Regions are left, top, right and bottom as fractions of the texture. Four rows hold normal,
    // hover, disabled and pressed from top to bottom. With two columns the toggled states use the
    // right half: on a 128x256 texture TOGGLED_HOVER covers x 64 to 128 and y 64 to 128. With one
    // column they share the images of the untoggled states.
    const float R = twoColumn ? 0.5f : 1.0f;
    const float L = twoColumn ? 0.5f : 0.0f;
    stateRegions.clear();
    stateRegions[PRESSED] = {0.0f, 0.75f, R, 1.0f};
    stateRegions[NORMAL] = {0.0f, 0.0f, R, 0.25f};
    stateRegions[DISABLED] = {0.0f, 0.5f, R, 0.75f};
    stateRegions[HOVER] = {0.0f, 0.25f, R, 0.5f};
    stateRegions[TOGGLED] = {L, 0.0f, 1.0f, 0.25f};
    stateRegions[TOGGLED_DISABLED] = {L, 0.5f, 1.0f, 0.75f};
    stateRegions[TOGGLED_HOVER] = {L, 0.25f, 1.0f, 0.5f};
    setDirty(true);
}

void Button::fillStateColours()
{
    stateColours.clear();
    stateColours[PRESSED] = Ogre::ColourValue(1.0f, 0.3f, 0.3f, 1.0f);
    stateColours[NORMAL] = Ogre::ColourValue(0.8f, 0.8f, 0.8f, 1.0f);
    stateColours[DISABLED] = Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f);
    stateColours[HOVER] = Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f);
    // The toggled states get no entry here on a plain button; getStateColour answers white for a
    // missing one.
    if (!toggleable)
        return;
    stateColours[TOGGLED] = Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f);
    stateColours[TOGGLED_DISABLED] = Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1.0f);
    stateColours[TOGGLED_HOVER] = Ogre::ColourValue(0.8f, 0.8f, 0.8f, 1.0f);
}

Ogre::ColourValue Button::getStateColour(int value) const
{
    auto found = stateColours.find(value);
    return found == stateColours.end() ? Ogre::ColourValue::White : found->second;
}

void Button::applyStateColour() { Panel::setColour(getStateColour(state), false); }

void Button::setState(int value)
{
    // In look mode 0 the new state selects another render operation, so marking the button dirty
    // is enough. The other looks need their colour set right away.
    state = value;
    if (lookMode == 0)
        setDirty(true);
    else
        applyStateColour();
}

void Button::setEnabled(bool value)
{
    // The toggled flag survives disabling and enabling and decides which pair of states is used.
    // Hovering is not restored: an enabled button comes back as NORMAL or TOGGLED.
    if (value)
        setState(toggled ? TOGGLED : NORMAL);
    else
        setState(toggled ? TOGGLED_DISABLED : DISABLED);
    if (icon)
        icon->setColour(value ? Ogre::ColourValue::White : DISABLED_ICON, true);
    enabled = value;
    setDirty(true);
}

void Button::setNormalLook(const Ogre::ColourValue& value)
{
    // Applies the colour of the current state, so the new one shows at once only while the state
    // is NORMAL.
    stateColours[NORMAL] = value;
    applyStateColour();
}

void Button::setStateColours(const Ogre::ColourValue& first, const Ogre::ColourValue& second)
{
    twoColours[0] = first;
    twoColours[1] = second;
    updatePosition();
}

void Button::setText(const std::string& utf8)
{
    caption = utf8ToWide(utf8);
    if (captionArea)
        captionArea->setText(caption);
}

// Caption and icon

void Button::layoutCaption()
{
    // The layout runs first because it puts the caption area back on its full region; otherwise
    // each call would apply the insets to an area that is already inset. An area at (0, 0) of
    // 100x30 with insets 4, 2, 6, 2 ends at (4, 2) with 90x26.
    if (Layout* placement = getLayout())
        placement->doLayout();
    if (!captionArea || (captionInsets[0] == 0 && captionInsets[1] == 0 && captionInsets[2] == 0 &&
                         captionInsets[3] == 0))
        return;
    const IntPair at = captionArea->getPosition();
    const IntPair extent = captionArea->getSize();
    captionArea->setPosition(at.first + captionInsets[0], at.second + captionInsets[1]);
    captionArea->setSize(std::max(0, extent.first - captionInsets[0] - captionInsets[2]),
                         std::max(0, extent.second - captionInsets[1] - captionInsets[3]), this);
}

void Button::setCaptionInsets(int left, int top, int right, int bottom)
{
    captionInsets[0] = left;
    captionInsets[1] = top;
    captionInsets[2] = right;
    captionInsets[3] = bottom;
    layoutCaption();
}

void Button::removeIconSpacers()
{
    // The slots are indexed by BorderLayout position. The icon is a child of one of these spacers,
    // so its pointer is dropped together with them.
    for (Panel*& spacer : iconSpacers) {
        if (spacer)
            removeChild(spacer, true);
        spacer = nullptr;
    }
    icon = nullptr;
}

void Button::setIcon(GuiTextureInfo* texture)
{
    // A null texture leaves the present icon as it is.
    if (!texture)
        return;
    iconTexture = texture;
    removeIconSpacers();
    icon = new Panel(getId() + "/Icon/" + texture->id, "Icon/Panel", texture);
    int w = std::max(0, iconSize[0]);
    int h = std::max(0, iconSize[1]);
    // iconSize wins as soon as one of its two values is positive. Otherwise the texture's own
    // rectangle is used if both its extents are positive, and failing that the whole texture size.
    if (w == 0 && h == 0) {
        const bool explicitSize = texture->rectangle[2] > 0 && texture->rectangle[3] > 0;
        w = explicitSize ? texture->rectangle[2] : texture->size[0];
        h = explicitSize ? texture->rectangle[3] : texture->size[1];
    }
    icon->setSize(w, h);
    const int position = iconPosition >= 0 && iconPosition <= 4 ? iconPosition : BorderLayout::CENTER;
    auto* spacer = new Panel(std::string(), "Icon/Spacer");
    spacer->setLayout(std::make_unique<FlowLayout>(0, 0, true, true, false, 0.0f));
    // An edge region takes only one dimension from its child, and the stretching layout supplies
    // the other, hence the 1. A 24x24 icon in the west gets a spacer of 34x1, which leaves 10
    // units of extra width beside the icon.
    if (position == BorderLayout::NORTH || position == BorderLayout::SOUTH)
        spacer->setSize(1, h + 10);
    else if (position == BorderLayout::EAST || position == BorderLayout::WEST)
        spacer->setSize(w + 10, 1);
    else
        spacer->setSize(w + 10, h + 10);
    iconSpacers[position] = spacer;
    add(spacer, position, true);
    spacer->add(icon, -1, true);
    // setEnabled tints only an icon that already exists, so one added to a disabled button is
    // darkened here.
    if (!enabled)
        icon->setColour(DISABLED_ICON, true);
    // The new spacer changes the room left for the centre, so the caption must be placed again.
    layoutCaption();
}

void Button::setIconById(const std::string& id)
{
    // An unknown id keeps the current icon.
    if (GuiTextureInfo* texture = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id))
        setIcon(texture);
}

// Geometry

void Button::setSize(int w, int h, VardaneContainer* caller)
{
    // The size must be in place first, since the layout divides the content area that results from
    // it.
    Panel::setSize(w, h, caller);
    layoutCaption();
}

// Left empty on purpose of the override: setSize, validateTree and setCaptionInsets lay the
// caption out directly.
void Button::invalidateLayout() {}

void Button::validateTree()
{
    layoutCaption();
    Panel::validateTree();
}

bool Button::containsPoint(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const int x = mouse->mouseState->x;
    const int y = mouse->mouseState->y;
    GuiRect rect = getScreenRect();
    // With a hover animation the current offset enlarges the tested area: a rectangle 100 wide
    // with an offset of 5 is tested as 105 wide.
    if (!hoverAnimation.empty()) {
        rect.w += positionOffset[0];
        rect.h += positionOffset[1];
    }
    // The right and bottom borders are exclusive: x = 10 with width 20 accepts 10 to 29.
    if (x < rect.x || x >= rect.x + rect.w || y < rect.y || y >= rect.y + rect.h)
        return false;
    // This test has a side effect: the button becomes the hover element as soon as the pointer is
    // in its rectangle, before the click shape is consulted. A point that the shape rejects
    // returns false but has already set it.
    if (!isHoverSuppressed())
        manager()->setHoverElement(this);
    const Clickshape* shape = getClickShape();
    return !shape || shape->isSolidAt(*this, x - rect.x, y - rect.y);
}

void Button::updateClipRect()
{
    Panel::updateClipRect();
    const GuiRect clip = getClipRect();
    // All states get the new clip, because a later state change merely picks another existing
    // operation and would otherwise draw with an old one.
    for (auto& entry : stateRenderOperations)
        entry.second->setClipRect(clip);
}

// Sounds and music

void Button::playSound(int soundEvent)
{
    // An event with no sound or an empty sound name stays silent. The lookup in stopSound is the
    // same, so both address the same sound.
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, PLAY);
}

void Button::stopSound(int soundEvent)
{
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, STOP);
}

void Button::broadcastImpact(int kind)
{
    if (kind == NO_MUSIC_IMPACT)
        return;
    // The cast makes the message carry an integer; broadcastMusic below sends a float amount
    // instead.
    MusicMessage message(static_cast<int32_t>(kind));
    getMusicDispatcher().broadcast(message, MUSIC_IMPACT);
}

void Button::broadcastMusic(int command, float amount)
{
    // An amount of 0 means this button sends no such message.
    if (amount == 0.0f)
        return;
    MusicMessage message(amount);
    getMusicDispatcher().broadcast(message, command);
}

void Button::initToggleSounds()
{
    // The press sound is overwritten whatever it was, while toggle sounds that are already set are
    // kept.
    setSound(SOUND_CLICKED, "NONE");
    if (!getSounds().count(SOUND_TOGGLE_ON))
        setSound(SOUND_TOGGLE_ON, "toggle_on");
    if (!getSounds().count(SOUND_TOGGLE_OFF))
        setSound(SOUND_TOGGLE_OFF, "toggle_off");
}

void Button::useToggleLayout(bool isToggleable)
{
    toggleable = isToggleable;
    initToggleSounds();
    twoColumnToggleTexture = true;
    // Also marks the button dirty, so the new regions reach the screen with the next drawing.
    buildStateRegions(true);
}

// Mouse

bool Button::handleMouseEvent(GameMessage& event)
{
    // A hidden button, or one whose hide or show counter is not yet back at 0, takes no mouse
    // input.
    if (!isVisible() || hideCounter != 0 || showCounter != 0)
        return false;
    bool inside = false;
    // Hover tracking comes before the inside test, since it also has to see events outside the
    // button. Only events inside go on to the handler for their channel.
    bool result = trackHover(event, inside);
    if (!inside)
        return result;
    switch (event.channel) {
    case 1: return mouseMoved(event);
    case 2: return mousePressed(event);
    case 3: return mouseReleased(event);
    case 4: return mouseDragged(event);
    case 5: return mouseDoubleClicked(event);
    default: return result;
    }
}

bool Button::mouseEntered(GameMessage& event)
{
    // The panel hears of the pointer even when the button is disabled; state, sounds and actions
    // are for enabled buttons.
    Panel::mouseEntered(event);
    if (!enabled)
        return false;
    playSound(SOUND_ENTERED);
    broadcastImpact(musicHoverImpact);
    // Set before a possible click(), which chooses its own state and must have the last word.
    setState(toggled ? TOGGLED_HOVER : HOVER);
    if (actionType == ON_MOUSE_OVER)
        click();
    if (!hoverAnimation.empty())
        GuiAnimator::getSingleton()->startAnimation(hoverAnimation, this, false, false);
    return true;
}

bool Button::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    if (!enabled)
        return false;
    setState(toggled ? TOGGLED : NORMAL);
    // Stops the entry sound before the leaving sound starts, so the two do not overlap.
    stopSound(SOUND_ENTERED);
    playSound(SOUND_LEFT);
    if (!hoverAnimation.empty())
        GuiAnimator::getSingleton()->startAnimation(hoverAnimation, this, true, false);
    return false;
}

void Button::hoverCleared()
{
    Panel::hoverCleared();
    // Resets only states that depend on the pointer and, unlike mouseExited, plays no sound and
    // starts no animation.
    if (enabled && (state == HOVER || state == PRESSED || state == TOGGLED_HOVER))
        setState(toggled ? TOGGLED : NORMAL);
}

bool Button::mousePressed(GameMessage& event)
{
    if (!enabled)
        return false;
    // The element listeners hear the press too (a list button that starts a drag).
    Panel::mousePressed(event);
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // Only the left button changes the look and sends sounds and music. The action itself waits
    // for mouseReleased, and other buttons are still reported as handled.
    if (mouse && mouse->button == LEFT_BUTTON) {
        setState(PRESSED);
        playSound(SOUND_CLICKED);
        broadcastImpact(musicImpact);
        broadcastMusic(MUSIC_HIGHLIGHT, musicHighlight);
        broadcastMusic(MUSIC_DRAMATIC, musicDramatic);
        broadcastMusic(MUSIC_SHOCK, musicShock);
    }
    return true;
}

bool Button::mouseReleased(GameMessage& event)
{
    if (!enabled)
        return false;
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // A message that is no MouseMessage yields button 0, which matches neither action type.
    // ON_MOUSE_OVER buttons do not click here either; they did so on entry.
    const int button = mouse ? mouse->button : 0;
    if ((button == LEFT_BUTTON && actionType == ON_CLICK) || (button == RIGHT_BUTTON && actionType == ON_RIGHT_CLICK))
        click();
    return true;
}

bool Button::mouseMoved(GameMessage&) { return true; }

// Actions

void Button::click()
{
    manager()->setHoverElement(this);
    if (toggleable) {
        // Sound and state are chosen from the old value of toggled, which flips afterwards. An
        // enabled button that is off plays SOUND_TOGGLE_ON, goes to TOGGLED_HOVER and then becomes
        // toggled.
        if (enabled)
            playSound(toggled ? SOUND_TOGGLE_OFF : SOUND_TOGGLE_ON);
        if (!toggled)
            setState(enabled ? TOGGLED_HOVER : TOGGLED_DISABLED);
        else
            setState(enabled ? HOVER : DISABLED);
        toggled = !toggled;
    } else {
        setState(HOVER);
    }
    // Fired after the flip, so listeners that query the button see its new toggle value.
    ActionEvent event(mActionCommand, this, mActionText, mActionValue);
    fireAction(event);
}

void Button::toggle(bool hover)
{
    // Flips first and then picks the state for the new value. In contrast to click() it plays no
    // sound and fires no event, so code can change a toggle without triggering its action.
    toggled = !toggled;
    if (toggled)
        setState(!enabled ? TOGGLED_DISABLED : (hover ? TOGGLED_HOVER : TOGGLED));
    else
        setState(!enabled ? DISABLED : (hover ? HOVER : NORMAL));
}

void Button::setToggledPlain(bool value)
{
    // Setting the value it already has changes nothing, not even a hover state.
    if (toggled != value)
        toggle(false);
}

int Button::parseActionType(const std::string& word)
{
    // The comparison is exact and in lower case; other words, including an empty one, mean
    // ON_CLICK.
    if (word == "onmouseover")
        return ON_MOUSE_OVER;
    if (word == "onrightclick")
        return ON_RIGHT_CLICK;
    return ON_CLICK;
}

// Drawing

GuiRenderOperation* Button::getRenderOperation() const
{
    if (lookMode != 0)
        return Panel::getRenderOperation();
    // Null when no operation has been built for the current state.
    auto found = stateRenderOperations.find(state);
    return found == stateRenderOperations.end() ? nullptr : found->second;
}

// One operation per state, so that a state change only picks another one.
void Button::createRenderOperation()
{
    if (lookMode != 0) {
        Panel::createRenderOperation();
        return;
    }
    GuiRenderer* renderer = GuiRenderer::getSingletonPtr();
    const int current = state;
    const bool rebuild = isGeometryDirty();
    // A geometry change makes the old operations useless, so they are given up before new ones are
    // stored under the same states.
    if (rebuild)
        retireStateOperations();
    for (const auto& region : stateRegions) {
        // The renderer receives the whole button, and getRenderOperation answers by state, so the
        // state must match the region being built. Assigning it directly avoids the dirty marking
        // of setState; the real state is put back after the loop.
        state = region.first;
        GuiRenderOperation* built =
            renderer ? renderer->renderSubRect(*this, region.second.data(), !rebuild) : nullptr;
        if (built)
            stateRenderOperations[region.first] = built;
        else
            stateRenderOperations.erase(region.first);
    }
    state = current;
    clearGeometryDirty();
}

void Button::render()
{
    if (lookMode != 0) {
        Panel::render();
        return;
    }
    createRenderOperation();
    VardaneContainer::setDirty(false);
}

// Copies

Panel* Button::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new Button(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void Button::cloneInto(Panel* target)
{
    auto* button = dynamic_cast<Button*>(target);
    if (!button) {
        Panel::cloneInto(target);
        return;
    }
    // The target's constructor already made a caption area. It has to go before the panel's
    // content is copied, or the search for "ta" could find the wrong one.
    if (button->captionArea) {
        button->removeChild(button->captionArea, true);
        button->captionArea = nullptr;
    }
    button->removeIconSpacers();
    Panel::cloneInto(button);
    // The pointers must lead to the copy's own children, never to those of the source button, so
    // they are looked up by name after the copy.
    button->captionArea = dynamic_cast<TextArea*>(button->findChild("ta", false));
    if (auto* border = dynamic_cast<BorderLayout*>(button->getLayout())) {
        for (int position = 0; position < 5; ++position) {
            // Spacers are recovered by layout position, which is also their index in iconSpacers;
            // the icon is then found inside its spacer.
            Panel* child = border->getChild(position);
            if (child && child != button->captionArea && child->getName() == "Icon/Spacer") {
                button->iconSpacers[position] = child;
                VardaneContainer* inner = child->findChild("Icon/Panel", false);
                button->icon = inner ? inner->asPanel() : nullptr;
            }
        }
    }
    button->lookMode = lookMode;
    button->stateColours = stateColours;
    button->enabled = enabled;
    button->toggled = toggled;
    button->twoColumnToggleTexture = twoColumnToggleTexture;
    // The regions are rebuilt from the copied column flag instead of being copied themselves.
    button->buildStateRegions(twoColumnToggleTexture);
    button->toggleable = toggleable;
    if (toggleable)
        button->initToggleSounds();
    std::copy(captionInsets, captionInsets + 4, button->captionInsets);
    button->twoColours[0] = twoColours[0];
    button->twoColours[1] = twoColours[1];
    button->iconTexture = iconTexture;
    std::copy(iconSize, iconSize + 2, button->iconSize);
    button->iconPosition = iconPosition;
    button->actionType = actionType;
    button->hoverAnimation = hoverAnimation;
    button->musicImpact = musicImpact;
    button->musicHoverImpact = musicHoverImpact;
    // What the button sends is copied here; who listens to it is not.
    button->mActionCommand = mActionCommand;
    button->mActionValue = mActionValue;
    button->mActionText = mActionText;
    // Must follow the look mode and the colours, because setState reads both. The caption is laid
    // out last, with the copied insets.
    button->setState(state);
    button->layoutCaption();
}
