#pragma once
// The ancestry files: the player's custom ancestries ("Ancestries.xml" in the profile folder) and the
// shipped defaults ("data\default\DefaultAncestries.xml"), read into and written from the registry
// category "Ancestries", which owns the records. Stateless functions.
#include <string>

class Ancestry;
class TiXmlElement;

// The custom file first, then the defaults: a custom name hides the default of that name for the run.
void loadAncestries();
// Registers the "ancestry" children of one race element; a name already taken is refused and dropped.
void readAncestryList(const TiXmlElement& raceElement, bool custom, const std::string& file);
// Writes every custom ancestry of the three playable races to the profile's "Ancestries.xml".
void saveAncestries();
// Appends one "ancestry" element; skills in ascending skill number.
void writeAncestry(TiXmlElement& raceElement, const Ancestry& ancestry);
