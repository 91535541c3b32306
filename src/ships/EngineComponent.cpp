/*
 * Creates an engine component from its XML element.
 */
#include "ships/EngineComponent.h"

#include "ships/ShipDataXml.h"

EngineComponent* EngineComponent::readXml(const TiXmlElement& element)
{
    EngineComponent* engine = new EngineComponent(childText(element, "id"));
    // A power of 2.5 is stored as 2500, the scale in which EngineSet sums thrust.
    engine->power = childFloat(element, "power") * 1000.0f;
    engine->impulse = childFloat(element, "impulse");
    engine->soundCueExtension = childText(element, "soundCueExtension");
    return engine;
}
