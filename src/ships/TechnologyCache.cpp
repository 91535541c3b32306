/*
 * Turns the registered technologies into one byte string and back. Writing sorts them, serialises
 * all records and then all link records, and swaps the finished file into place. Reading has two
 * stages: the bytes are first parsed into a ParsedCache that touches no registry, and only a
 * complete parse is registered and linked. Requirements are linked last, because they are looked
 * up among technologies that must already be registered.
 */
#include "ships/TechnologyCache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/TechCacheReader.h"
#include "gamedata/TechCacheWriter.h"
#include "gamedata/Technology.h"
#include "platform/Paths.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"

namespace {
// One technology as the file holds it, before anything is registered or linked.
struct ParsedTechnology {
    // Owned here until registerTechnology hands it to the registry; a record that never gets that
    // far is deleted with the ParsedCache.
    std::unique_ptr<Technology> technology;
    // Ids only; linkUnlocks looks them up once the technology is registered.
    Technology::CacheReferences references;
};

// One entry of the second section. The requirements stay ids because they may name a technology
// that stands later in the file.
struct ParsedLinks {
    int32_t numberId = -1;
    std::vector<std::string> requiredIds;
};

struct ParsedCache {
    std::vector<ParsedTechnology> technologies;
    std::vector<ParsedLinks> links;
};

// The id breaks ties between equal number ids, so the order does not depend on the table's own:
// (7, "b"), (3, "z"), (7, "a") comes out as 3 "z", 7 "a", 7 "b".
std::vector<Technology*> technologiesInNumberOrder()
{
    std::vector<Technology*> all;
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    if (table)
        for (Technology* technology = table->first(); technology; technology = table->next())
            all.push_back(technology);
    std::sort(all.begin(), all.end(), [](const Technology* a, const Technology* b) {
        return a->numberId != b->numberId ? a->numberId < b->numberId : a->id < b->id;
    });
    return all;
}

// The layout is the count, every record, then every link record, which is the order parseCache
// reads; change both together.
bool buildCache(const std::vector<Technology*>& all, TechCacheWriter& out)
{
    const Technology::HullIdOf hullId = [](const ShipHull* hull) { return hull->id; };
    bool ok = true;
    out.writeInt32(static_cast<int32_t>(all.size()));
    // The write stands left of the && so that it runs even after an earlier failure; a single
    // false still sticks in ok.
    for (const Technology* technology : all)
        ok = technology->writeBinary(out, hullId) && ok;
    for (const Technology* technology : all)
        ok = technology->writeLinksBinary(out) && ok;
    return ok;
}

// Written beside the old file and renamed over it, so a crash never leaves half a cache behind.
bool writeWholeFile(const std::string& posixPath, const std::string& bytes)
{
    const std::string temporary = posixPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    // The rename is tried only after a full write and a good close; on any failure the temporary
    // file goes and the old cache stays.
    if (!written || !closed || std::rename(temporary.c_str(), posixPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The separate opened flag lets the caller tell a file that cannot be opened from one that is too
// large or cut short.
bool readWholeFile(const std::string& posixPath, std::string& bytes, bool& opened)
{
    std::ifstream in(posixPath, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!opened)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Checked before reading, so an oversized file is never pulled into memory; tellg reports
    // failure as -1.
    if (size < 0 || static_cast<unsigned long long>(size) > MAX_TECHNOLOGY_CACHE_BYTES)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.size() == static_cast<size_t>(size);
}

// ---- parsing ------------------------------------------------------------------------------------

bool parseCache(const std::string& bytes, ParsedCache& parsed)
{
    TechCacheReader in(bytes);
    int32_t count = 0;
    // One count covers both sections, so the least size of one technology is a record plus a link
    // record.
    if (!in.readCount(count, Technology::MIN_RECORD_BYTES + Technology::MIN_LINK_RECORD_BYTES))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // The empty id and -1 are placeholders for readBinary to fill; a number id that is still
        // negative afterwards rejects the file.
        ParsedTechnology record{std::make_unique<Technology>(std::string(), -1), {}};
        if (!record.technology->readBinary(in, record.references) || record.technology->numberId < 0)
            return false;
        parsed.technologies.push_back(std::move(record));
    }
    for (int32_t i = 0; i < count; ++i) {
        ParsedLinks links;
        if (!Technology::readLinksBinary(in, links.numberId, links.requiredIds))
            return false;
        parsed.links.push_back(std::move(links));
    }
    // Bytes left over after the last link record make the file malformed too.
    return in.remaining() == 0;
}

// ---- applying -----------------------------------------------------------------------------------

void linkComponent(Technology& technology, int32_t kind, const std::string& id)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // Stays null for an unregistered id and for an unknown kind, so both end in a log line and no
    // link.
    ComponentDefinition* component = nullptr;
    if (kind == ComponentDefinition::KIND_PLANET_COMPONENT) {
        component = registry->getResource<PlanetComponentDefinition>("PlanetComponents", id);
        if (!component)
            logResources("missing PlanetComponent resource with id: '" + id + "'.");
    } else if (kind == ComponentDefinition::KIND_SHIP_COMPONENT) {
        component = registry->getResource<ShipComponent>("ShipComponents", id);
        if (!component)
            logResources("missing ShipComponent resource with id: '" + id + "'.");
    } else {
        logResources("missing Component resource with id: '" + id + "'.");
    }
    if (component) {
        // The link is held on both sides, so the component and the technology must be set
        // together.
        component->setTechnology(&technology);
        technology.addComponent(component);
    }
}

// An id that is not registered is skipped and the remaining unlocks are still linked; only a
// missing hull passes without a log line.
void linkUnlocks(Technology& technology, const Technology::CacheReferences& references)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const auto& component : references.components)
        linkComponent(technology, component.first, component.second);
    for (const std::string& id : references.hulls)
        if (ShipHull* hull = registry->getResource<ShipHull>("ShipHulls", id)) {
            hull->setTechnology(&technology);
            technology.addHull(hull);
        }
    for (const std::string& id : references.passiveBonuses) {
        PassiveBonus* bonus = registry->getResource<PassiveBonus>("PassiveBonuses", id);
        if (!bonus) {
            logResources("missing PassiveBonus resource with id: '" + id + "'.");
            continue;
        }
        bonus->technology = &technology;
        technology.addPassiveBonus(bonus);
    }
}

void registerTechnology(ParsedTechnology& record)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    Technology* technology = record.technology.get();
    // Registered while the record still owns the technology, so a refused one is deleted with its
    // record and no component ever points to it.
    if (!registry->addResource<Technology>("Technologies", technology->id, technology))
        return; // the name is taken (logged by the registry); this record is dropped
    // The registry holds the pointer from here on; without the release the ParsedCache would
    // delete it as well.
    record.technology.release();
    registry->addResource<Technology>("TechnologiesNumberId", std::to_string(technology->numberId), technology);
    linkUnlocks(*technology, record.references);
}

void linkRequirements(const ParsedLinks& links)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // The key is the decimal text of the number id, so 42 is looked up as "42".
    Technology* technology =
        registry->getResource<Technology>("TechnologiesNumberId", std::to_string(links.numberId));
    if (!technology)
        return;
    for (const std::string& id : links.requiredIds)
        if (Technology* required = registry->getResource<Technology>("Technologies", id))
            Technology::linkRequirement(technology, required);
}
} // namespace

bool writeTechnologyCache(const std::string& path)
{
    logTechnology("Writing 'Techs.bin'...");
    TechCacheWriter out;
    // The whole cache is built in memory first, so a text that is too long is found before any
    // file is touched.
    if (!buildCache(technologiesInNumberOrder(), out)) {
        logTechnology("## ERROR - InitThread ## a technology text is longer than " +
                      std::to_string(TechCacheWriter::MAX_STRING_BYTES) + " bytes; 'Techs.bin' not written");
        return false;
    }
    if (!writeWholeFile(toPosixPath(path), out.bytes()))
        return false;
    logTechnology("Writing 'Techs.bin' done.");
    return true;
}

bool readTechnologyCache(const std::string& path)
{
    logTechnology("Loading 'Techs.bin'...");
    std::string bytes;
    bool opened = false;
    const bool read = readWholeFile(toPosixPath(path), bytes, opened);
    if (!opened) {
        logTechnology("## ERROR - InitThread ## Could not load 'Techs.bin'");
        return false;
    }
    ParsedCache parsed;
    if (!read || !parseCache(bytes, parsed)) {
        logTechnology("## ERROR - InitThread ## 'Techs.bin' is cut short or malformed; nothing read from it");
        return false;
    }
    // All technologies are registered before the first requirement is linked, so the order in the
    // file does not matter to the links.
    for (ParsedTechnology& record : parsed.technologies)
        registerTechnology(record);
    for (const ParsedLinks& links : parsed.links)
        linkRequirements(links);
    return true;
}
