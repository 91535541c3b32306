/*
 * Keeps the clips by name and the subtitle sets by video file name, and builds both from one
 * folder. Subtitle files are parsed into running end times, so a set can be looked up later
 * without touching the disk. Each new clip gets its own decoder from the factory and a copy of the
 * folder path, so both must be set before the clip is created. The clips are raw pointers owned
 * here until destroyClip deletes them.
 */
#include "audio/video/VideoManager.h"

#include <climits>
#include <cstdlib>

#include <tinyxml.h>

#include "audio/video/TheoraDecoder.h"
#include "core/Logging.h"

namespace {

// Must stay below 100, because VideoPanel builds no overlay from 100 up.
const uint8_t kClipZOrder = 50;

// A missing element and one without text both read as the empty string.
std::string childText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// An optionally signed decimal from the text's start; what follows the digits is ignored, no digits read 0.
long long leadingInteger(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at++] - '0');
        // Clamping at each digit keeps the next multiplication within long long however many
        // digits follow. "99999999999" reads 2147483647 and "-12ab" reads -12.
        if (value > INT_MAX)
            value = INT_MAX;
    }
    return negative ? -value : value;
}

// Milliseconds of a segment: a negative count would make end times fall, it reads as 0.
long long durationOf(const TiXmlElement* segment, const char* name, const std::string& path)
{
    const long long value = leadingInteger(childText(segment, name));
    if (value < 0) {
        writeLog("VIDEO: A negative " + std::string(name) + " reads as 0 in " + path, "log.txt");
        return 0;
    }
    return value;
}

} // namespace

VideoManager::VideoManager()
    : decoderFactory([] { return std::unique_ptr<VideoDecoder>(new TheoraDecoder()); })
{
}

VideoManager::~VideoManager()
{
    for (auto& entry : subtitleSets)
        if (entry.second)
            entry.second->clear();
}

void VideoManager::loadSubtitleOverview()
{
    const std::string path = videoFolder + "video_overview.xml";
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        writeLog("VIDEO: Subtitle overview could not be loaded: " + path, "log.txt");
        return;
    }
    const TiXmlElement* videos = document.FirstChildElement("videos");
    if (!videos)
        return;
    for (const TiXmlElement* file = videos->FirstChildElement("file"); file; file = file->NextSiblingElement("file")) {
        const char* text = file->GetText();
        if (!text)
            continue;
        // A file that fails to load is skipped and the rest still load. The key is the file
        // element inside the subtitle file, not the name listed in the overview; a repeated key
        // replaces the earlier set and invalidates pointers to it.
        std::unique_ptr<SubtitleSet> set = loadSubtitles(videoFolder + text);
        if (set) {
            const std::string key = set->file;
            subtitleSets[key] = std::move(set);
        }
    }
}

// Each entry stores the time at which its text ends, summed over all segments before it. A segment
// with locID A, runtime 2000 and delay 500 adds A at 2000 and an empty text at 2500; a following
// segment with only a delay of 1000 adds an empty text at 3500.
std::unique_ptr<SubtitleSet> VideoManager::loadSubtitles(const std::string& path)
{
    TiXmlDocument document;
    const TiXmlElement* video = nullptr;
    if (document.LoadFile(path.c_str()))
        video = document.FirstChildElement("video");
    if (!video) {
        writeLog("VIDEO: Subtitles for the following video could not be loaded: " + path, "log.txt");
        return nullptr;
    }
    auto set = std::make_unique<SubtitleSet>();
    set->file = childText(video, "file");
    long long time = 0;
    auto add = [&](long long span, const std::string& text) {
        // The sum is capped so that the cast to int cannot overflow; later entries then share the
        // same end time.
        time = std::min<long long>(time + span, INT_MAX);
        set->addSegment(static_cast<int>(time), text);
    };
    for (const TiXmlElement* segment = video->FirstChildElement("segment"); segment;
         segment = segment->NextSiblingElement("segment")) {
        if (segment->FirstChildElement("locID")) {
            add(durationOf(segment, "runtime", path), childText(segment, "locID"));
            const long long delay = durationOf(segment, "delay", path);
            if (delay != 0)
                add(delay, "");
        } else {
            add(durationOf(segment, "delay", path), "");
        }
    }
    return set;
}

// The set stays owned by the manager, so callers must not delete it.
SubtitleSet* VideoManager::getSubtitles(const std::string& videoFile) const
{
    auto found = subtitleSets.find(videoFile);
    return found == subtitleSets.end() ? nullptr : found->second.get();
}

// Runs in name order; no clip may be destroyed from within this loop, as that would invalidate the
// iterator.
void VideoManager::update()
{
    for (auto& entry : clips)
        entry.second->update();
}

VideoClip* VideoManager::createClip(const std::string& name, Ogre::Viewport* viewport, int width, int height, int x,
                                    int y)
{
    // The name also forms the clip's texture, material and overlay names, which Ogre requires to
    // be unique.
    if (clips.count(name))
        return nullptr;
    auto* clip = new VideoClip(name, viewport, width, height, x, y, kClipZOrder, decoderFactory(), videoFolder);
    clips[name] = clip;
    return clip;
}

void VideoManager::destroyClip(VideoClip* clip)
{
    if (!clip)
        return;
    // Only a pointer found in the map is deleted, so an unknown clip is left alone. The loop ends
    // at once because erase invalidates the iterator.
    for (auto entry = clips.begin(); entry != clips.end(); ++entry)
        if (entry->second == clip) {
            delete clip;
            clips.erase(entry);
            return;
        }
}

VideoClip* VideoManager::getClip(const std::string& name) const
{
    auto found = clips.find(name);
    return found == clips.end() ? nullptr : found->second;
}
