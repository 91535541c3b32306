/*
 * Fills a beam template from one XML element, taking the plain values directly and both colours
 * through one shared lookup.
 */
#include "ships/BeamTemplate.h"

#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"
#include "ships/WeaponTemplates.h"

namespace {

Ogre::ColourValue readColour(const TiXmlElement& element, const char* name)
{
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    // The exchange helper takes a non-const pointer, hence the cast; a missing child is passed on
    // as null.
    TiXmlElement* outer = const_cast<TiXmlElement*>(element.FirstChildElement(name));
    xmlExchangeColour(outer, name, colour, false);
    return colour;
}

} // namespace

void BeamTemplate::readXml(const TiXmlElement& element)
{
    scale = childFloat(element, "scale");
    material = childText(element, "material");
    startColor = readColour(element, "startColor");
    endColor = readColour(element, "endColor");
    soundCategory = soundCategoryFromName(childText(element, "soundCategory"));
    readTemplateSounds(element, sounds);
}
