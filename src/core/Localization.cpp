#include "core/Localization.h"

void loadTranslationFile(const std::string&, const std::string&) {}
