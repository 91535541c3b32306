#pragma once
// The effect functions of OpenAL's EFX extension, looked up once per device (they are not exported by the
// library). available is false on a device without the extension. Owned by its engine.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

class OpenAlEfx {
public:
    // Looks the functions up for the device; the device's context must be current.
    void load(ALCdevice* device);

    bool available = false;
    int sends = 0;
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
};
