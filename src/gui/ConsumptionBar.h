#pragma once
// A bar comparing a production value with a consumption value: the covered part, then the surplus (more
// production) or the deficit (more consumption), three child panels that always fill the content width.
// Owned by its parent; it owns its three parts, never the textures.
#include <string>

#include <OgreColourValue.h>

#include "gui/Panel.h"

class ConsumptionBar : public Panel {
public:
    // The covered part takes "WhiteTrans33".
    ConsumptionBar();
    // No textures: a copy made from a template.
    ConsumptionBar(const std::string& id, const std::string& name);
    ~ConsumptionBar() override;

    // Builds the parts first when they do not exist yet.
    void setValues(float production, float consumption);
    void setTexture(GuiTextureInfo* texture);
    void setSurplusTexture(GuiTextureInfo* texture);
    void setDeficitTexture(GuiTextureInfo* texture);
    void setConsumptionColour(const Ogre::ColourValue& value);
    void setSurplusColour(const Ogre::ColourValue& value);
    void setDeficitColour(const Ogre::ColourValue& value);

    float getProduction() const { return production; }
    float getConsumption() const { return consumption; }
    bool isBuilt() const { return built; }
    Panel* getConsumptionPart() const { return consumptionPart; }
    Panel* getSurplusPart() const { return surplusPart; }
    Panel* getDeficitPart() const { return deficitPart; }

    void invalidateLayout() override;
    void setInsets(int left, int top, int right, int bottom) override;
    int getElementType() const override { return 22; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

private:
    void buildParts();
    Panel* makePart(const std::string& partName, GuiTextureInfo* partTexture, const Ogre::ColourValue& partColour);
    void dropCopiedParts();

    bool built = false;
    GuiTextureInfo* consumptionTexture = nullptr;
    GuiTextureInfo* surplusTexture = nullptr;
    GuiTextureInfo* deficitTexture = nullptr;
    Ogre::ColourValue consumptionColour = Ogre::ColourValue::White;
    Ogre::ColourValue surplusColour = Ogre::ColourValue::White;
    Ogre::ColourValue deficitColour = Ogre::ColourValue::White;
    Panel* consumptionPart = nullptr;
    Panel* surplusPart = nullptr;
    Panel* deficitPart = nullptr;
    float production = 0.0f;
    float consumption = 0.0f;
    bool placing = false;
};
