/*
 * Loads radio-signal presets from an XML file and lets callers start, end, advance and stop them
 * by key. The constructor reads the file once; a preset becomes a heap-allocated Signal in one
 * map, and the other methods look up or walk that map. File and folder names taken from the XML
 * must pass isSafeSpeechName before they become part of a path. The engine and the volume are held
 * by reference, so both must outlive the set.
 */
#include "audio/speech/SignalSet.h"

#include <tinyxml.h>

#include "audio/speech/SpeechPaths.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

const char* const SignalSet::kPath = "media/audio/speech/signals.xml";

namespace {

std::string text(const TiXmlElement* parent, const char* name)
{
    return parent ? getElementText(parent->FirstChildElement(name)) : std::string();
}

// The folder and a file text read from the signal file; empty (and logged) when the name is refused.
std::string signalPath(const std::string& folder, const std::string& file, const std::string& key)
{
    // An absent name is normal and stays silent; only a refused one is logged.
    if (file.empty())
        return std::string();
    if (!isSafeSpeechName(file)) {
        logAudio("SPEECH: signal " + key + ": refused the file name " + file);
        return std::string();
    }
    return folder + file;
}

} // namespace

SignalSet::SignalSet(ISoundEngine& engine, const float& speechVolume, const std::string& path)
    : engine(engine), speechVolume(speechVolume)
{
    load(path);
}

void SignalSet::load(const std::string& path)
{
    TiXmlDocument document;
    // This and the other early returns leave the map empty, so lookups then find nothing and
    // update and stopAll have nothing to walk.
    if (!loadXmlDocument(document, path))
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "signals")
        return;
    const std::string directory = text(root, "fileDirectory");
    if (!directory.empty() && !isSafeSpeechName(directory)) {
        logAudio("SPEECH: refused the signal folder " + directory);
        return;
    }
    const std::string folder = std::string(kSpeechBaseFolder) + directory + "/";
    for (const TiXmlElement* race = root->FirstChildElement("race"); race; race = race->NextSiblingElement("race")) {
        const std::string raceName = text(race, "name");
        for (const TiXmlElement* preset = race->FirstChildElement("preset"); preset;
             preset = preset->NextSiblingElement("preset")) {
            std::unique_ptr<Signal> signal(new Signal(engine, speechVolume));
            signal->id = text(preset, "id");
            // Race and preset id form the key together: race "A" with id "1" gives "A:1", so two
            // races may use the same preset id.
            const std::string key = raceName + ":" + signal->id;
            signal->startFile = signalPath(folder, text(preset, "start"), key);
            signal->endFile = signalPath(folder, text(preset, "end"), key);
            // The files of all loop elements go into one list, in document order.
            for (const TiXmlElement* loop = preset->FirstChildElement("loop"); loop;
                 loop = loop->NextSiblingElement("loop"))
                for (const TiXmlElement* file = loop->FirstChildElement("file"); file;
                     file = file->NextSiblingElement("file"))
                    signal->loopFiles.push_back(signalPath(folder, getElementText(file), key));
            signal->fadeOutTime = stringToFloat(text(preset, "fadeOutTime"));
            signal->fadeInTime = stringToFloat(text(preset, "fadeInTime"));
            // Effects are appended in this fixed order whatever their order in the XML, with at
            // most one per tag; SpeechManager::playList applies them in list order.
            if (const TiXmlElement* e = preset->FirstChildElement("reverbI3DL2"))
                signal->effects.emplace_back(new ReverbI3DL2Effect(e));
            if (const TiXmlElement* e = preset->FirstChildElement("reverbWaves"))
                signal->effects.emplace_back(new WavesReverbEffect(e));
            if (const TiXmlElement* e = preset->FirstChildElement("compressor"))
                signal->effects.emplace_back(new CompressorEffect(e));
            // A later preset with the same key replaces the earlier one.
            signals[key] = std::move(signal);
        }
    }
}

// The pointer is borrowed: the set keeps ownership, and the Signal keeps its address while the map
// grows.
Signal* SignalSet::find(const std::string& key) const
{
    auto found = signals.find(key);
    return found != signals.end() ? found->second.get() : nullptr;
}

bool SignalSet::startSignal(const std::string& key, int mode, float volumeFactor)
{
    if (key.empty())
        return true;
    Signal* signal = find(key);
    // An unknown key stops at the null test and gives false.
    return signal && signal->start(mode, volumeFactor);
}

bool SignalSet::endSignal(const std::string& key, int mode)
{
    if (key.empty())
        return true;
    Signal* signal = find(key);
    return signal && signal->end(mode);
}

void SignalSet::update(float dtMs)
{
    for (auto& entry : signals)
        entry.second->update(dtMs);
}

void SignalSet::stopAll(bool removeSources)
{
    for (auto& entry : signals)
        entry.second->stop(removeSources);
}
