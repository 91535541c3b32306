// The XML and stream forms of Planet (the rest of the class is in Planet.cpp).
#include "gamedata/Planet.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/GuildTypes.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/ProductionOrder.h"
#include "transport/BitStream.h"

namespace {

// The fixed fields of a slot's stream form before its has-order bit.
const size_t SLOT_FIELD_BITS = 5 * 32 + 1 + 2 * 32;

void logPlanet(const std::string& message) { writeLog(message, "log.txt"); }

// Forms read through the active registry; without one, tile ids read as no tile and nothing is drawn.
const PlanetAppearance& appearanceForForms()
{
    // The fallback is static because the function returns a reference, which must stay valid after
    // the call.
    static const PlanetAppearance none;
    const PlanetAppearance* active = PlanetAppearance::getActive();
    return active ? *active : none;
}

// The caller owns the result. A consistency that is neither solid nor gas gives null, so callers
// test for the two kinds first.
PlanetModel* newModel(int32_t consistency)
{
    if (consistency == PLANET_SOLID) {
        auto* solid = new PlanetModelSolid();
        solid->resetGeography();
        return solid;
    }
    if (consistency == PLANET_GAS)
        return new PlanetModelGas();
    return nullptr;
}

// A slot's reader answers true only when it read an order: a record read whole without one (its has-order
// bit 0) is told apart from a cut by looking at that bit.
bool readSlotRecord(GameData* gameData, BitStream& stream, PlanetBuildingEvent& slot)
{
    // Taken before the slot reads anything, as the second look below needs the start of the
    // record.
    const size_t start = stream.getReadOffset();
    if (slot.readFromBitStream(gameData, stream))
        return true;
    bool hasOrder = true;
    // The slot's fields take 5 * 32 + 1 + 2 * 32 = 225 bits, so the has-order bit follows directly
    // after them. If it is 0 the record was complete, and the offset now stands right behind it,
    // where the next record begins. If it is 1 the order itself was cut short.
    if (!stream.setReadOffset(start + SLOT_FIELD_BITS) || !stream.readBit(hasOrder) || hasOrder)
        return false;
    return true;
}

} // namespace

void Planet::ensureModel()
{
    // A model of the right kind is kept with its values; only a missing or mismatched one is
    // replaced. For any other consistency the present model stays as it is.
    const bool fits = model && model->getConsistency() == consistency;
    if (!fits && (consistency == PLANET_SOLID || consistency == PLANET_GAS))
        model.reset(newModel(consistency));
}

// Gives the readers something to read into. It must run after the consistency has been read,
// because that decides the kind of model. Parts that already exist are reused.
void Planet::ensureReadParts()
{
    ensureModel();
    if (!surfaceSet)
        surfaceSet = std::make_unique<SurfaceSet>();
    if (!dynamics)
        dynamics = std::make_unique<PlanetDynamics>(this);
}

// ---- XML --------------------------------------------------------------------------------------------

void Planet::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    // The queue takes the id only after the base class has been read, so that it gets the one from
    // the file.
    if (!write)
        constructionQueue.setPlanetID(id);
    xmlExchangeByte(element, "atmosphere1", atmosphere1, write);
    xmlExchangeByte(element, "atmosphere2", atmosphere2, write);
    xmlExchangeInt(element, "pollutionCleaningValue", pollutionCleaningValue, write, 0);
    std::string consistencyText = planetConsistencyToString(consistency);
    xmlExchangeString(element, "planetConsistency", consistencyText, write, "");
    if (!write) {
        // The order matters: ensureReadParts picks the model by the consistency, and the model,
        // surfaces and dynamics exchanged below need those parts in place.
        consistency = planetConsistencyFromString(consistencyText);
        ensureReadParts();
    }
    if (model)
        model->exchange(xmlExchangeChild(element, "model", write), write);
    exchangeSurfaceSet(element, write);
    // The answer is kept until the slots have been read, because the missing race parts can only
    // be worked out from them.
    const bool raceParts = dynamics && dynamics->exchange(xmlExchangeChild(element, "dynamics", write), write);
    exchangeSlots(gameData, element, write);
    // An earlier savegame has no race parts: they follow from the built slots just read.
    if (!write && dynamics && !raceParts)
        dynamics->computePopulationParts();
    xmlExchangeBool(element, "terraformingActive", terraformingActive, write, false);
    // The guild is saved as text. A local string carries it in both directions and is turned back
    // into a number only when reading.
    std::string guild = write ? guildTypeToString(guildType) : std::string();
    xmlExchangeString(element, "guildType", guild, write, "");
    if (!write)
        guildType = guildTypeFromString(guild);
    xmlExchangeBool(element, "invasionInProgress", invasionInProgress, write, false);
    exchangeCharacteristics(element, write);
}

void Planet::exchangeSurfaceSet(TiXmlElement* element, bool write)
{
    if (!surfaceSet)
        return;
    // Only solid planets have a surfaceset element; a planet of unknown consistency neither saves
    // nor draws surfaces.
    if (consistency == PLANET_SOLID) {
        appearanceForForms().exchangeSurfaceSet(xmlExchangeChild(element, "surfaceset", write), *surfaceSet, write);
    } else if (consistency == PLANET_GAS && !write) {
        // Gas selections are not saved: a read planet draws a new one. Writing leaves the planet and the
        // random stream untouched.
        drawSurfaces();
    }
}

void Planet::exchangeSlots(GameData* gameData, TiXmlElement* element, bool write)
{
    TiXmlElement* list = xmlExchangeChild(element, "planetSlots", write);
    if (write) {
        for (const auto& entry : slots)
            entry.second->exchange(gameData, xmlExchangeChild(list, "planetSlot", true), true);
        return;
    }
    int32_t read = 0;
    for (TiXmlElement* child = list ? list->FirstChildElement("planetSlot") : nullptr; child;
         child = child->NextSiblingElement("planetSlot")) {
        // Reading stops at the first slot beyond the limit, with one log line; the slots stored
        // before it are kept.
        if (++read > MAX_SLOTS) {
            logPlanet("Planet " + std::to_string(id) + ": slots beyond " + std::to_string(MAX_SLOTS) + " ignored");
            return;
        }
        auto* slot = new PlanetBuildingEvent();
        slot->exchange(gameData, child, false);
        // The planet id is set after the slot has been read, and on its order too, so both belong
        // to this planet whatever the file says.
        slot->planetID = id;
        if (slot->getOrder())
            slot->getOrder()->planetID = id;
        storeSlot(slot);
    }
}

void Planet::exchangeCharacteristics(TiXmlElement* element, bool write)
{
    TiXmlElement* list = xmlExchangeChild(element, "characteristics", write);
    if (write) {
        for (int32_t value : characteristics) {
            int text = value;
            xmlExchangeInt(list, "characteristic", text, true, 0);
        }
        return;
    }
    // Files written before the characteristics were saved have none.
    characteristics.clear();
    int32_t read = 0;
    for (TiXmlElement* child = list ? list->FirstChildElement("characteristic") : nullptr; child;
         child = child->NextSiblingElement("characteristic")) {
        const int32_t value = getXmlElementInt(child);
        // The counter rises for invalid values as well, so they use up the limit too. Unlike the
        // slots, the loop goes on after a refusal and logs each dropped value.
        if (++read > MAX_CHARACTERISTICS || !isPlanetCharacteristic(value)) {
            logPlanet("Planet " + std::to_string(id) + ": characteristic " + std::to_string(value) + " dropped");
            continue;
        }
        characteristics.insert(value);
    }
}

// ---- stream -----------------------------------------------------------------------------------------

void Planet::writeToBitStream(BitStream& stream) const
{
    // The order and width of the fields must match readFromBitStream exactly, as the stream has no
    // names or markers to recover by.
    SpaceUnit::writeToBitStream(stream);
    stream.writeUInt8(atmosphere1);
    stream.writeUInt8(atmosphere2);
    stream.writeInt32(consistency);
    stream.writeInt32(guildType);
    stream.writeInt32(pollutionCleaningValue);
    stream.writeBit(invasionInProgress);
    stream.writeBit(terraformingActive);
    if (consistency == PLANET_SOLID || consistency == PLANET_GAS) {
        // The reader expects the model of the consistency: a missing or other one goes as a default model.
        const bool fits = model && model->getConsistency() == consistency;
        std::unique_ptr<PlanetModel> stand(fits ? nullptr : newModel(consistency));
        (fits ? *model : *stand).writeToBitStream(stream);
    }
    // A missing surface set goes out as an empty one, which keeps the layout the same for the
    // reader.
    PlanetAppearance::writeSurfaceSet(stream, surfaceSet ? *surfaceSet : SurfaceSet());
    if (dynamics) {
        dynamics->writeToBitStream(stream);
    } else {
        // For the same reason a planet without dynamics writes those of a temporary object that
        // belongs to no planet.
        PlanetDynamics(nullptr).writeToBitStream(stream);
    }
    stream.writeInt32(static_cast<int32_t>(slots.size()));
    for (const auto& entry : slots)
        entry.second->writeToBitStream(stream);
    constructionQueue.writeToBitStream(stream);
    stream.writeInt32(static_cast<int32_t>(characteristics.size()));
    for (int32_t value : characteristics)
        stream.writeInt32(value);
}

// Reads the parts in the order they were written and stops at the first failure. Fields read up to
// then keep their new values, so after a false answer the planet may be a mix of old and new.
bool Planet::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    constructionQueue.setPlanetID(id);
    if (!stream.readUInt8(atmosphere1) || !stream.readUInt8(atmosphere2) || !stream.readInt32(consistency) ||
        !stream.readInt32(guildType) || !stream.readInt32(pollutionCleaningValue) ||
        !stream.readBit(invasionInProgress) || !stream.readBit(terraformingActive)) {
        logPlanet("Planet " + std::to_string(id) + ": stream ended inside the planet fields");
        return false;
    }
    // The consistency has just been read, so the model can now be brought in line with it before
    // its data follows.
    ensureReadParts();
    if (!readModel(stream) || !appearanceForForms().readSurfaceSet(stream, *surfaceSet)) {
        logPlanet("Planet " + std::to_string(id) + ": stream ended inside the model or surfaces");
        return false;
    }
    if (!dynamics->readFromBitStream(stream) || !readSlots(gameData, stream))
        return false;
    // The queue is handed the planet itself, so it comes after the slots, which are in place by
    // then.
    if (!constructionQueue.readFromBitStream(stream, *this))
        return false;
    return readCharacteristics(stream);
}

bool Planet::readModel(BitStream& stream)
{
    // A planet without a model takes nothing from the stream, matching the writer, which sends no
    // model for a consistency other than solid or gas.
    if (!model)
        return true;
    if (!model->readFromBitStream(stream))
        return false;
    // The stream does not carry the geography.
    if (auto* solid = dynamic_cast<PlanetModelSolid*>(model.get()))
        solid->resetGeography();
    return true;
}

bool Planet::readSlots(GameData* gameData, BitStream& stream)
{
    int32_t count = 0;
    // The last argument is the size of the smallest slot record: 225 bits of fields and the
    // has-order bit, 226 in all.
    if (!stream.readCount(count, MAX_SLOTS, SLOT_FIELD_BITS + 1)) {
        logPlanet("Planet " + std::to_string(id) + ": slot count refused or missing");
        return false;
    }
    // The slots are collected here first, so a stream that breaks off leaves the planet's present
    // slots untouched.
    SlotMap read;
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        auto* slot = new PlanetBuildingEvent();
        ok = readSlotRecord(gameData, stream, *slot);
        // The reference points into the map, where a new id starts as null. If an id comes twice
        // the earlier slot is deleted and the later one wins. A slot that failed to read is stored
        // as well, so the clean-up below frees it with the others.
        PlanetBuildingEvent*& stored = read[slot->id];
        delete stored;
        stored = slot;
    }
    if (!ok) {
        for (auto& entry : read)
            delete entry.second;
        logPlanet("Planet " + std::to_string(id) + ": stream ended inside a slot");
        return false;
    }
    // Only now, with all records read, are the old slots given up. The new ones pass to storeSlot
    // and are no longer deleted here.
    deleteSlots();
    for (auto& entry : read)
        storeSlot(entry.second);
    return true;
}

bool Planet::readCharacteristics(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_CHARACTERISTICS, 32)) {
        logPlanet("Planet " + std::to_string(id) + ": characteristic count refused or missing");
        return false;
    }
    // As with the slots, a separate set is filled and swapped in at the end, so a failure keeps
    // the old characteristics. Duplicates merge in the set.
    std::set<int32_t> read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!stream.readInt32(value)) {
            logPlanet("Planet " + std::to_string(id) + ": stream ended inside the characteristics");
            return false;
        }
        // An unknown value is dropped without failing the read: its 32 bits are already consumed,
        // so the next value is still read from the right place.
        if (isPlanetCharacteristic(value))
            read.insert(value);
        else
            logPlanet("Planet " + std::to_string(id) + ": characteristic " + std::to_string(value) + " dropped");
    }
    characteristics.swap(read);
    return true;
}
