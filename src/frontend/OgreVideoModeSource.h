#pragma once
// The display as the engine has it: the current render system's "Video Mode" option, the automatically
// created render window and the root's configuration file. Holds no engine object; each call looks them up.
#include "frontend/VideoModeSource.h"

class OgreVideoModeSource : public VideoModeSource {
public:
    std::vector<std::string> possibleModes() const override;
    std::string currentMode() const override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen, unsigned int width, unsigned int height) override;
    void saveEngineConfig() override;
};
