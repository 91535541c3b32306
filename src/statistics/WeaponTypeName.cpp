/*
 * Gives the word that the battle log puts into keys such as "[count_fired_beam]".
 */
#include "statistics/WeaponTypeName.h"

std::string weaponTypeName(int type)
{
    switch (type) {
    case 0:
        return "bullet";
    case 1:
        return "beam";
    case 2:
        return "rocket";
    default:
        return "unknown";
    }
}
