/*
 * Maps sound names to a soundbank and cue, and category names to numbers. Each sound is held
 * twice: base keeps it as added, while active is what selectVariant changes. The binary form is
 * the active sounds, the base sounds, a marker and the categories, and reading must follow that
 * same order.
 */
#include "ships/SoundSet.h"

#include <map>

#include "core/BinaryFile.h"
#include "ships/CacheIO.h"
#include "core/SoundCategory.h"

namespace {
// Each sound entry holds three length fields, each category entry a length and a value.
const uint64_t kMinSoundEntryBytes = 12;
const uint64_t kMinCategoryEntryBytes = 8;
} // namespace

void SoundSet::addSound(const std::string& name, const std::string& soundbank, const std::string& cue)
{
    // A sound lacking any of its three parts is dropped silently.
    if (name.empty() || soundbank.empty() || cue.empty())
        return;
    // Adding a name again replaces both entries, which also undoes a selected variant.
    active[name] = Sound(soundbank, cue);
    base[name] = Sound(soundbank, cue);
}

void SoundSet::setCategory(const std::string& name, int32_t category)
{
    categories[name] = category;
}

void SoundSet::selectVariant(const std::string& name, const std::string& suffix)
{
    // An empty suffix keeps the current variant; it does not go back to the base cue.
    if (suffix.empty())
        return;
    const auto entry = active.find(name);
    const auto origin = base.find(name);
    if (entry == active.end() || origin == base.end())
        return;
    // Built from the base cue, so suffixes do not pile up: "fire" with "a" and then "b" gives
    // "fire_b".
    entry->second = Sound(origin->second.first, origin->second.second + "_" + suffix);
}

// The pointer leads into the map. A successful readBinary discards the old entries, so do not keep
// it across one.
const SoundSet::Sound* SoundSet::getActiveSound(const std::string& name) const
{
    const auto found = active.find(name);
    return found == active.end() ? nullptr : &found->second;
}

const SoundSet::Sound* SoundSet::getBaseSound(const std::string& name) const
{
    const auto found = base.find(name);
    return found == base.end() ? nullptr : &found->second;
}

int32_t SoundSet::getCategory(const std::string& name) const
{
    const auto found = categories.find(name);
    return found == categories.end() ? SOUND_CATEGORY_NONE : found->second;
}

bool SoundSet::writeBinary(std::FILE* file) const
{
    if (!writeSounds(file, active) || !writeSounds(file, base) || !writeInt32LE(file, CATEGORY_MARKER))
        return false;
    if (!writeUInt32LE(file, static_cast<uint32_t>(categories.size())))
        return false;
    // Ascending names: the same set always writes the same bytes.
    const std::map<std::string, int32_t> sortedCategories(categories.begin(), categories.end());
    for (const auto& entry : sortedCategories) {
        if (!writeCacheString(file, entry.first) || !writeInt32LE(file, entry.second))
            return false;
    }
    return true;
}

bool SoundSet::readBinary(std::FILE* file)
{
    SoundMap readActive, readBase;
    CategoryMap readCategories;
    int32_t marker = 0;
    if (!readSounds(file, readActive) || !readSounds(file, readBase) || !readInt32LE(file, marker))
        return false;
    if (marker == CATEGORY_MARKER) {
        if (!SoundSet::readCategories(file, readCategories))
            return false;
    } else {
        // Any other number here is itself a category value, with no count or list after it.
        readCategories["default"] = marker;
    }
    // Swapped in only once everything has been read, so a failed read leaves the set as it was.
    active.swap(readActive);
    base.swap(readBase);
    categories.swap(readCategories);
    return true;
}

bool SoundSet::writeSounds(std::FILE* file, const SoundMap& sounds)
{
    if (!writeUInt32LE(file, static_cast<uint32_t>(sounds.size())))
        return false;
    // Sorted for the same reason as the categories: equal sets give equal bytes.
    const std::map<std::string, Sound> sorted(sounds.begin(), sounds.end());
    for (const auto& entry : sorted) {
        if (!writeCacheString(file, entry.first) || !writeCacheString(file, entry.second.first) ||
            !writeCacheString(file, entry.second.second))
            return false;
    }
    return true;
}

bool SoundSet::readSounds(std::FILE* file, SoundMap& out)
{
    uint32_t count = 0;
    // The count is tested before the loop relies on it: with 120 bytes left, at most 120 / 12 = 10
    // sounds can follow.
    if (!readUInt32LE(file, count) || count > bytesLeftInFile(file) / kMinSoundEntryBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name, soundbank, cue;
        if (!readCacheString(file, name) || !readCacheString(file, soundbank) || !readCacheString(file, cue))
            return false;
        // If a name occurs twice, the later entry wins.
        out[name] = Sound(soundbank, cue);
    }
    return true;
}

bool SoundSet::readCategories(std::FILE* file, CategoryMap& out)
{
    uint32_t count = 0;
    // The same test with the smaller entry: 80 bytes left allow at most 10 categories.
    if (!readUInt32LE(file, count) || count > bytesLeftInFile(file) / kMinCategoryEntryBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        int32_t category = 0;
        if (!readCacheString(file, name) || !readInt32LE(file, category))
            return false;
        out[name] = category;
    }
    return true;
}
