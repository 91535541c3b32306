#pragma once
// A named list of offsets: entry n is where the member with position number n stands, before scaling.
// The registry category "FormationTemplates" owns the loaded templates; every fleet and group owns a copy.
#include <string>
#include <vector>

#include <OgreVector.h>

class TiXmlElement;

class FormationTemplate {
public:
    // More positions than any fleet or group can fill; a file asking for more is cut here.
    static constexpr size_t MAX_POSITIONS = 256;

    FormationTemplate();
    explicit FormationTemplate(TiXmlElement* element);
    // A copy takes a fresh counter id, so it never shares its source's id.
    FormationTemplate(const FormationTemplate& source);
    FormationTemplate& operator=(const FormationTemplate&) = delete;

    // Both directions of the XML form: "id", "name", "positions" with one "pos" (x, y, z) per offset.
    void exchange(TiXmlElement* element, bool write);

    int id;
    std::wstring name;
    std::vector<Ogre::Vector3> positions;

private:
    static int takeNextId();
    void readPositions(TiXmlElement* positionsElement);
    void writePositions(TiXmlElement* positionsElement);
    Ogre::Vector3 readPosition(TiXmlElement* pos, size_t index) const;
};
