#pragma once
// The translation tables: keys in square brackets replaced by the text of the current language.
// For now no table is read.
#include <string>

// Loads one translation file for the language into the "Localization" category.
void loadTranslationFile(const std::string& path, const std::string& language);
