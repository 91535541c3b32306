#pragma once
// A nebula in a star system (unit kind 13): made from a nebula template, with its extent. Owned by the game
// data that holds it; the template belongs to the "NebularTemplates" registry category of the views.
#include <cstdint>
#include <string>

#include "gamedata/SpaceUnit.h"

class NebularTemplate;

class NebularData : public SpaceUnit {
public:
    // Before a network read: no template, zero size.
    NebularData();
    // A nebula in the star system; the template name is looked up in "NebularTemplates".
    NebularData(int32_t locationID, const Ogre::Vector3& size, const std::string& templateName,
                const Ogre::Vector3& position);
    // The XML factory's: reads the element at once.
    NebularData(GameData* gameData, TiXmlElement* element);
    ~NebularData() override;

    std::wstring getDisplayName() const override;
    // The unit's form, then "templateName" and a child "size" with "x", "y", "z".
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    // An unregistered template name is logged and leaves the nebula without template.
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // Null when the name is not registered.
    NebularTemplate* nebularTemplate = nullptr;
    // The name the template was asked for, kept for the forms (empty without template).
    std::string templateName;
    Ogre::Vector3 size = Ogre::Vector3::ZERO;

private:
    void setTemplate(const std::string& name, bool logMiss);
};
