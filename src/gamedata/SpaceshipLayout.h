#pragma once
// A ship or station layout, reduced to what the layout store needs until the full layout lands: its id,
// name and hull type code. Owned by the layout category set that holds it.
#include <cstdint>
#include <string>

class SpaceshipLayout {
public:
    SpaceshipLayout(int32_t id, const std::wstring& name, int32_t hullTypeCode)
        : id(id), name(name), hullTypeCode(hullTypeCode)
    {
    }
    virtual ~SpaceshipLayout() = default;

    // Deep-space kinds: hull type codes 2, 5 and 8.
    bool hasHullTypeCode258() const { return hullTypeCode == 2 || hullTypeCode == 5 || hullTypeCode == 8; }

    int32_t id;
    std::wstring name;
    int32_t hullTypeCode;
};
