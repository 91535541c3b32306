#pragma once
// A named group of ship layouts keyed by text (a decimal id or a UTF-8 name). The category never decides
// by itself to destroy its layouts: each removing operation says so. Owned by its ShipLayoutCategories.
#include <map>
#include <string>

class SpaceshipLayout;

class ShipLayoutCategory {
public:
    explicit ShipLayoutCategory(const std::string& name) : name(name) {}
    // Frees only the entries: several categories may share a layout.
    ~ShipLayoutCategory() = default;
    ShipLayoutCategory(const ShipLayoutCategory&) = delete;
    ShipLayoutCategory& operator=(const ShipLayoutCategory&) = delete;

    // A taken key: false unless overwrite, which destroys the old layout.
    bool putLayout(const std::string& key, SpaceshipLayout* layout, bool overwrite);
    // Adds the source's entries whose keys are missing here, sharing the layouts.
    void mergeFrom(const ShipLayoutCategory* source);
    // The detached layout, or null (absent key, or destroyed).
    SpaceshipLayout* removeLayout(const std::string& key, bool destroy);
    void clear(bool destroyLayouts);

    std::string name;
    std::map<std::string, SpaceshipLayout*> layouts;
};
