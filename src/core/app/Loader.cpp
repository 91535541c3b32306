#include "core/app/Loader.h"

bool Loader::step()
{
    ++stepIndex;
    return true;
}
