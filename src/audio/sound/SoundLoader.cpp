/*
 * Fills the sound manager from three kinds of XML: the configuration gives the focus limits and
 * the list of soundbanks, each bank file gives cue definitions with their layers, and the presets
 * file gives one channel per usable preset. loadConfig stores the common folder before it reads
 * the banks, because loadLayer builds file paths from it. The helpers accept null elements, so a
 * lookup that finds nothing ends as empty text, 0 or false instead of a crash. A file that cannot
 * be loaded, or a preset that cannot be used, is skipped and the rest goes on.
 */
#include "audio/sound/SoundLoader.h"

#include <cmath>
#include <cstdlib>

#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"
#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"

namespace {

// A null parent gives null, so lookups can be nested: child(child(root, "soundbanks"), "file")
// needs no check in between.
const TiXmlElement* child(const TiXmlNode* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

// Returns a copy, which outlives the document. An absent element and one without text both give
// "", so callers cannot tell them apart.
std::string text(const TiXmlNode* parent, const char* name)
{
    const TiXmlElement* element = child(parent, name);
    const char* value = element ? element->GetText() : nullptr;
    return value ? value : "";
}

// A missing or non-numeric element reads 0; a non-finite one the key's default.
float number(const TiXmlNode* parent, const char* name, float fallback = 0.0f)
{
    const std::string value = text(parent, name);
    if (value.empty())
        return 0.0f;
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    // No digits were consumed. A numeric prefix is enough to pass: "12abc" reads as 12.
    if (end == value.c_str())
        return 0.0f;
    // The bound lies just under the largest float, about 3.4e38, so the cast below cannot
    // overflow. "1e39" is finite as a double but takes the fallback.
    if (!std::isfinite(parsed) || std::fabs(parsed) > 3.0e38) {
        logAudio(std::string("SoundLoader: ") + name + " is not a finite number, using its default");
        return fallback;
    }
    return static_cast<float>(parsed);
}

// Clamps to plus or minus one billion before the cast, since converting a float outside the int
// range is undefined. Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2. With no
// fallback passed on, a non-finite value gives 0.
int integer(const TiXmlNode* parent, const char* name)
{
    const float value = number(parent, name);
    if (value > 1.0e9f)
        return 1000000000;
    if (value < -1.0e9f)
        return -1000000000;
    return static_cast<int>(value);
}

// Only the exact lower-case word counts; "True" and "1" read as false.
bool flag(const TiXmlNode* parent, const char* name) { return text(parent, name) == "true"; }

// The files of one variant: the children named file, commonFile or specificFile in document order.
std::vector<std::string> files(const TiXmlElement& parent, const std::string& bankFolder,
                               const std::string& commonFolder)
{
    std::vector<std::string> out;
    for (const TiXmlElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Value();
        const std::string value = e->GetText() ? e->GetText() : "";
        // The element name picks the folder: with bank folder "a/", a file "x" becomes "a/x",
        // while a specificFile is kept exactly as written. Children with other names are ignored.
        if (name == "file")
            out.push_back(bankFolder + value);
        else if (name == "commonFile")
            out.push_back(commonFolder + value);
        else if (name == "specificFile")
            out.push_back(value);
    }
    return out;
}

} // namespace

// Leaves the manager's focus values untouched if the document does not load or has no focus
// element.
void SoundLoader::loadLimiter(const std::string& configPath)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, configPath)) {
        writeLog("Could not load XML file: " + configPath, "log.txt");
        return;
    }
    const TiXmlElement* focus = child(document.FirstChildElement("sound"), "focus");
    if (!focus)
        return;
    // The last argument serves non-finite values only. Once focus exists, an element absent from
    // it sets 0, not that default.
    const float rangeMin = number(focus, "absoluteRangeMin", 0.0f);
    const float rangeMax = number(focus, "absoluteRangeMax", 1.0f);
    // Stored squared because updateFocus compares them with a squared distance, which saves a
    // square root.
    manager.absoluteRangeMin2 = rangeMin * rangeMin;
    manager.absoluteRangeMax2 = rangeMax * rangeMax;
    manager.volumeMin = number(focus, "volumeMin", 0.0f);
    manager.volumeMax = number(focus, "volumeMax", 1.0f);
    manager.rangeOffset = number(focus, "rangeOffset", 0.3f);
}

void SoundLoader::loadConfig(const std::string& configPath)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, configPath))
        return;
    const TiXmlElement* root = document.FirstChildElement("sound");
    // Must be set before the loop, as every bank read there builds its commonFile paths from it.
    commonFolder = text(root, "commonFilesDirectory") + "/";
    for (const TiXmlElement* file = child(child(root, "soundbanks"), "file"); file;
         file = file->NextSiblingElement("file")) {
        const std::string path = file->GetText() ? file->GetText() : "";
        // A bank that fails to load comes back null and is passed over; the following ones are
        // still read.
        if (std::unique_ptr<Soundbank> bank = loadSoundbank(path)) {
            const std::string id = bank->id;
            // A later bank with the same id replaces and destroys the earlier one. That is
            // harmless at this stage, because the manager collects its plain bank pointers only
            // after loading.
            manager.soundbanks[id] = std::move(bank);
        }
    }
}

// The caller owns the result. It is null both when the document does not load and when its root is
// not a soundbank element.
std::unique_ptr<Soundbank> SoundLoader::loadSoundbank(const std::string& path)
{
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (loadXmlDocument(document, path))
        root = document.FirstChildElement("soundbank");
    if (!root) {
        logAudio("Could not load XML file " + commonFolder + "/" + path);
        return nullptr;
    }
    std::unique_ptr<Soundbank> bank(new Soundbank);
    bank->id = text(root, "id");
    bank->raceGuiBank = text(root, "raceGuiBank");
    const std::string folder = text(root, "fileDirectory") + "/";
    for (const TiXmlElement* e = root->FirstChildElement("cue"); e; e = e->NextSiblingElement("cue")) {
        std::unique_ptr<CueDefinition> cue(new CueDefinition);
        // Set ahead of loadSound, whose error message names the bank.
        cue->soundbank = bank->id;
        loadSound(*e, *cue, folder);
        const std::string id = cue->id;
        // Cues are keyed by id, so the last of several with the same id in a bank wins.
        bank->cues[id] = std::move(cue);
    }
    return bank;
}

void SoundLoader::loadSound(const TiXmlElement& e, CueDefinition& cue, const std::string& bankFolder)
{
    cue.id = text(&e, "id");
    cue.is3D = flag(&e, "sound3D");
    cue.minPitch = number(&e, "minPitch", 1.0f);
    cue.maxPitch = number(&e, "maxPitch", 1.0f);
    const float pitchChange = number(&e, "pitchChangeRate", 0.0f);
    // The file gives a duration and the cue keeps its inverse as a rate: 500 becomes 0.002. Zero,
    // or no element, leaves the definition's own rate and avoids a division by zero.
    if (pitchChange != 0.0f)
        cue.pitchRate = 1.0f / pitchChange;
    cue.updateEffects = flag(&e, "updateEffects");
    // The fader values are set only if the element exists; hasSpecialFader records that. Inside
    // it, an absent value reads 0 or false.
    if (const TiXmlElement* special = child(&e, "specialFader")) {
        cue.hasSpecialFader = true;
        cue.silentStart = flag(special, "silentStart");
        cue.specialMaxPitch = number(special, "maxPitch");
        cue.specialMinPitch = number(special, "minPitch");
        cue.hold = integer(special, "hold");
        cue.fadeOutSpeed = integer(special, "fadeOutSpeed");
        cue.fadeInSpeed = integer(special, "fadeInSpeed");
    }
    const TiXmlElement* layers = child(&e, "layers");
    // The cue is still entered in its bank by the caller, only without layers.
    if (!layers) {
        logAudio("SoundLayer could not be loaded" + cue.soundbank + " " + cue.id);
        return;
    }
    const float layerChange = number(layers, "layerFaderChangeRate", 0.0f);
    if (layerChange != 0.0f)
        cue.layerFadeRate = 1.0f / layerChange;
    for (const TiXmlElement* l = layers->FirstChildElement("layer"); l; l = l->NextSiblingElement("layer")) {
        // The layer is appended first and filled in place. The reference from back() is used for
        // this one call, since a further append may move the layers.
        cue.layers.emplace_back();
        loadLayer(*l, cue.layers.back(), bankFolder);
        if (cue.layers.back().loop)
            cue.hasLoopingLayer = true;
    }
}

// Reads one of two forms. Under complexSound, each sound is one variant whose files play together;
// under files, each single file is a variant of its own. Two files in one sound thus make one
// variant of two, but two in a files list make two variants of one.
void SoundLoader::loadLayer(const TiXmlElement& e, SoundLayer& layer, const std::string& bankFolder)
{
    layer.loop = flag(&e, "loop");
    if (const TiXmlElement* complex = child(&e, "complexSound")) {
        if (const TiXmlElement* distances = child(complex, "relativeDistances")) {
            // Drops the built-in single 1.0 so that only the listed centres remain. Without a
            // relativeDistances element that 1.0 stays.
            layer.relativeDistances.clear();
            for (const TiXmlElement* d = distances->FirstChildElement("relativeDistance"); d;
                 d = d->NextSiblingElement("relativeDistance")) {
                const char* value = d->GetText();
                const double parsed = value ? std::strtod(value, nullptr) : 0.0;
                // An empty or non-numeric entry is kept as 0 and a non-finite one as 1, so the
                // list keeps one entry per element and later centres do not shift.
                layer.relativeDistances.push_back(std::isfinite(parsed) ? static_cast<float>(parsed) : 1.0f);
            }
        }
        for (const TiXmlElement* s = complex->FirstChildElement("sound"); s; s = s->NextSiblingElement("sound"))
            layer.variants.push_back(files(*s, bankFolder, commonFolder));
        // complexSound takes precedence: any files list beside it is not read.
        return;
    }
    const TiXmlElement* list = child(&e, "files");
    if (!list) {
        logAudio("Could not load sound a sound layer!");
        return;
    }
    // Several files lists add up to one set of variants.
    for (; list; list = list->NextSiblingElement("files"))
        for (const std::string& path : files(*list, bankFolder, commonFolder))
            layer.variants.push_back({path});
}

void SoundLoader::loadPresets(const std::string& presetsPath)
{
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    if (loadXmlDocument(document, presetsPath))
        root = document.FirstChildElement("soundbankPresets");
    if (!root) {
        logAudio("Could not load XML-File sound_presets.xml");
        return;
    }
    for (const TiXmlElement* p = root->FirstChildElement("preset"); p; p = p->NextSiblingElement("preset")) {
        std::unique_ptr<SoundPreset> preset(new SoundPreset);
        float fadeChange = number(p, "fadeChangeRate", 500.0f);
        // An absent element reads 0, so this test, not the fallback above, gives it 500. It also
        // keeps the division valid and the rate positive; 500 gives 0.002.
        if (fadeChange <= 0.0f)
            fadeChange = 500.0f;
        preset->fadeRate = 1.0f / fadeChange;
        preset->coolDown = number(p, "coolDown", 0.0f);
        const bool pivot = flag(p, "pivotCoolDown");
        const std::string id = text(p, "id");
        preset->range = number(p, "range", 0.0f);
        preset->priority = number(p, "priority", 0.0f);
        preset->category = soundCategoryFromName(id);
        // An unknown name is only logged; the preset goes on and can still get a channel.
        if (preset->category == SOUND_CATEGORY_NONE)
            logAudio("SoundLoader: SoundCategory unknown for preset " + id);
        int cueCount = integer(p, "cueCount");
        // Keeps the count within 1 to kMaxCueCount: 0 or no element becomes 10, and 300 becomes
        // 256.
        if (cueCount < 1) {
            logAudio("SoundLoader: ActiveCue count could not be set! Setting to 10 for preset " + id);
            cueCount = 10;
        } else if (cueCount > kMaxCueCount) {
            logAudio("SoundLoader: ActiveCue count above 256, using 256 for preset " + id);
            cueCount = kMaxCueCount;
        }
        preset->fallOffCurve.clear();
        // The curve is framed by full volume at distance 0 and silence at the range, with the
        // file's points between them in document order. Range 100 and one point (40, 0.5) give (0,
        // 1), (40, 0.5), (100, 0). The range must therefore be read before this.
        preset->fallOffCurve.emplace_back(0.0f, 1.0f);
        if (const TiXmlElement* curve = child(p, "fallOffCurve"))
            for (const TiXmlElement* point = curve->FirstChildElement("point"); point;
                 point = point->NextSiblingElement("point"))
                preset->fallOffCurve.emplace_back(number(point, "x"), number(point, "y"));
        preset->fallOffCurve.emplace_back(preset->range, 0.0f);
        if (const TiXmlElement* filter = child(p, "filter")) {
            preset->hasFilter = true;
            preset->filter.reset(new PresetFilter);
            preset->filter->centerFrequency = number(filter, "centerFrequency");
            preset->filter->bandwidth = number(filter, "bandwidth");
            preset->filter->dampening = number(filter, "dampening");
            preset->filter->minRange = number(filter, "minRange");
            preset->filter->maxRange = number(filter, "maxRange");
        }
        const TiXmlElement* mixer = child(p, "channelMixer");
        // Without a mixer there are no channel settings, so the preset is destroyed at the end of
        // this pass and no channel is added.
        if (!mixer) {
            logAudio("Sound channel could not be created: " + id);
            continue;
        }
        // Copied out because preset is moved in the same argument list below, and the order in
        // which arguments are evaluated is not fixed. Reading preset->priority there could meet an
        // empty pointer.
        const float priority = preset->priority;
        manager.addChannel(std::unique_ptr<SoundChannel>(new SoundChannel(
            manager, manager.engine, number(mixer, "thresholdMin"), number(mixer, "thresholdMax"),
            number(mixer, "rateDown", 500.0f), number(mixer, "rateUp", 500.0f), number(mixer, "lifeTime"), priority,
            cueCount, std::move(preset), pivot)));
    }
}
