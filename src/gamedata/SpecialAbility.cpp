/*
 * Reads special abilities from XML and registers them by id. An ability is built completely,
 * bonuses included, before the registry gets it, and one malformed element does not stop the rest.
 */
#include "gamedata/SpecialAbility.h"

#include <memory>

#include <tinyxml.h>

#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/PassiveBonusType.h"

namespace {

// False when any of the four texts is missing.
bool readTexts(const TiXmlElement& element, std::string (&texts)[4])
{
    // The order matches the constructor's parameters, since readAbility passes the texts on by
    // index.
    static const char* const names[4] = {"id", "name", "description", "iconId"};
    for (int i = 0; i < 4; ++i) {
        const TiXmlElement* child = element.FirstChildElement(names[i]);
        if (!child)
            return false;
        texts[i] = getElementText(child);
    }
    return true;
}

void readAbility(const TiXmlElement& element)
{
    std::string texts[4];
    if (!readTexts(element, texts))
        return;
    auto ability = std::make_unique<SpecialAbility>(texts[0], texts[1], texts[2], texts[3]);
    // The element's name selects the bonus kind and its text is the value. A kind named twice
    // keeps the last value.
    if (const TiXmlElement* list = element.FirstChildElement("bonus"))
        for (const TiXmlElement* modifier = list->FirstChildElement(); modifier;
             modifier = modifier->NextSiblingElement())
            ability->bonuses[passiveBonusTypeFromString(modifier->ValueStr())] = parseFloat(getElementText(modifier));
    const std::string id = ability->id;
    // The pointer is released only once the registry has accepted the ability; on a refusal the
    // unique_ptr deletes it.
    if (ResourceMananger::getSingleton()->addResource<SpecialAbility>("SpecialAbilities", id, ability.get()))
        ability.release();
}

} // namespace

bool loadSpecialAbilities(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return false;
    const TiXmlElement* root = document.FirstChildElement("specialabilities");
    // A loadable file without the root counts as success with nothing to add.
    if (!root)
        return true;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        readAbility(*child);
    return true;
}
