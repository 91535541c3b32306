#pragma once
// A one-shot mission action that a step runs when it starts (start list) or finishes (finish list). The
// step's fragment owns its instructions; validate checks their references before the mission is used.
class GameData;

class Instruction {
public:
    Instruction();
    virtual ~Instruction();
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    virtual void execute() = 0;
    // Logs each problem and answers false; true without looking at anything here.
    virtual bool validate(GameData* gameData);
};
