/*
 * Fills the table of EFX function pointers for one device, and raises available only when each
 * pointer was found, so that flag speaks for the whole table.
 */
#include "audio/device/OpenAlEfx.h"

namespace {

template <typename T> void lookUp(T& function, const char* name)
{
    function = reinterpret_cast<T>(alGetProcAddress(name));
}

} // namespace

void OpenAlEfx::load(ALCdevice* device)
{
    // Lowered first, so a device without the extension leaves with it down even after an earlier
    // load succeeded.
    available = false;
    if (!device || !alcIsExtensionPresent(device, "ALC_EXT_EFX"))
        return;
    lookUp(genEffects, "alGenEffects");
    lookUp(deleteEffects, "alDeleteEffects");
    lookUp(effecti, "alEffecti");
    lookUp(effectf, "alEffectf");
    lookUp(genSlots, "alGenAuxiliaryEffectSlots");
    lookUp(deleteSlots, "alDeleteAuxiliaryEffectSlots");
    lookUp(sloti, "alAuxiliaryEffectSloti");
    lookUp(genFilters, "alGenFilters");
    lookUp(deleteFilters, "alDeleteFilters");
    lookUp(filteri, "alFilteri");
    lookUp(filterf, "alFilterf");
    ALCint count = 0;
    // The count the device really grants, which can be lower than the engine asked for.
    alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &count);
    sends = count;
    available = genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots && sloti &&
                genFilters && deleteFilters && filteri && filterf;
}
