/*
 * Supplies the base defaults, so an instruction with no references to check passes validation.
 */
#include "missions/Instruction.h"

Instruction::Instruction() = default;

Instruction::~Instruction() = default;

bool Instruction::validate(GameData*)
{
    return true;
}
