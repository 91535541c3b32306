#pragma once
// The persona names game code puts into its speech requests, in turn per race and persona type (0 pilot,
// 1 notification, 2 installation): the speech manager's rotation while one exists.
#include <string>

// What a request carries while no speech manager exists (nothing will say it).
extern const char* const DEFAULT_PERSONA_NAME;

std::string nextPersonaName(const std::string& race, int kind);
