#pragma once
// The timed subtitle entries of one video: each shows its localisation key (or nothing, for a pause) until its
// end time in milliseconds from the start of the video.
#include <string>
#include <vector>

struct SubtitleSegment {
    int endTime = 0;
    std::string text;
};

class SubtitleSet {
public:
    void addSegment(int endTime, const std::string& text) { segments.push_back({endTime, text}); }
    void clear()
    {
        segments.clear();
        file.clear();
    }
    std::vector<SubtitleSegment> segments;
    std::string file;
};
