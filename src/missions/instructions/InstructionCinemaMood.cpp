#include "missions/instructions/InstructionCinemaMood.h"

#include "core/SceneType.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionCinemaMood>> kKeys = {
    {"enabled", [](InstructionCinemaMood& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionCinemaMood& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionCinemaMood::InstructionCinemaMood() = default;

InstructionCinemaMood::~InstructionCinemaMood() = default;

Instruction* InstructionCinemaMood::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionCinemaMood>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: CinemaMood unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

// The letterbox over the view; the star system's heads-up screen goes while it stands and comes back after
// it only in the star-system view.
void InstructionCinemaMood::execute()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (!gui)
        return;
    if (enabled) {
        if (gui->isScreenActive("StrategyStarsystem"))
            gui->hideScreen("StrategyStarsystem");
        gui->showOverlay("GlassPane/LetterBoxTop");
        gui->showOverlay("GlassPane/LetterBoxBottom");
        return;
    }
    MissionHost* host = MissionHost::get();
    if (host && host->getCurrentSceneType() == STARSYSTEM)
        gui->showScreen("StrategyStarsystem");
    gui->hideOverlay("GlassPane/LetterBoxTop");
    gui->hideOverlay("GlassPane/LetterBoxBottom");
}
