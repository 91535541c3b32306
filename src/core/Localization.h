#pragma once
// The translation tables: texts hold keys in square brackets ("[player_win]") that are replaced at display
// time by the text of the game language. loadTranslations fills the registry category "Localization"
// (key -> owned wide text) from spreadsheet-XML files; the translation tear-down releases it.
#include <string>

// Reads every worksheet's "#" rows of the file for the language into "Localization"; the first row of a
// key wins. A file that does not load writes one console line.
void loadTranslations(const std::string& file, const std::string& language);

// The UTF-8 text with each bracketed key replaced by its translation; inserted translations are not scanned
// again. A key without translation stays as it is and, with logErrors, writes one line to "logLoca.txt".
std::wstring parseLocalizationTemplate(const std::string& text, bool logErrors);
