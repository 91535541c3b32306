#pragma once
// The loading state machine: the start-up work cut into small steps, one per frame, with the loading text
// shown in between. Created by the application's first update and deleted when loading has ended.
// For now it has a single step: the per-user files.
class VardaneApp;

class Loader {
public:
    explicit Loader(VardaneApp* application) : application(application) {}
    virtual ~Loader() = default;

    // Runs one step; true when loading has ended.
    virtual bool step();
    int getStep() const { return stepIndex; }

protected:
    VardaneApp* application;
    int stepIndex = 0;
};
