#pragma once
// The volume of one kind of audio (music, speech, sound): the player's setting, the master volume and a
// level that moves toward a target at a fixed rate, with a remembered level to fade back to. Owned by the
// audio system, which advances it.
class AudioSystem;

class VolumeFader {
public:
    enum Kind { MUSIC = 0, SPEECH = 1, SOUND = 2 };

    VolumeFader(int kind, const float& master, AudioSystem& owner) : kind(kind), master(master), owner(owner) {}

    // Moves current toward target by the elapsed milliseconds, then applies.
    void update(double elapsedMs);
    // effective = current x base x master x user, handed on by kind.
    void apply();
    // Set: fade to the value (the level before the first of several fades is remembered); clear: fade back
    // to the remembered level.
    void fade(float value, bool flag);

    const int kind;
    const float& master;
    float effective = 1.0f;
    float user = 1.0f;
    const float base = 1.0f;
    bool fading = false;
    float remembered = 1.0f;
    float target = 1.0f;
    float current = 1.0f;
    const float rate = 0.002f;
    bool holding = false;

private:
    AudioSystem& owner;
};
