#pragma once
// Loads the research tree from XML: the index names the technology files, read first, and the tree graphs,
// read after them, into the registries "Technologies" (by id) and "TechnologiesNumberId" (by the decimal
// number id). Stateless; the registries own what it creates.
#include <string>

class TiXmlElement;

class Techloader {
public:
    static constexpr const char* INDEX_PATH = "techxml\\TechIndex.xml";

    // The whole load: index, every "techFile", every "treeFile", then the validation lines.
    static void load(const std::string& indexPath = INDEX_PATH);
    // One technology file; its lines go to "log.txt".
    static void loadTechnologyFile(const std::string& path);
    // One line per technology without a required or without a follow technology, in id order.
    static void validate();

private:
    // One "technology" element into the registries; an empty id is only counted.
    static void readTechnology(const TiXmlElement& element, const std::string& path, int& emptyIds);
};
