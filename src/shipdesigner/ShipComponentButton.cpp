/*
 * Builds a square panel out of a picture button, an optional caption below it and small badge
 * panels on top. Both constructors go through build, which makes this object a listener of picture
 * and caption; their events come back through onGuiEvent and go out again with this button as the
 * source. containsPoint makes the button the hover element, and getTooltip creates the tooltip on
 * demand. Component and hull are alternatives: each constructor sets one and leaves the other
 * null.
 */
#include "shipdesigner/ShipComponentButton.h"

#include <algorithm>
#include <cwctype>

#include "core/Localization.h"
#include "core/ResourceMananger.h"
#include "gamedata/ComponentDefinition.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/Tooltip.h"
#include "gamedata/Faction.h"
#include "screens/ComponentTooltip.h"
#include "screens/PlanetComponentTooltip.h"
#include "screens/ScreenHost.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/WeaponComponent.h"

namespace {

const char* const kPictureTexture = "Default/ComponentButton64";
const char* const kCaptionModel = "Default/TextL";
const char* const kCaptionLook = "Default/TextM/Center";
const char* const kBadgePrefix = "Icon/ShipComponentInfo/";
const int kWeaponClass = 0;
const int kWeaponType = 0;

GuiTextureInfo* guiTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// A badge texture only when it is there: a miss would draw the "NotFound" picture.
GuiTextureInfo* optionalTexture(const std::string& id)
{
    ResourceTable<GuiTextureInfo>* table = ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures");
    return table ? table->get(id) : nullptr;
}

TextAreaModel* textModel(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<TextAreaModel>("Gui/TextareaModels", id);
}

int32_t techCoreOf(const ComponentDefinition* component)
{
    // The -1 for a missing component or technology falls below every core test in this code, so
    // such a button gets neither a race picture nor a core badge.
    const Technology* technology = component ? component->getTechnology() : nullptr;
    return technology ? technology->techCore : -1;
}

// Where a word too wide for the caption is best broken: between a small letter and a capital, a letter and
// a digit, or after a separator; the candidates from the middle outwards.
std::vector<size_t> breakCandidates(const std::wstring& word)
{
    std::vector<size_t> found;
    // Each index found is the first character of the second half; starting at 1 keeps both halves
    // non-empty.
    for (size_t i = 1; i < word.size(); ++i) {
        const wchar_t before = word[i - 1];
        const wchar_t at = word[i];
        if ((std::iswlower(before) && std::iswupper(at)) || (std::iswalpha(before) && std::iswdigit(at)) ||
            before == L'_' || before == L'-' || before == L'/')
            found.push_back(i);
    }
    const size_t middle = word.size() / 2;
    // The distance is always the larger value minus the smaller, as size_t would wrap below zero.
    // "HeavyLaser2" gives candidates 5 and 10 with the middle at 5, so "Heavy" and "Laser2" are
    // tried first. On a tie the earlier break stays in front.
    std::stable_sort(found.begin(), found.end(), [middle](size_t a, size_t b) {
        return (a > middle ? a - middle : middle - a) < (b > middle ? b - middle : middle - b);
    });
    return found;
}

} // namespace

// The picture size comes before the button size here, but after it in the hull constructor. Both
// are plain ints, so a mix-up compiles without a word.
ShipComponentButton::ShipComponentButton(int pictureSize, ComponentDefinition* shown, int buttonSize, int buttonRace,
                                         const std::string& command, const std::string& sourceName)
    : Panel(shown ? shown->id : std::string(), shown ? shown->id : std::string()), component(shown), race(buttonRace)
{
    GuiTextureInfo* texture = nullptr;
    // Only a tech core above 3 passes the button's race to the picture lookup; lower cores, and a
    // component without a technology, pass 99.
    if (component)
        texture = component->getGuiTextureName<GuiTextureInfo>(techCoreOf(component) > 3 ? race : 99);
    // The caption gets the height the picture leaves over: a button of 80 with a picture of 64 has
    // 16 for it, and equal sizes mean no caption.
    build(component ? component->name : std::wstring(), texture, buttonSize, pictureSize, buttonSize - pictureSize,
          command, sourceName);
    addBadges(buttonSize, pictureSize);
}

ShipComponentButton::ShipComponentButton(ShipHull* shown, int buttonSize, int pictureSize, int buttonRace,
                                         const std::string& command, const std::string& sourceName)
    : Panel(shown ? shown->id : std::string(), shown ? shown->id : std::string()), hull(shown), race(buttonRace)
{
    build(hull ? hull->name : std::wstring(), hull ? hull->getIconTexture<GuiTextureInfo>() : nullptr, buttonSize,
          pictureSize, buttonSize - pictureSize, command, sourceName);
    // The hull's tooltip is made when the GUI first asks for it: hovering must start its timer.
    if (hull)
        setTooltip(nullptr);
}

ShipComponentButton::~ShipComponentButton()
{
    // The children hold a pointer to this object as their listener, so it is taken back before
    // they are removed. Badges have no listener and need no such step.
    if (picture) {
        picture->removeGuiElementListener(this);
        removeChild(picture, true);
    }
    if (captionArea) {
        captionArea->removeGuiElementListener(this);
        removeChild(captionArea, true);
    }
}

void ShipComponentButton::build(const std::wstring& captionText, GuiTextureInfo* pictureTexture, int buttonSize,
                                int pictureSize, int captionHeight, const std::string& command,
                                const std::string& sourceName)
{
    setSize(buttonSize, buttonSize);
    picture = new Button(getId() + "/Icon", "Icon", guiTexture(kPictureTexture), false);
    picture->setSize(pictureSize, pictureSize);
    // Centred across the button and flush with its top: 80 and 64 give an x of 8. addBadges works
    // out the same offset to place its badges on the picture.
    picture->setPosition(static_cast<int>((buttonSize - pictureSize) * 0.5f), 0);
    picture->mActionCommand = command;
    picture->mActionText = sourceName;
    picture->mActionValue = -1;
    picture->iconSize[0] = pictureSize;
    picture->iconSize[1] = pictureSize;
    picture->setIcon(pictureTexture);
    picture->setSound(Button::SOUND_ENTERED, "list_over");
    add(picture, -1, true);
    picture->addGuiElementListener(this);
    // captionArea stays null on this path, so code that uses it has to check for that.
    if (captionHeight < 1)
        return;
    captionArea = new TextArea(getId() + "/Caption", "Caption", textModel(kCaptionModel));
    captionArea->setBounds(0, pictureSize, buttonSize, captionHeight);
    captionArea->setZOrder(BADGE_ZORDER);
    if (TextAreaModel* look = textModel(kCaptionLook))
        captionArea->applyModel(look);
    captionArea->setText(captionText);
    // Runs after setText, because it measures the text the caption displays.
    fitCaption(buttonSize, captionHeight);
    add(captionArea, -1, true);
    captionArea->addGuiElementListener(this);
}

std::string ShipComponentButton::boardSizeTexture(int usedWidth, int usedHeight)
{
    // Chosen by the number of cells, so 1 by 3 and 3 by 1 share a badge. Only four cells look at
    // the shape: 2 by 2 is the block, 1 by 4 and 4 by 1 are the upright one. Other counts, such as
    // 0, 5 or 8, give an empty id and so no badge.
    switch (usedWidth * usedHeight) {
    case 1: return std::string(kBadgePrefix) + "Size1";
    case 2: return std::string(kBadgePrefix) + "Size2";
    case 3: return std::string(kBadgePrefix) + "Size3";
    case 4: return std::string(kBadgePrefix) + (usedWidth == 2 ? "Size4block" : "Size4up");
    case 6: return std::string(kBadgePrefix) + "Size6";
    case 10: return std::string(kBadgePrefix) + "Size10";
    default: return std::string();
    }
}

void ShipComponentButton::addBadges(int buttonSize, int pictureSize)
{
    if (!component)
        return;
    // Left edge of the picture. The badge offsets below are fixed pixels laid out for a picture of
    // 64: the stage badge starts at 48, is 16 wide and so ends at the picture's right edge. They
    // do not scale with pictureSize.
    const int x0 = static_cast<int>((buttonSize - pictureSize) * 0.5f);
    const int stage = component->generation;
    if (stage == 2 || stage == 3) {
        // The stage badge stands even without its picture (the registry logs the miss).
        addBadge("stage", guiTexture(std::string(kBadgePrefix) + "Stage" + std::to_string(stage)), x0 + 48, 0, 16,
                 16);
    }
    // Other kinds of component leave this null and skip the size and salvo badges, but can still
    // get the stage and core badges.
    auto* ship = component->getKind() == ComponentDefinition::KIND_SHIP_COMPONENT
                     ? dynamic_cast<ShipComponent*>(component)
                     : nullptr;
    if (ship) {
        int width = 0;
        int height = 0;
        ship->getComponentBoard().getUsedExtent(width, height);
        const std::string sizeId = boardSizeTexture(width, height);
        if (GuiTextureInfo* texture = sizeId.empty() ? nullptr : optionalTexture(sizeId)) {
            addBadge("RasterSizeIcon", texture, x0, 48, 32, 16);
            // addBadge returns nothing, so the new badge is looked up by its part name to be
            // tinted: reddish for the weapon class, bluish for the rest.
            if (auto* badge = dynamic_cast<Panel*>(findChild("RasterSizeIcon", false)))
                badge->setColour(ship->componentClass == kWeaponClass ? Ogre::ColourValue(1.0f, 0.5f, 0.5f, 1.0f)
                                                                      : Ogre::ColourValue(0.5f, 0.7f, 1.0f, 1.0f),
                                 true);
        }
        if (ship->type == kWeaponType) {
            const auto* weapon = dynamic_cast<WeaponComponent*>(ship);
            // A component whose type says weapon but which is no WeaponComponent counts as a salvo
            // of 1.
            const int salvo = weapon ? weapon->salve : 1;
            if (GuiTextureInfo* texture = optionalTexture(std::string(kBadgePrefix) + "Salve" + std::to_string(salvo)))
                addBadge("Salve", texture, x0, 0, 16, 16);
        }
    }
    const int32_t core = techCoreOf(component);
    // Cores outside these three, 6 among them, get no badge.
    if (core == 4 || core == 5 || core == 7) {
        if (GuiTextureInfo* texture = optionalTexture(std::string(kBadgePrefix) + "Core/" + techCoreToString(core)))
            addBadge("Core", texture, x0 + 32, 32, 32, 32);
    }
}

void ShipComponentButton::addBadge(const std::string& part, GuiTextureInfo* texture, int x, int y, int w, int h)
{
    auto* badge = new Panel(getId() + "/" + part, part, texture);
    badge->setBounds(x, y, w, h);
    badge->setZOrder(BADGE_ZORDER);
    badge->hoverSuppressed = true;
    add(badge, -1, true);
}

void ShipComponentButton::setEnabled(bool flag)
{
    // The flag is kept in two places: the picture has its own state, while enabled is what
    // onGuiEvent checks, which also silences the caption.
    if (picture)
        picture->setEnabled(flag);
    enabled = flag;
}

void ShipComponentButton::addActionListener(ActionListener* listener)
{
    // Action listeners sit on the picture itself and do not pass through onGuiEvent, unlike the
    // GUI element listeners.
    if (picture)
        picture->addActionListener(listener);
}

bool ShipComponentButton::containsPoint(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const GuiRect rect = getScreenRect();
    const int x = mouse->mouseState->x;
    const int y = mouse->mouseState->y;
    // The left and top edges count as inside, the right and bottom ones as outside, so touching
    // buttons never both claim a pixel: x 100 with width 80 covers 100 to 179.
    if (x < rect.x || x >= rect.x + rect.w || y < rect.y || y >= rect.y + rect.h)
        return false;
    // A suppressed button still reports the hit but leaves the current hover element alone.
    if (!isHoverSuppressed())
        if (GuiManager* manager = GuiManager::getSingleton())
            manager->setHoverElement(this);
    return true;
}

namespace {

// The viewer of a component tooltip: the local faction's race, 99 without a match.
int localRace()
{
    ScreenHost* host = ScreenHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->race : 99;
}

} // namespace

Tooltip* ShipComponentButton::getTooltip() const
{
    // A hull's tooltip is made when first asked for too: a show of the designer makes hundreds of hull
    // buttons, and few are ever hovered long enough.
    if (!tooltipMade && hull && !Panel::getTooltip()) {
        // Set so that the tooltip is made at most once. The calls to Panel::getTooltip are
        // qualified because a plain call would come back into this override; they also let a
        // tooltip set from outside win.
        tooltipMade = true;
        const_cast<ShipComponentButton*>(this)->setTooltip(std::make_unique<PlanetComponentTooltip>(hull, race));
    }
    // Other component kinds fall through to whatever tooltip the panel has. The viewer's race is
    // read at this first request and not again, whereas a hull's tooltip takes the race given to
    // the button.
    if (!tooltipMade && component && component->getKind() == ComponentDefinition::KIND_SHIP_COMPONENT &&
        !Panel::getTooltip()) {
        tooltipMade = true;
        const_cast<ShipComponentButton*>(this)->setTooltip(
            std::make_unique<ComponentTooltip>(dynamic_cast<ShipComponent*>(component), localRace()));
    }
    return Panel::getTooltip();
}

bool ShipComponentButton::onGuiEvent(GuiElementEvent& event, int kind)
{
    // While disabled, the event ends here with true and no listener hears of it.
    if (!enabled)
        return true;
    // The listeners learn which button it was, whichever part the pointer is over.
    GuiElementEvent own = event;
    // Only the copy is changed, so the child's own event keeps its original source.
    own.source = this;
    return fireGuiEvent(kind, own);
}

void ShipComponentButton::fitCaption(int width, int height)
{
    // One line as long as it fits; else the words go onto lines of their own, a word wider than the
    // button broken where it reads best (or where it must), so no caption is cut at the button's edge.
    if (!captionArea || width <= 0 || captionArea->measureSingleLine() <= width)
        return;
    const int size = captionArea->getPreferredHeight();
    // The text as displayed, after any localization; the wrapped version made from it must
    // therefore not be localized again.
    const std::wstring shown = captionArea->getDisplayText();
    std::vector<std::wstring> pieces;
    size_t start = 0;
    // With "less than or equal" an empty text or a trailing space gives one last empty word, which
    // is dropped below, as are the empty words between double spaces. The loop ends because start
    // always moves past end.
    while (start <= shown.size()) {
        size_t end = shown.find(L' ', start);
        if (end == std::wstring::npos)
            end = shown.size();
        std::wstring word = shown.substr(start, end - start);
        // Every round takes at least one letter off the word, so this ends even when a single
        // letter is wider than the button.
        while (!word.empty() && captionArea->measureToken(word, size) > width) {
            size_t cut = 0;
            // A candidate counts only if both halves fit. If six equally wide letters fit,
            // "HeavyLaserCannon" has no such break and loses "HeavyL" to the fallback; the rest,
            // "aserCannon", then splits well into "aser" and "Cannon".
            for (size_t candidate : breakCandidates(word))
                if (captionArea->measureToken(word.substr(0, candidate), size) <= width &&
                    captionArea->measureToken(word.substr(candidate), size) <= width) {
                    cut = candidate;
                    break;
                }
            if (cut == 0) {
                // No good place: as many letters as fit (at least one).
                cut = 1;
                while (cut + 1 < word.size() && captionArea->measureToken(word.substr(0, cut + 1), size) <= width)
                    ++cut;
            }
            pieces.push_back(word.substr(0, cut));
            word = word.substr(cut);
        }
        if (!word.empty())
            pieces.push_back(word);
        start = end + 1;
    }
    // Pieces are joined by spaces, not line breaks; placing the lines is left to the multi-line
    // caption.
    std::wstring wrapped;
    for (const std::wstring& piece : pieces)
        wrapped += (wrapped.empty() ? L"" : L" ") + piece;
    // The text is already in its displayed form, so it must not be taken for a localization key.
    // Automatic sizing goes off so that the size set below holds.
    captionArea->mLocalize = false;
    captionArea->mMultiLine = true;
    captionArea->mAutoSize = false;
    captionArea->setSize(width, height);
    captionArea->setText(wrapped);
}
