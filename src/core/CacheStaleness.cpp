/*
 * Compares the write times of binary caches with those of their XML sources and stores the three
 * answers in the startup options. The hull and technology checks run isCacheStale over a list of
 * sources and stop at the first newer one; the ship models have a single source. Technologies get
 * a second pass, because the index can name further tree files that the fixed list does not
 * contain.
 */
#include "core/CacheStaleness.h"

#include "core/StartupOptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>
#include <tinyxml.h>

namespace {
const char* const hullCache = "data\\SpaceshipHulls.bin";
const char* const modelSource = "data\\ShipModels.xml";
const char* const modelCache = "data\\ShipModels.bin";
const char* const techCache = "techxml\\Techs.bin";
const char* const techIndex = "techxml\\TechIndex.xml";

// Field by field, year down to second; the first field that differs decides. Milliseconds do not count.
bool isLaterSecond(const LocalFileTime& a, const LocalFileTime& b)
{
    const int left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const int right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (int i = 0; i < 6; ++i) {
        // The first difference settles it: January 2024 is later than December 2023 by the year,
        // although its month is smaller. Equal times give false, so a cache written in the same
        // second as its source counts as current.
        if (left[i] != right[i])
            return left[i] > right[i];
    }
    return false;
}

// The whole file when it is a regular file of at most maxIndexFileSize bytes; gamePath names it in the report.
bool readSmallFile(const std::string& gamePath, std::string& text)
{
    const std::string posixPath = toPosixPath(gamePath);
    struct stat info;
    if (stat(posixPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The size is tested before any content is read, so an oversized file costs no memory. Exactly
    // 4194304 bytes are still accepted.
    if (static_cast<unsigned long long>(info.st_size) > CacheStaleness::maxIndexFileSize) {
        std::cout << "'" << gamePath << "' is larger than " << CacheStaleness::maxIndexFileSize
                  << " bytes; its tree files are not checked for the technology cache" << std::endl;
        return false;
    }
    std::ifstream in(posixPath, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text.size() <= CacheStaleness::maxIndexFileSize; // the file may have grown since stat
}

void collectTreeFile(const TiXmlElement* element, std::vector<std::string>& treeFiles)
{
    const char* text = element->GetText();
    // An element without text gives null, and an empty path would name no file, so both are left
    // out.
    if (text != nullptr && text[0] != '\0')
        treeFiles.emplace_back(text);
}
}

bool isCacheStale(const std::string& source, const std::string& cache)
{
    const std::string cachePath = toPosixPath(cache);
    const std::string sourcePath = toPosixPath(source);
    // The cache is tested before the source: with both missing the answer is true.
    if (!canOpenForReading(cachePath))
        return true;
    // Without its source a cache cannot be rebuilt, so an existing one is kept in use.
    if (!canOpenForReading(sourcePath))
        return false;
    LocalFileTime sourceTime{};
    LocalFileTime cacheTime{};
    // The two failures go opposite ways: a cache of unknown age is treated as stale, a source of
    // unknown age as not newer.
    if (!getLastWriteLocalTime(cachePath, cacheTime))
        return true;
    if (!getLastWriteLocalTime(sourcePath, sourceTime))
        return false;
    return isLaterSecond(sourceTime, cacheTime);
}

void CacheStaleness::update(StartupOptions& options)
{
    options.hullCacheStale = isHullCacheStale();
    options.modelCacheStale = isModelCacheStale();
    options.techCacheStale = isTechCacheStale();
}

bool CacheStaleness::isHullCacheStale()
{
    return isAnySourceNewer(hullSources(), hullCache);
}

bool CacheStaleness::isModelCacheStale()
{
    return isCacheStale(modelSource, modelCache);
}

bool CacheStaleness::isTechCacheStale()
{
    // The fixed list comes first, so the index is parsed only when none of those files is newer.
    if (isAnySourceNewer(techSources(), techCache))
        return true;
    std::vector<std::string> treeFiles;
    // An unreadable index adds no sources, so the answer of the fixed list stands. A tree file
    // named in both lists is merely compared twice.
    if (!readTreeFiles(techIndex, treeFiles))
        return false;
    return isAnySourceNewer(treeFiles, techCache);
}

const std::vector<std::string>& CacheStaleness::hullSources()
{
    // The hull step of the loading also reads the general hull graph, so it is a source of the cache too.
    static const std::vector<std::string> sources = {
        "data\\shiphulldata.xml",         "data\\shiphulls.graphml",        "data\\shiphullsXor.graphml",
        "data\\shiphullsArthrox.graphml", "data\\shiphullsHumans.graphml", "data\\shiphullsGeneral.graphml",
    };
    return sources;
}

const std::vector<std::string>& CacheStaleness::techSources()
{
    static const std::vector<std::string> sources = {
        "techxml\\Technologies.xml",        "techxml\\TechIndex.xml",
        "techxml\\TechtreeHumans.xml",      "techxml\\TechtreeXor.xml",
        "techxml\\TechtreeArthrox.xml",     "techxml\\TechtreeLaser.xml",
        "techxml\\TechtreeIon.xml",         "techxml\\TechtreePlasma.xml",
        "techxml\\TechtreeAntimatter.xml",  "techxml\\TechtreeEngineering.xml",
        "techxml\\TechtreeExpansion.xml",   "techxml\\TechtreeCybernetics.xml",
        "techxml\\TechtreeNanotech.xml",
    };
    return sources;
}

bool CacheStaleness::isAnySourceNewer(const std::vector<std::string>& sources, const std::string& cache)
{
    for (const std::string& source : sources) {
        // A missing source does not make the cache stale, so an entry for a file that is not
        // installed does no harm; an empty list gives false.
        if (isCacheStale(source, cache))
            return true;
    }
    return false;
}

bool CacheStaleness::readTreeFiles(const std::string& indexPath, std::vector<std::string>& treeFiles)
{
    std::string text;
    if (!readSmallFile(indexPath, text))
        return false;
    TiXmlDocument document;
    // Parsed from memory and not loaded by TinyXML itself, so that the size limit of readSmallFile
    // applies.
    document.Parse(text.c_str());
    if (document.Error())
        return false;
    // The index's entries sit under its root element; entries written at the top level count as well.
    for (const TiXmlElement* top = document.FirstChildElement(); top; top = top->NextSiblingElement()) {
        if (top->ValueStr() == "treeFile") {
            // A top-level treeFile is taken as an entry itself and its children are not searched.
            // Paths are appended; what the caller's vector held before stays.
            collectTreeFile(top, treeFiles);
            continue;
        }
        for (const TiXmlElement* entry = top->FirstChildElement("treeFile"); entry;
             entry = entry->NextSiblingElement("treeFile"))
            collectTreeFile(entry, treeFiles);
    }
    return true;
}
