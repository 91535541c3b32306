#include "ships/WeaponTemplates.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "ships/BeamTemplate.h"
#include "ships/BulletTemplate.h"
#include "ships/ExplosionTemplate.h"
#include "ships/RocketTemplate.h"
#include "ships/ShipDataXml.h"

namespace {

NamedTemplate* readTemplate(const TiXmlElement& element, std::string& category)
{
    const std::string name = childText(element, "id");
    const std::string& kind = element.ValueStr();
    if (kind == "bullettemplate") {
        BulletTemplate* bullet = new BulletTemplate(name);
        bullet->readXml(element);
        category = "WeaponTemplates";
        return bullet;
    }
    if (kind == "rockettemplate") {
        RocketTemplate* rocket = new RocketTemplate(name);
        rocket->readXml(element);
        category = "RocketTemplates";
        return rocket;
    }
    if (kind == "beamtemplate") {
        BeamTemplate* beam = new BeamTemplate(name);
        beam->readXml(element);
        category = "WeaponTemplates";
        return beam;
    }
    return nullptr;
}

} // namespace

bool loadWeaponTemplates(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        writeLog("WeaponTemplates: could not load '" + path + "', no weapon templates", "log.txt");
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("weapontemplates");
    if (!root)
        return true;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        std::string category;
        NamedTemplate* shot = readTemplate(*entry, category);
        if (!shot)
            continue;
        shot->impactExplosion = registry->getResource<ExplosionTemplate>("ExplosionTemplates",
                                                                         childText(*entry, "impactParticleEffect"));
        // The registry logs a taken id; the refused template belongs to no one.
        if (!registry->addResource<NamedTemplate>(category, shot->name, shot))
            delete shot;
    }
    return true;
}

void readTemplateSounds(const TiXmlElement& element, SoundSet& sounds)
{
    const TiXmlElement* list = element.FirstChildElement("sounds");
    if (!list)
        return;
    for (const TiXmlElement* sound = list->FirstChildElement("sound"); sound;
         sound = sound->NextSiblingElement("sound"))
        sounds.addSound(childText(*sound, "name"), childText(*sound, "soundbank"), childText(*sound, "cue"));
}
