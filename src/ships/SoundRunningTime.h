#pragma once
// The sound manager's running time as the battle step sees it: a value the sound manager's update adds its
// elapsed time to and the battle resets every step. The audio layer installs its own value with install();
// until then (headless servers) the value lives here.
class SoundRunningTime {
public:
    // Null puts the value back here.
    static void install(float* target) { slot() = target ? target : &ownValue(); }
    static void set(float value) { *slot() = value; }
    static float get() { return *slot(); }

private:
    static float& ownValue()
    {
        static float value = 0.0f;
        return value;
    }
    static float*& slot()
    {
        static float* current = &ownValue();
        return current;
    }
};
