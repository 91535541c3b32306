#pragma once
// Told when a child of a container changes; a container passes the news on to its own observers, so it
// climbs to the root. Implemented by every container; observers are never owned.

class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void childChanged(void* argument) = 0;
};
