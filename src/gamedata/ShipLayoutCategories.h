#pragma once
// One owner's set of layout categories by name (a faction's, or the mission editor's). Owns the
// categories; clear and the destructor also destroy the layouts in them.
#include <cstddef>
#include <map>
#include <string>

class ShipLayoutCategory;
class SpaceshipLayout;

class ShipLayoutCategories {
public:
    ShipLayoutCategories() = default;
    ~ShipLayoutCategories();
    ShipLayoutCategories(const ShipLayoutCategories&) = delete;
    ShipLayoutCategories& operator=(const ShipLayoutCategories&) = delete;

    // Null when the name is taken.
    ShipLayoutCategory* addCategory(const std::string& name);
    ShipLayoutCategory* getOrCreateCategory(const std::string& name);
    ShipLayoutCategory* findCategory(const std::string& name) const;
    void removeCategory(const std::string& name, bool destroyLayouts);
    void clear();
    // Keyed by the decimal id; false (the caller keeps the layout) when the key is taken.
    bool addLayout(SpaceshipLayout* layout, const std::string& categoryName);
    void removeLayout(const std::string& key, bool destroy);
    // The layouts in every category.
    size_t countLayouts() const;
    // Exchanges the whole contents with the other set.
    void swap(ShipLayoutCategories& other) { categories.swap(other.categories); }

    const std::map<std::string, ShipLayoutCategory*>& getCategories() const { return categories; }

private:
    std::map<std::string, ShipLayoutCategory*> categories;
};
