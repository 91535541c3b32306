#pragma once
// Reads the sound configuration, the soundbank files and the sound presets into the sound manager, once,
// while the manager is built. Stateless apart from the common folder.
#include <memory>
#include <string>

class CueDefinition;
class SoundLayer;
class SoundManager;
class Soundbank;
class TiXmlElement;

class SoundLoader {
public:
    static const int kMaxCueCount = 256;

    explicit SoundLoader(SoundManager& manager) : manager(manager) {}
    void loadLimiter(const std::string& configPath);
    void loadConfig(const std::string& configPath);
    std::unique_ptr<Soundbank> loadSoundbank(const std::string& path);
    void loadSound(const TiXmlElement& element, CueDefinition& cue, const std::string& bankFolder);
    void loadLayer(const TiXmlElement& element, SoundLayer& layer, const std::string& bankFolder);
    void loadPresets(const std::string& presetsPath);

private:
    SoundManager& manager;
    std::string commonFolder;
};
