#include "gui/Tooltip.h"

#include <algorithm>
#include <memory>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gui/BorderLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"

const char* const Tooltip::TEXTURE = "AncestryPanel/Normal";

Tooltip::Tooltip() : Panel("tooltip", "tooltip"), mContentWidth(readMinimumWidth()) {}

Tooltip::Tooltip(const std::wstring& description, const std::wstring& name, bool peer)
    : Panel("tooltip", "tooltip"),
      mContentWidth(readMinimumWidth()),
      mNameText(name),
      mDescriptionText(description),
      peerText(peer)
{
    build();
}

Tooltip::~Tooltip()
{
    // A shown tooltip is a child of the glass pane too: it must not stay there once freed.
    if (GuiManager* manager = GuiManager::getSingletonPtr())
        manager->hideTooltip(this);
}

int Tooltip::readMinimumWidth()
{
    const float value = Globals::getSingleton()->getNumberOrZero("gui", "resolution", "minTooltipWidth");
    const int windowWidth = std::max(0, getRenderViewportSize().first);
    if (!(value > 0.0f))
        return 0;
    return value >= static_cast<float>(windowWidth) ? windowWidth : static_cast<int>(value);
}

void Tooltip::prepareArea(TextArea* area) const
{
    if (!peerText)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
}

void Tooltip::build()
{
    mNameArea = new TextArea("TooltipName", "TooltipName", "Default/Caption2/Left");
    prepareArea(mNameArea);
    mNameArea->mMultiLine = false;
    mNameArea->setSize(0, mNameArea->getOuterSize().second);  // a width of 0 switches auto-size on
    mNameArea->setText(mNameText);
    mContentWidth = std::max(mContentWidth, mNameArea->getPreferredWidth());

    mDescriptionArea = new TextArea("TooltipDesc", "TooltipDesc", "Default/TextM/Left");
    prepareArea(mDescriptionArea);
    mDescriptionArea->mMultiLine = true;
    // With no column width (empty name, no minimum) the width 0 makes it one auto-sized line.
    mDescriptionArea->setSize(mContentWidth, mDescriptionArea->getOuterSize().second);
    mDescriptionArea->setPosition(mDescriptionArea->getOffsetPosition().first,
                                  mNameArea->getOffsetPosition().second + mNameArea->getOuterSize().second);
    mDescriptionArea->setText(mDescriptionText);
    // An empty description lays out nothing, yet still takes one line of its font.
    const TextAreaModel* model = mDescriptionArea->getModel();
    const int lineHeight = model ? model->fontSize : 0;
    if (mDescriptionArea->getOuterSize().second < lineHeight)
        mDescriptionArea->Panel::setSize(mDescriptionArea->getSize().first, lineHeight);
    mContentHeight = mDescriptionArea->getOuterSize().second + mNameArea->getOuterSize().second;

    setTexture(TEXTURE);
    const GuiTextureInfo* look = getTextureInfo();
    const int* border = look ? look->border : nullptr;
    setSize(mContentWidth + (border ? border[0] + border[2] : 0),
            mContentHeight + (border ? border[1] + border[3] : 0));
    setLayout(std::make_unique<BorderLayout>(true, true, false));
    add(mNameArea, BorderLayout::NORTH, true);
    add(mDescriptionArea, BorderLayout::CENTER, true);
}

Panel* Tooltip::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new Tooltip();
    copy->setId(copyId);
    copy->setName(copyName);
    cloneInto(copy);
    return copy;
}

void Tooltip::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<Tooltip*>(target);
    if (!copy)
        return;
    // The copy has no texts: it builds its own empty areas in place of the copied ones.
    copy->removeAllChildren(true);
    copy->mNameArea = nullptr;
    copy->mDescriptionArea = nullptr;
    copy->peerText = peerText;
    copy->build();
}
