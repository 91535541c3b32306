#pragma once
// One ship hull definition, shared by every layout built on it. Owned by the "ShipHulls" registry category;
// technologies and layouts only refer to it. So far the id and the technology that unlocks it.
#include <string>

#include "gamedata/Producible.h"

class Technology;

class ShipHull : public Producible {
public:
    explicit ShipHull(const std::string& id) : id(id) {}
    ~ShipHull() override = default;
    ShipHull(const ShipHull&) = delete;
    ShipHull& operator=(const ShipHull&) = delete;

    Technology* getTechnology() const { return technology; }
    void setTechnology(Technology* unlocking) { technology = unlocking; }

    std::string id;

private:
    // Set by the technology loader or the technology cache; not owned.
    Technology* technology = nullptr;
};
