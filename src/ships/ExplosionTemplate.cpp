/*
 * Turns one XML element into a new heap-allocated effect template that the caller owns. Each field
 * is overwritten from the element, so the defaults in the class do not survive a read; only the
 * lifetime has a fallback of its own.
 */
#include "ships/ExplosionTemplate.h"

#include "core/RaceTypes.h"
#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"

ExplosionTemplate* ExplosionTemplate::readXml(const TiXmlElement& element)
{
    ExplosionTemplate* result = new ExplosionTemplate();
    result->id = childText(element, "id");
    result->race = raceTypeFromString(childText(element, "race"));
    result->internalLod = childInt(element, "internalLod") != 0;
    // Exactly 0 is replaced; a negative lifetime stays as read.
    const float lifeTime = childFloat(element, "lifeTime");
    result->lifeTime = lifeTime == 0.0f ? 5.0f : lifeTime;
    result->particleSystemNameHigh = childText(element, "particleSystemNameHigh");
    result->particleSystemNameMedium = childText(element, "particleSystemNameMedium");
    result->particleSystemNameLow = childText(element, "particleSystemNameLow");
    result->scale = childFloat(element, "scale");
    result->sounds.setCategory("default", soundCategoryFromName(childText(element, "soundCategory")));
    result->sounds.addSound("fire", childText(element, "soundbank"), childText(element, "cue"));
    return result;
}
