/*
 * Fills an already named rocket template from its XML element, turning sound category names into
 * numbers; impactExplosion is not set here and keeps its earlier value.
 */
#include "ships/RocketTemplate.h"

#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"
#include "ships/WeaponTemplates.h"

void RocketTemplate::readXml(const TiXmlElement& element)
{
    mesh = childText(element, "mesh");
    material = childText(element, "material");
    scale = childFloat(element, "scale");
    tailMaterial = childText(element, "tailMaterial");
    loopSoundCategory = soundCategoryFromName(childText(element, "loopsoundcategory"));
    impactSoundCategory = soundCategoryFromName(childText(element, "impactsoundcategory"));
    readTemplateSounds(element, sounds);
}
