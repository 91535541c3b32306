/*
 * Builds a shield from its XML element: numbers are read directly, while the impact effects are
 * names resolved to explosion templates in the resource registry. The shield only points to these
 * templates, so they must outlive its use of them.
 */
#include "ships/ShieldComponent.h"

#include "core/ResourceMananger.h"
#include "ships/ExplosionTemplate.h"
#include "ships/ShipDataXml.h"

namespace {
const ExplosionTemplate* effect(const TiXmlElement& element, const char* key)
{
    return ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates",
                                                                            childText(element, key));
}
} // namespace

ShieldComponent* ShieldComponent::readXml(const TiXmlElement& element)
{
    ShieldComponent* shield = new ShieldComponent(childText(element, "id"));
    shield->strength = childInt(element, "strength");
    shield->energy = childInt(element, "energy");
    shield->reloadRate = childInt(element, "reloadRate");
    // Read as a float, unlike the rate, so fractions of the delay are kept.
    shield->reloadDelay = childFloat(element, "reloadDelay");
    shield->impactEffectLight = effect(element, "impactEffectLight");
    shield->impactEffectMedium = effect(element, "impactEffectMedium");
    shield->impactEffectHeavy = effect(element, "impactEffectHeavy");
    return shield;
}
