#pragma once
// The records of one fact category: a block of 64 to start, grown by 8 (the records are copied, so fact
// pointers do not survive an addition), and a free list whose last freed record is reused first. A freed
// record keeps its fields; only its flags and used mark are zeroed. Owned by the AIFactStore.
#include <vector>

#include "ai/planner/AIFact.h"

class AIFactTable {
public:
    static constexpr int INITIAL_RECORDS = 64;
    static constexpr int GROWTH = 8;

    AIFactTable();

    // A free record, or the next never used one.
    AIFact& take();
    // False (nothing changes) when the fact is not a handed-out record of this table.
    bool giveBack(AIFact* fact);
    bool owns(const AIFact* fact) const;

    // Records ever handed out, free ones included (their flags are 0).
    int getCount() const { return count; }
    AIFact& record(int index) { return records[index]; }
    const AIFact& record(int index) const { return records[index]; }
    int getCapacity() const { return static_cast<int>(records.size()); }

private:
    std::vector<AIFact> records;
    int count = 0;
    std::vector<int> freeList;
};
