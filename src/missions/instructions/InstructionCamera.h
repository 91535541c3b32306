#pragma once
// Places the camera at a position looking at a pivot, or at the centre of target units. The
// aliases key is spelled "targetAliasess", as the mission files write it.
// Built by the instruction factory; owned by its step.
#include <string>
#include <vector>

#include <OgreVector.h>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionCamera : public Instruction {
public:
    InstructionCamera();
    ~InstructionCamera() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    bool validate(GameData* gameData) override;

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 pivot = Ogre::Vector3::ZERO;
    std::vector<std::wstring> targetAliases;
    std::vector<int32_t> targetIDs;
};
