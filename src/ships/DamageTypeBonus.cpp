#include "ships/DamageTypeBonus.h"

#include <cmath>

#include "core/Globals.h"

namespace {

const char* bonusSection(int32_t damageType)
{
    switch (damageType) {
    case 2: return "antimatter";
    case 3: return "ion";
    case 5: return "laser";
    case 6: return "plasma";
    default: return nullptr;
    }
}

} // namespace

float damageTypeBonus(int32_t damageType, const char* defence)
{
    const char* section = bonusSection(damageType);
    if (!section)
        return 0.0f;
    const float bonus = Globals::getSingleton()->getNumberOrZero("damageTypeBonus", section, defence);
    // A broken number in the globals must not turn every later value into NaN.
    return std::isfinite(bonus) ? bonus : 0.0f;
}
