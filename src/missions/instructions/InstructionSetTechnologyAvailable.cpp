/*
 * Turns a node's technology, core or level into one TechnologyMessage and broadcasts it to the
 * listener supplied by the mission host. execute first makes sure that listener is registered on
 * this instruction, which is itself the event source, and then picks the message from the fields
 * that were filled. Names are resolved to numbers before sending, and a name that cannot be
 * resolved sends nothing.
 */
#include "missions/instructions/InstructionSetTechnologyAvailable.h"

#include "core/MessageReceiver.h"
#include "core/ResourceMananger.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "missions/MissionHost.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetTechnologyAvailable>> kKeys = {
    {"tech", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.tech = v; }},
    {"core", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.core = v; }},
    {"level", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.level = readInt(v); }},
};

} // namespace

InstructionSetTechnologyAvailable::InstructionSetTechnologyAvailable() = default;

InstructionSetTechnologyAvailable::~InstructionSetTechnologyAvailable() = default;

Instruction* InstructionSetTechnologyAvailable::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetTechnologyAvailable>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetTechnologyAvailable unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// Sent to the client's technology listener as the player's own request, so the server's rules apply to it.
void InstructionSetTechnologyAvailable::execute()
{
    MissionHost* host = MissionHost::get();
    // The hasReceiver test keeps a repeated execute from adding the same listener again.
    // Registration has to come before the broadcasts below, or the listener would miss them.
    if (MessageReceiver* listener = host ? host->getTechnologyReceiver() : nullptr)
        if (!hasReceiver(listener))
            addReceiver(listener, false);
    // The first filled field decides: tech wins over core, and core over level alone. An unknown
    // tech returns at once and does not fall back to the other two.
    if (!tech.empty()) {
        const Technology* technology =
            ResourceMananger::getSingleton()->getResource<Technology>("Technologies", tech);
        if (!technology)
            return;
        TechnologyMessage message(TechnologyMessage::FROM_SCREEN, technology->numberId);
        broadcast(message, 3);
    } else if (!core.empty()) {
        const int32_t coreId = TechCores::fromName(core);
        if (coreId == -1)
            return;
        // A level of 0 means none was given. A core with level 2 sends both numbers with 6; the
        // core without a level sends its id alone with 2.
        if (level != 0) {
            TechnologyMessage message(TechnologyMessage::FROM_SCREEN, level, coreId);
            broadcast(message, 6);
        } else {
            TechnologyMessage message(TechnologyMessage::FROM_SCREEN, coreId);
            broadcast(message, 2);
        }
    } else if (level != 0) {
        // This message has the same shape as the ones for a technology or a core alone, a single
        // number, so the second argument of broadcast is what tells them apart.
        TechnologyMessage message(TechnologyMessage::FROM_SCREEN, level);
        broadcast(message, 5);
    }
}
