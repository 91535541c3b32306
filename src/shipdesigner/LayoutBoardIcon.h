#pragma once
// The picture of one ship component on a layout board: a dark tile as large as the component's used
// cells with the component's icon in a square at its top. The board makes one per placed component; the
// designer makes one to drag out of its component list. A right click on a placed icon takes the
// component off the board. Owned by its board (or by the drag-and-drop overlay while dragged); the
// component belongs to its registry, the board and entry are borrowed.
#include <string>
#include <utility>

#include "gui/Panel.h"

class ComponentPlacement;
class LayoutBoard;
class ShipComponent;

class LayoutBoardIcon : public Panel {
public:
    static const char* const TILE_TEXTURE;
    static constexpr int RIGHT_BUTTON = 2;
    static constexpr int NO_RACE = 99;

    LayoutBoardIcon(ShipComponent* component, const std::string& name, IntPair position, LayoutBoard* board,
                    int race);

    // The pixel sizes for a footprint of (w, h) cells: tile width and height and the picture's side and x.
    struct Sizes {
        int width = 0;
        int height = 0;
        int side = 0;
        int pictureX = 0;
    };
    static Sizes computeSizes(int cellsWide, int cellsHigh, int cell, float scale);
    // Window width / referenceScreenWidth; 1 when the reference is missing or 0.
    static float boardScale();

    void build(IntPair position, ShipComponent* shown);
    bool mouseReleased(GameMessage& event) override;
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override { return createClone(id, name); }
    // A bare icon of that name (no board, no picture, race 99) with this one copied into it.
    LayoutBoardIcon* createClone(const std::string& id, const std::string& name);

    ShipComponent* getComponent() const { return component; }
    LayoutBoard* getBoard() const { return board; }
    void setBoard(LayoutBoard* value) { board = value; }
    ComponentPlacement* getEntry() const { return entry; }
    void setEntry(ComponentPlacement* value) { entry = value; }
    Panel* getImage() const { return image; }
    int getRace() const { return race; }

private:
    // The bare copy target.
    LayoutBoardIcon(const std::string& id, const std::string& name);

    ShipComponent* component = nullptr;
    LayoutBoard* board = nullptr;
    ComponentPlacement* entry = nullptr;
    Panel* image = nullptr;
    int race = NO_RACE;
};
