/*
 * Fills a bullet template from its XML element, turning the two sound category names into their
 * numbers before the sounds themselves are read.
 */
#include "ships/BulletTemplate.h"

#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"
#include "ships/WeaponTemplates.h"

void BulletTemplate::readXml(const TiXmlElement& element)
{
    scale = childFloat(element, "scale");
    material = childText(element, "material");
    loopSoundCategory = soundCategoryFromName(childText(element, "loopsoundcategory"));
    impactSoundCategory = soundCategoryFromName(childText(element, "impactsoundcategory"));
    readTemplateSounds(element, sounds);
}
