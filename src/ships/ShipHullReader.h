#pragma once
// Reads one "shiphull" element of the hull data file into a new hull: every child by its key, then the
// sound set and the wreck positions. A short-lived worker of ShipHull::readHull.
#include <string>

class ShipHull;
class TiXmlElement;

class ShipHullReader {
public:
    // Never null; the caller owns the hull.
    static ShipHull* read(const TiXmlElement& element);

private:
    explicit ShipHullReader(ShipHull* hull) : hull(hull) {}

    void applyKey(const TiXmlElement& child);
    bool applyIdentityKey(const std::string& key, const TiXmlElement& child);
    bool applyClassKey(const std::string& key, const TiXmlElement& child);
    bool applyLookKey(const std::string& key, const TiXmlElement& child);
    bool applySoundKey(const std::string& key, const TiXmlElement& child);
    bool applyExplosionKey(const std::string& key, const TiXmlElement& child);
    bool applyListKey(const std::string& key, const TiXmlElement& child);
    void applySpecial(const std::string& text);
    void readModel(const std::string& modelName);
    void readWreckModels(const TiXmlElement& list);
    void readRasterOffsets(const TiXmlElement& list);
    void readBuildCosts(const TiXmlElement& list);
    void buildSounds();

    ShipHull* hull;
    std::string soundCategory;
    std::string engineSoundbank;
    std::string engineSoundcue;
    std::string impactSoundbank;
    std::string impactLight;
    std::string impactMedium;
    std::string impactHeavy;
};
