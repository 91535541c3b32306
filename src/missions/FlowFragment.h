#pragma once
// One step of a running mission graph: started, finished, stopped or resumed by the mission, it starts its
// child fragments with it. The mission owns every fragment (registered by id); children are only referred to.
#include <string>
#include <vector>

class Mission;

class FlowFragment {
public:
    FlowFragment(const std::string& id, Mission* owner);
    virtual ~FlowFragment() = default;
    FlowFragment(const FlowFragment&) = delete;
    FlowFragment& operator=(const FlowFragment&) = delete;

    virtual void start();
    virtual void finish();
    virtual void stop();
    virtual void resume();

    void addChild(FlowFragment* child);

    const std::string id;
    Mission* const owner;
    bool started = false;
    bool stopped = false;
    std::vector<FlowFragment*> children;
};
