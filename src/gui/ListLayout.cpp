/*
 * Arranges a panel's children as form rows, pairing them by the order in which add receives them.
 * A plain child waits in pendingLabel until the next plain child completes its row, while a
 * caption forms a row by itself. doLayout places the rows from top to bottom with a running y.
 * remove takes out a whole row, so both halves of a pair leave together.
 */
#include "gui/ListLayout.h"

#include <algorithm>

#include "core/Logging.h"
#include "gui/Panel.h"

ListLayout::ListLayout(int labelWidth, int lineSpacing) : Layout(2), mLineSpacing(lineSpacing), mLabelWidth(labelWidth)
{
}

// Looks at the part after the last slash; "form/_Caption" and a bare "_Caption" both count.
bool ListLayout::isCaption(const Panel* child)
{
    const std::string& name = child->getName();
    const size_t slash = name.rfind('/');
    return name.substr(slash == std::string::npos ? 0 : slash + 1) == "_Caption";
}

void ListLayout::add(Panel* child)
{
    if (!child)
        return;
    if (isCaption(child)) {
        if (pendingLabel) {
            logGui("childElements not correct for listlayout on panel '" + (container ? container->getId() : "") +
                   "' before caption '" + child->getId() + "'");
            // The waiting label is given up, or it would pair with an element that comes after the
            // caption.
            pendingLabel = nullptr;
        }
        rows.emplace_back(child, nullptr);
        return;
    }
    if (pendingLabel) {
        rows.emplace_back(pendingLabel, child);
        pendingLabel = nullptr;
        doLayout();
        return;
    }
    pendingLabel = child;
}

// The row goes first: removing its partner from the container calls back into this layout.
void ListLayout::remove(Panel* child)
{
    if (child == pendingLabel) {
        pendingLabel = nullptr;
        return;
    }
    auto found = std::find_if(rows.begin(), rows.end(),
                              [child](const Row& row) { return row.first == child || row.second == child; });
    if (found == rows.end())
        return;
    // Null for a caption row; otherwise the partner is deleted along with its row.
    Panel* partner = found->first == child ? found->second : found->first;
    rows.erase(found);
    if (partner && container)
        container->removeChild(partner, true);
    if (!rows.empty())
        doLayout();
}

std::pair<int, int> ListLayout::getPreferredSize()
{
    if (rows.empty())
        return {0, 0};
    const Row& first = rows.front();
    int width = first.second ? first.first->getOuterSize().first + first.second->getOuterSize().first : 0;
    int height = 0;
    for (const Row& row : rows) {
        if (row.second)
            height += std::max(row.first->getOuterSize().second, row.second->getOuterSize().second) + mLineSpacing;
        else
            height += row.first->getOuterSize().second + 2 * mLineSpacing;
    }
    const int* in = container ? container->insets : nullptr;
    if (in) {
        width += in[0] + in[2];
        height += in[1] + in[3];
    }
    return {width, height};
}

void ListLayout::doLayout()
{
    if (!container || rows.empty() || bulkLoading())
        return;
    // Child positions are already relative to the container's insets.
    const int W = container->getContentSize().first;
    const int left = 0;
    const int top = 0;
    int y = 0;
    for (const Row& row : rows) {
        Panel* label = row.first;
        Panel* element = row.second;
        // With W = 300 and a label width of 100, the element starts at 100 and is 200 wide. A
        // label 18 high beside an element 22 high, with spacing 4, moves y on by 26.
        if (element) {
            label->setPosition(left, top + y);
            label->setSize(mLabelWidth, label->getOuterSize().second, container);
            element->setPosition(left + mLabelWidth, top + y);
            element->setSize(W - mLabelWidth, element->getPreferredSize().second, container);
            y += std::max(label->getPreferredSize().second, element->getPreferredSize().second) + mLineSpacing;
        } else {
            // Sets the caption off from the row before: with spacing 4 it starts 8 lower.
            y += 2 * mLineSpacing;
            label->setPosition(left, top + y);
            label->setSize(W, label->getPreferredSize().second, container);
            y += label->getPreferredSize().second + mLineSpacing;
        }
    }
}

std::unique_ptr<Layout> ListLayout::clone(const VardaneContainer::CopyMapping& mapping, Panel* newContainer)
{
    auto copy = std::make_unique<ListLayout>(mLabelWidth, mLineSpacing);
    // Finds the copy of a child. A caption's missing element, or a child without a copy, gives
    // null, so the rows keep their number and order.
    auto counterpart = [&mapping](Panel* member) -> Panel* {
        auto found = member ? mapping.find(member) : mapping.end();
        return found != mapping.end() && found->second ? found->second->asPanel() : nullptr;
    };
    for (const Row& row : rows)
        copy->rows.emplace_back(counterpart(row.first), counterpart(row.second));
    copy->setContainer(newContainer);
    return copy;
}
