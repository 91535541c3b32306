/*
 * Turns one XML hull element into a new ShipHull by offering each child to a chain of key groups
 * until one takes it. Simple values go straight into the hull, while sound texts are parked in the
 * reader, because the sound set combines several of them. The walk over the children therefore
 * ends before the sounds are built and the wreck info is loaded. Models and explosion templates
 * are looked up by name in the resource registry, so they must be available there before hulls are
 * read.
 */
#include "ships/ShipHullReader.h"

#include <cstdlib>
#include <map>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "gamedata/HullCategory.h"
#include "gamedata/ShipClass.h"
#include "ships/ExplosionTemplate.h"
#include "ships/HullTables.h"
#include "ships/ShipDataXml.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "core/SoundCategory.h"

namespace {

// Maps element names to the explosion type numbers under which the hull keeps its templates. The
// binary record accepts types 4 to 13, so a number outside that range also needs
// validExplosionType in ShipHullRecord.cpp widened, or cached hulls that use it are refused.
const std::map<std::string, int32_t>& explosionKeys()
{
    static const std::map<std::string, int32_t> keys = {
        {"explosionLight", 4},         {"explosionMedium", 5},       {"explosionHeavy", 6},
        {"explosionDestruction", 7},   {"fireMedium", 8},            {"fireHeavy", 9},
        {"debrisExplosionLight", 10},  {"debrisExplosionMedium", 11}, {"debrisExplosionHeavy", 12},
        {"warpTemplate", 13},
    };
    return keys;
}

// A miss gives null, so callers test the result before they store it.
const ShipModelView* findModel(const std::string& modelName)
{
    return ResourceMananger::getSingleton()->getResource<ShipModelView>("ShipModels", modelName);
}

} // namespace

ShipHull* ShipHullReader::read(const TiXmlElement& element)
{
    ShipHullReader reader(new ShipHull());
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        reader.applyKey(*child);
    // Both steps need the complete set of children, which may come in any order. Run inside the
    // loop, they would miss whatever stands later in the element.
    reader.buildSounds();
    reader.hull->wreckInfo.load();
    return reader.hull;
}

void ShipHullReader::applyKey(const TiXmlElement& child)
{
    const std::string& key = child.ValueStr();
    // The chain stops at the first group that returns true, so a group must return true for its
    // own key even when the value was unusable. A key that no group knows is passed over without a
    // message.
    applyIdentityKey(key, child) || applyClassKey(key, child) || applyLookKey(key, child) ||
        applySoundKey(key, child) || applyExplosionKey(key, child) || applyListKey(key, child);
}

bool ShipHullReader::applyIdentityKey(const std::string& key, const TiXmlElement& child)
{
    const std::string text = getElementText(&child);
    if (key == "id")
        hull->setId(text);
    else if (key == "groupid")
        hull->groupid = text;
    else if (key == "special")
        applySpecial(text);
    else if (key == "name")
        hull->name = getElementWideText(&child);
    else if (key == "description")
        hull->description = getElementWideText(&child);
    else if (key == "tier")
        hull->tier = getXmlElementInt(&child);
    else if (key == "generation")
        hull->generation = getXmlElementInt(&child);
    else if (key == "personaRace")
        hull->personaRace = text;
    else if (key == "race")
        hull->race = raceTypeFromString(text);
    else
        return false;
    return true;
}

bool ShipHullReader::applyClassKey(const std::string& key, const TiXmlElement& child)
{
    // The mass is multiplied by 1000 on the way in, so 2.5 in the file is kept as 2500.
    const std::string text = getElementText(&child);
    if (key == "shipclass")
        hull->shipclass = shipClassFromString(text);
    else if (key == "hulltype")
        hull->hulltype = hullCategoryFromString(text);
    else if (key == "moduletype")
        hull->moduletype = hullPurposeFromName(text);
    else if (key == "modulesize")
        hull->modulesize = hullSizeFromName(text);
    else if (key == "targettype")
        hull->targettype = targetSizeFromName(text);
    else if (key == "hitpoints")
        hull->hitpoints = getXmlElementInt(&child);
    else if (key == "mass")
        hull->mass = xmlElementFloat(&child) * 1000.0f;
    else if (key == "cascadeDuration")
        hull->cascadeDuration = xmlElementFloat(&child);
    else if (key == "modelExchangeDelay")
        hull->modelExchangeDelay = xmlElementFloat(&child);
    else
        return false;
    return true;
}

bool ShipHullReader::applyLookKey(const std::string& key, const TiXmlElement& child)
{
    const std::string text = getElementText(&child);
    if (key == "model") {
        readModel(text);
    } else if (key == "collisionModel") {
        // A failed lookup keeps the current collision model and, unlike readModel, writes no log
        // line here.
        if (const ShipModelView* found = findModel(text))
            hull->collisionModel = found;
    } else if (key == "wreckSkeleton") {
        hull->wreckInfo.skeletonName = text;
    } else if (key == "enginemesh") {
        hull->enginemesh = text;
    } else if (key == "icon") {
        hull->icon = text;
    } else if (key == "icontactical") {
        hull->icontactical = text;
    } else {
        return false;
    }
    return true;
}

bool ShipHullReader::applySoundKey(const std::string& key, const TiXmlElement& child)
{
    // The table holds addresses of this reader's own fields, so it is built anew on each call and
    // cannot be static like the one in explosionKeys. The texts wait there for buildSounds.
    const std::map<std::string, std::string*> keys = {
        {"soundCategory", &soundCategory},       {"enginesoundbank", &engineSoundbank},
        {"enginesoundcue", &engineSoundcue},     {"impactSoundbank", &impactSoundbank},
        {"soundImpactLight", &impactLight},      {"soundImpactMedium", &impactMedium},
        {"soundImpactHeavy", &impactHeavy},
    };
    const auto found = keys.find(key);
    if (found == keys.end())
        return false;
    *found->second = getElementText(&child);
    return true;
}

bool ShipHullReader::applyExplosionKey(const std::string& key, const TiXmlElement& child)
{
    const auto found = explosionKeys().find(key);
    if (found == explosionKeys().end())
        return false;
    // An empty element leaves the hull's template as it was, but the key still counts as handled.
    const std::string text = getElementText(&child);
    if (!text.empty())
        hull->setExplosionTemplate(
            found->second, ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates", text));
    return true;
}

bool ShipHullReader::applyListKey(const std::string& key, const TiXmlElement& child)
{
    if (key == "wreckModels") {
        readWreckModels(child);
    } else if (key == "rasterOffsets") {
        readRasterOffsets(child);
    } else if (key == "buildCosts") {
        readBuildCosts(child);
    } else if (key == "bonesets") {
        // In both string tables the child's element name is the key and its text the value.
        for (const TiXmlElement* entry = child.FirstChildElement(); entry; entry = entry->NextSiblingElement())
            hull->addBoneSet(entry->ValueStr(), getElementText(entry));
    } else if (key == "extrashiphulls") {
        for (const TiXmlElement* entry = child.FirstChildElement(); entry; entry = entry->NextSiblingElement())
            hull->addExtraHull(entry->ValueStr(), getElementText(entry));
    } else {
        return false;
    }
    return true;
}

void ShipHullReader::applySpecial(const std::string& text)
{
    // Splits at semicolons. For "internal;mainmodule" the first separator is at 8, so the first
    // part is "internal" and the next search starts at 9; the second part runs to the end and
    // finishes the loop. Empty and unknown parts match nothing. Parts are compared exactly, so a
    // space after a semicolon prevents a match. If both xor parts appear, the later one wins.
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "internal")
            hull->internal = true;
        else if (part == "mainmodule")
            hull->mainmodule = true;
        else if (part == "xormoduletype_a")
            hull->xorModuleType = 0;
        else if (part == "xormoduletype_b")
            hull->xorModuleType = 1;
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

void ShipHullReader::readModel(const std::string& modelName)
{
    // A miss keeps the current model. The log line names the hull by id, which is known here only
    // if the id element came before the model element.
    const ShipModelView* found = findModel(modelName);
    if (found)
        hull->model = found;
    else
        writeLog("ShipHullDataLoader: model '" + hull->id + "' not found'", "log.txt");
}

void ShipHullReader::readWreckModels(const TiXmlElement& list)
{
    for (const TiXmlElement* entry = list.FirstChildElement("wreckModel"); entry;
         entry = entry->NextSiblingElement("wreckModel")) {
        WreckPart part;
        part.id = childInt(*entry, "id");
        part.behaviour = wreckPartBehaviourFromString(childText(*entry, "type"));
        part.model = findModel(childText(*entry, "model"));
        // A part whose model is not found is dropped. The position is not read here;
        // wreckInfo.load runs after all parts are collected.
        if (part.model)
            hull->wreckInfo.parts.push_back(part);
    }
}

void ShipHullReader::readRasterOffsets(const TiXmlElement& list)
{
    for (const TiXmlElement* entry = list.FirstChildElement("rasterOffset"); entry;
         entry = entry->NextSiblingElement("rasterOffset")) {
        RasterOffset offset;
        offset.size = hullSizeFromName(childText(*entry, "size"));
        offset.mountId = childInt(*entry, "mountId");
        if (const TiXmlElement* at = entry->FirstChildElement("offset")) {
            const char* x = at->Attribute("x");
            const char* y = at->Attribute("y");
            // A missing attribute counts as 0, and so does text that does not start with a number;
            // "12px" gives 12. A missing offset element leaves the defaults of RasterOffset.
            offset.x = x ? std::atoi(x) : 0;
            offset.y = y ? std::atoi(y) : 0;
        }
        hull->addRasterOffset(offset);
    }
}

void ShipHullReader::readBuildCosts(const TiXmlElement& list)
{
    for (const TiXmlElement* entry = list.FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const ResourceType type = resourceTypeFromString(entry->ValueStr());
        // A negative type marks an unknown resource name. Skipping just this entry keeps the other
        // costs.
        if (type < 0) {
            writeLog("ShipHullDataLoader: unknown resource '" + entry->ValueStr() + "' in buildCosts of '" +
                         hull->id + "' skipped",
                     "log.txt");
            continue;
        }
        hull->setCost(type, xmlElementFloat(entry));
    }
}

void ShipHullReader::buildSounds()
{
    // Without both engine texts the hull gets none of these sounds, not even the impact sounds or
    // the category.
    if (engineSoundbank.empty() || engineSoundcue.empty())
        return;
    SoundSet& sounds = hull->sounds;
    sounds.addSound("engine", engineSoundbank, engineSoundcue);
    sounds.addSound("soundImpactLight", impactSoundbank, impactLight);
    sounds.addSound("soundImpactMedium", impactSoundbank, impactMedium);
    sounds.addSound("soundImpactHeavy", impactSoundbank, impactHeavy);
    sounds.setCategory("default", soundCategoryFromName(soundCategory));
}
