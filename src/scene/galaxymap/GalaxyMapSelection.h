#pragma once
// What the galaxy map asks of the panel that holds the player's ship selection: the selected ship ids, whose
// routes it draws wider. Implemented by the galaxy map's controller side; the scene only reads it.
#include <cstdint>
#include <set>

class GalaxyMapSelection {
public:
    virtual ~GalaxyMapSelection() = default;
    virtual std::set<int32_t> getSelectedShipIds() const = 0;
};
