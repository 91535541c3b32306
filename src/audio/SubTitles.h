#pragma once
// The subtitle panel shown under videos and story transmissions; owned by the application.
// For now it shows nothing.

class SubTitles {
public:
    virtual ~SubTitles() = default;
    virtual void createPanel() { panelCreated = true; }
    virtual void destroyPanel() { panelCreated = false; }
    bool hasPanel() const { return panelCreated; }

private:
    bool panelCreated = false;
};
