#pragma once
// A list of borrowed pointers, the base of classes that keep listeners or owners; it never frees them.
#include <vector>

class PointerList {
public:
    virtual ~PointerList();

    void add(void* pointer) { pointers.push_back(pointer); }
    // The first entry equal to the pointer; nothing when absent.
    void remove(void* pointer);
    const std::vector<void*>& getPointers() const { return pointers; }

protected:
    std::vector<void*> pointers;
};
