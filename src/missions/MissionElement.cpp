/*
 * Derives an element's localisation keys from its id and supplies empty start and stop steps;
 * finish calls the virtual stop, so a derived class's override runs.
 */
#include "missions/MissionElement.h"

#include "core/Localization.h"
#include "core/Utilities.h"

MissionElement::MissionElement(const std::string& id)
{
    setId(id);
}

MissionElement::~MissionElement() = default;

void MissionElement::start() {}

void MissionElement::finish()
{
    stop();
}

void MissionElement::stop() {}

void MissionElement::setId(const std::string& value)
{
    // Assigning id directly would leave both keys on the old value.
    id = value;
    nameKey = "[" + value + "]";
    const std::string candidate = "[" + value + "_desc]";
    // A key without translation comes back as it stands.
    const std::string localised = wideToUtf8(parseLocalizationTemplate(candidate, false));
    descriptionKey = localised == candidate ? std::string() : candidate;
}
