#pragma once
// The channel of the "guitextreport" start-up switch: every 100 ms of frames it looks for the request file
// "guitextrequest.txt" (a request number) in the per-user folder and answers it with "guitextreport.txt",
// the GuiTextReport of what the GUI shows then, written whole and renamed into place. Off unless the switch
// is given; owned by the application, which calls it every frame.
#include <string>

#include "core/AppFrameListener.h"

class GuiTextReportService : public AppFrameListener {
public:
    static const char* const REQUEST_FILE;
    static const char* const REPORT_FILE;
    static constexpr float POLL_INTERVAL = 0.1f;

    // The folder the two files live in (POSIX); the per-user folder when empty.
    explicit GuiTextReportService(std::string folder = std::string());

    void frameUpdate(float dt, GameData* gameData) override;
    // Answers a waiting request at once; false when there was none or it was refused.
    bool answerRequest();

private:
    std::string path(const char* file) const;

    std::string folder;
    float sinceLastLook = 0.0f;
};
