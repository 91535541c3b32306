#pragma once
// A vertical column of rows (one ListRow per entry, each a row button and optionally a remove button),
// turning clicks on its rows into one action event of its own, with a current row, single or multiple
// highlighted selection, a height that can follow its rows, and adoption of dropped elements. Owned by its
// parent; it owns its rows (as children). Rows taken out are detached at once and deleted by the GUI
// manager at the end of the frame, so a row may be removed from inside its own click.
#include <set>
#include <string>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "gui/RowListener.h"

class Button;
class ListRow;

class List : public Panel, public ActionListener, public ActionSource {
public:
    List();
    List(const std::string& id, const std::string& name, bool resizeable);
    ~List() override;

    // peerText: the text is someone else's words (player or fleet names): shown as typed, never
    // translated or read as markup.
    ListRow* createRow(const std::wstring& text, const std::string& removeTexture, const std::string& name,
                       int value, void* data, bool peerText = false);
    ListRow* addItem(const std::string& name, const std::string& utf8, int value, void* data, bool peerText = false);
    ListRow* addItemWide(const std::string& name, const std::wstring& text, int value, bool peerText = false);
    ListRow* addItemWithData(const std::string& name, const std::string& utf8, void* data, bool peerText = false);
    ListRow* addItemWideWithData(const std::string& name, const std::wstring& text, void* data,
                                 bool peerText = false);
    // The element becomes the row's item; its button (itself, or a child named "_button") takes the row's
    // click settings. An element without one gives a row without selection.
    ListRow* addElementAsRow(Panel* element, const std::string& name, const std::string& removeTexture, void* data);

    // The first row of that id, or null.
    Panel* findItem(const std::string& name) const;
    void selectItem(Panel* row);
    void selectItemsByName(const std::string& name);
    void removeRowByName(const std::string& name);
    void clear();
    void fitHeight();
    // While held at a width (-1: not held), a re-validation that finds the list at that width leaves its rows
    // alone: their places and sizes follow from the list's width alone. Returns the hold it replaces.
    int holdRowsAtWidth(int width);

    void addRowListener(RowListener* listener);
    void removeRowListener(RowListener* listener);
    const std::vector<RowListener*>& getRowListeners() const { return rowListeners; }

    void handleAction(ActionEvent& event) override;

    // Element interface.
    void invalidateLayout() override;
    // While the list only fits its height to its rows, its rows keep their places and sizes: the parent's
    // re-validation does not walk into them.
    void validateTree() override;
    // Rows marked for redrawing and not drawn since are not marked again (adding a row would else walk
    // every row above it).
    void updatePosition() override;
    // Rows the list made since it was last drawn hold nothing drawn yet: their clip follows when drawn.
    void updateClipRect() override;
    void collectRenderOperations(std::vector<GuiRenderOperation*>& normal,
                                 std::vector<GuiRenderOperation*>& top) override;
    bool mouseMoved(GameMessage& event) override;
    bool elementDropped(Panel* dropped, GameMessage& event, IntPair grabOffset) override;
    bool handleMouseEvent(GameMessage& event) override;

    // Container interface.
    int getElementType() const override { return 6; }
    // Exactly the element given; a row goes at the end of the frame when deleted.
    void removeChild(VardaneContainer* child, bool deleteChild) override;
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    const std::vector<Panel*>& getRows() const { return rows; }
    const std::set<Panel*>& getSelectedRows() const { return selectedRows; }
    Panel* getCurrentRow() const { return currentRow; }
    size_t getCurrentPosition() const { return currentPosition; }
    int getRowHeight() const { return rowHeight; }
    int getSpacing() const;
    bool isResizeable() const { return resizeable; }
    void setResizeable(bool value) { resizeable = value; }

    bool highlightElements = false;
    bool multiSelection = false;

private:
    void init();
    Button* createRemoveButton(const std::string& name, const std::string& textureId, int value);
    ListRow* appendRow(Panel* item, Button* removeButton, const std::string& name, const std::wstring& text,
                       int value, void* data);
    // Adds a row under a name-table key of its own: rows may share a name, children may not.
    void adoptRow(Panel* row);
    // Takes the row out of the list now; with retire, the GUI manager deletes it at the end of the frame.
    void detachRow(Panel* row, bool retire);
    void resetCurrent();
    int rowButtonWidth(bool withRemoveButton) const;

    std::vector<RowListener*> rowListeners;
    int rowHeight = 20;
    bool resizeable = false;
    float guiScale = 1.0f;
    Panel* currentRow = nullptr;
    std::set<Panel*> selectedRows;
    std::vector<Panel*> rows;
    size_t currentPosition = 0;
    // The width fitHeight keeps while it runs, or -1.
    int fittingWidth = -1;
    // The drawn children in order, when all of them were last marked for redrawing; cleared once drawn.
    std::vector<VardaneContainer*> markedChildren;
    bool childrenMarked = false;
    // The drawn children in order as of the last drawing, and how many rows the list made behind them since
    // (none of which has been drawn).
    std::vector<VardaneContainer*> drawnChildren;
    size_t freshRows = 0;
    bool makingRow = false;
};
