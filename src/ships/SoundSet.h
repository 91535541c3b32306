#pragma once
// The sounds of one hull, template or component: per event name the (sound bank, cue) actually played and
// the base pair variants are made from, plus a sound category per name. Owned by the record that holds it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>

class SoundSet {
public:
    using Sound = std::pair<std::string, std::string>; // (soundbank, cue)
    using SoundMap = std::unordered_map<std::string, Sound>;
    using CategoryMap = std::unordered_map<std::string, int32_t>;

    // Writes category -9 in place of a count: the newer form, with named categories after it.
    static constexpr int32_t CATEGORY_MARKER = -9;

    // Only when name, soundbank and cue are all non-empty; sets both the active and the base sound.
    void addSound(const std::string& name, const std::string& soundbank, const std::string& cue);
    void setCategory(const std::string& name, int32_t category);
    // The active cue becomes base cue + "_" + suffix; always from the base, so variants never stack.
    void selectVariant(const std::string& name, const std::string& suffix);

    // Null when the event has no sound.
    const Sound* getActiveSound(const std::string& name) const;
    const Sound* getBaseSound(const std::string& name) const;
    // SOUND_CATEGORY_NONE when the name has none.
    int32_t getCategory(const std::string& name) const;
    bool hasCategory(const std::string& name) const { return categories.count(name) > 0; }
    const SoundMap& getActiveSounds() const { return active; }
    const SoundMap& getBaseSounds() const { return base; }
    const CategoryMap& getCategories() const { return categories; }
    bool empty() const { return active.empty() && categories.empty(); }

    // The cache form at the file's position: active, base, the marker, then the categories.
    bool writeBinary(std::FILE* file) const;
    // Reads both forms (a value other than the marker is the older form's "default" category). Counts are
    // checked against the bytes left; false, with the set unchanged, on a short or damaged record.
    bool readBinary(std::FILE* file);

private:
    static bool writeSounds(std::FILE* file, const SoundMap& sounds);
    static bool readSounds(std::FILE* file, SoundMap& out);
    static bool readCategories(std::FILE* file, CategoryMap& out);

    SoundMap active;
    SoundMap base;
    CategoryMap categories;
};
