#pragma once
// The running flow of one mission: every fragment by id (owned), the fragments the start node leads to, the
// top-level fragments that run and those that have ended for good ("dontStartFF" in a savegame). The loaded
// mission derives from it; the mission manager starts it and updates it once a frame.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "missions/FlowFragment.h"
#include "missions/MissionElement.h"

class GameData;
class TiXmlElement;

class MissionFlow : public MissionElement {
public:
    explicit MissionFlow(const std::string& id = std::string());
    ~MissionFlow() override;

    // Resumes a restored active list, else activates the start fragments in order.
    void start() override;
    // Sends type 203 on channel 2 with this mission as the mission word.
    void finish() override;
    // The running fragments ("flowFragment") and the ended ones ("dontStartFF"). Unknown ids are skipped;
    // an id restored once already is skipped with a log line.
    virtual void exchange(TiXmlElement* element, bool writing);

    // Takes ownership on success; a taken id is logged and refused (the caller keeps the fragment).
    bool addFragment(FlowFragment* fragment);
    FlowFragment* getFragment(const std::string& id) const;
    // One evaluation of the whole flow; true once nothing runs any more.
    bool update();
    void activate(FlowFragment* fragment);
    // The AND over every registered fragment; all are asked.
    bool validate(GameData* gameData);
    // Ends the fragments for good: into the finished list, then out of every active list at every depth,
    // each logged, stopped and removed once.
    void removeFinished(const std::vector<FlowFragment*>& ended);
    bool isFinished(const FlowFragment* fragment) const { return finishedSet.count(fragment) != 0; }
    const std::vector<FlowFragment*>& getFinished() const { return finished; }

    // Evaluates each fragment of the list in order: the successors of those that finish go to toActivate,
    // their kill targets and then they themselves to toEnd. False when one has not finished.
    static bool evaluateList(const std::vector<FlowFragment*>& list, std::vector<FlowFragment*>& toActivate,
                             std::vector<FlowFragment*>& toEnd);
    // Takes the first occurrence of each ended fragment out of the list, logging and stopping it.
    static void removeFromList(std::vector<FlowFragment*>& list, const std::vector<FlowFragment*>& ended);

    std::unordered_map<std::string, std::unique_ptr<FlowFragment>> fragments;
    std::vector<FlowFragment*> startFragments;
    std::vector<FlowFragment*> active;

private:
    void markFinished(FlowFragment* fragment);
    void removeBelow(std::vector<FlowFragment*>& list, std::unordered_set<const FlowFragment*>& pending);

    std::vector<FlowFragment*> finished;
    std::unordered_set<const FlowFragment*> finishedSet;
};
