/*
 * Sizes and fills the tile for one component, and handles its mouse release and its copying. The
 * constructor goes through build, which turns the component's used cells into pixels with
 * boardScale and computeSizes and hangs the picture under the tile as the child "Icon". Copies
 * skip build: createClone makes a bare icon and cloneInto fills it, finding the picture again by
 * that child name.
 */
#include "shipdesigner/LayoutBoardIcon.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/MouseMessage.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/LayoutBoard.h"
#include "ships/ShipComponent.h"

const char* const LayoutBoardIcon::TILE_TEXTURE = "BlackTrans60";

LayoutBoardIcon::LayoutBoardIcon(ShipComponent* shown, const std::string& name, IntPair position, LayoutBoard* onBoard,
                                 int iconRace)
    : Panel(std::string(), name), component(shown), board(onBoard), race(iconRace)
{
    // Reads race for the texture, so it has to run after the initializer list has set it.
    build(position, shown);
}

LayoutBoardIcon::LayoutBoardIcon(const std::string& id, const std::string& name) : Panel(id, name) {}

float LayoutBoardIcon::boardScale()
{
    const float reference = Globals::getSingleton()->getNumberOrZero("shipdesigner", "layoutBoard", "referenceScreenWidth");
    ScreenHost* host = ScreenHost::get();
    const int width = host ? host->getWindowSize().first : 0;
    // Written as a negated test so that NaN is refused too. A reference of 1280 in a 1920 wide
    // window gives 1.5.
    if (!(reference > 0.0f) || !std::isfinite(reference) || width <= 0)
        return 1.0f;
    return static_cast<float>(width) / reference;
}

LayoutBoardIcon::Sizes LayoutBoardIcon::computeSizes(int cellsWide, int cellsHigh, int cell, float scale)
{
    Sizes sizes;
    sizes.width = static_cast<int>(static_cast<float>(cellsWide * cell) * scale);
    sizes.height = static_cast<int>(static_cast<float>(cellsHigh * cell) * scale);
    // The picture is a square on the shorter side, so it never overflows the tile. For 3 x 2 cells
    // of 32 pixels at scale 1.5: width 144, height 96, side 96, pictureX 72 - 48 = 24.
    sizes.side = static_cast<int>(static_cast<float>(std::min(cellsWide, cellsHigh) * cell) * scale);
    sizes.pictureX = sizes.width / 2 - sizes.side / 2;
    return sizes;
}

void LayoutBoardIcon::build(IntPair position, ShipComponent* shown)
{
    int cellsWide = 0;
    int cellsHigh = 0;
    // Without a component the extent stays 0 x 0, and tile and picture get no area.
    if (shown)
        shown->getComponentBoard().getUsedExtent(cellsWide, cellsHigh);
    const int cell = static_cast<int>(Globals::getSingleton()->getNumberOrZero("shipdesigner", "layoutBoard", "cellSize"));
    const Sizes sizes = computeSizes(cellsWide, cellsHigh, cell, boardScale());
    image = new Panel(getId() + "/Icon", "Icon");
    image->setBounds(sizes.pictureX, 0, sizes.side, sizes.side);
    if (shown)
        image->setTextureInfo(shown->getGuiTextureName<GuiTextureInfo>(race));
    add(image, -1, true);
    setBounds(position.first, position.second, sizes.width, sizes.height);
    setTexture(TILE_TEXTURE);
}

bool LayoutBoardIcon::mouseReleased(GameMessage& event)
{
    // The icon being dragged leaves the release to the drag.
    GuiManager* manager = GuiManager::getSingleton();
    DnDOverlay* dnd = manager ? manager->getDragAndDrop() : nullptr;
    // Either sign of a drag is enough; false passes the release on.
    if (beingDragged || (dnd && dnd->isDragging() && dnd->dragged == this))
        return false;
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (mouse && mouse->button == RIGHT_BUTTON && board) {
        LayoutBoard* owner = board;
        owner->removeIcon(this);
        // Still inside this icon's own handler: it is deleted at the end of the frame, never here.
        if (manager)
            manager->removeLater(this);
        return true;
    }
    // Consumed, so the element's own release (and a drop onto the icon) never starts.
    return true;
}

void LayoutBoardIcon::cloneInto(Panel* target)
{
    // Has to come first: it copies the children, among which the picture is looked up below.
    Panel::cloneInto(target);
    if (auto* copy = dynamic_cast<LayoutBoardIcon*>(target)) {
        copy->component = component;
        copy->board = board;
        copy->entry = entry;
        // The picture came along with the children.
        VardaneContainer* picture = copy->findChild("Icon", false);
        copy->image = picture ? picture->asPanel() : nullptr;
    }
}

LayoutBoardIcon* LayoutBoardIcon::createClone(const std::string& id, const std::string& name)
{
    // The bare constructor does not call build, so the copied "Icon" child is the sole picture.
    auto* copy = new LayoutBoardIcon(id, name.empty() ? getName() : name);
    cloneInto(copy);
    return copy;
}
