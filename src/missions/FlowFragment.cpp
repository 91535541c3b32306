#include "missions/FlowFragment.h"

FlowFragment::FlowFragment(const std::string& id, Mission* owner) : id(id), owner(owner) {}

void FlowFragment::start()
{
    started = true;
    stopped = false;
    for (FlowFragment* child : children)
        child->start();
}

void FlowFragment::finish()
{
    started = false;
}

void FlowFragment::stop()
{
    // A fragment is stopped once; a second stop would stop children that were started again since.
    if (stopped)
        return;
    stopped = true;
    started = false;
    for (FlowFragment* child : children)
        child->stop();
}

void FlowFragment::resume()
{
    started = true;
    stopped = false;
}

void FlowFragment::addChild(FlowFragment* child)
{
    if (child && child != this)
        children.push_back(child);
}
