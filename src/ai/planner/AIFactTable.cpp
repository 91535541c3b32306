/*
 * Hands out freed records first, then the next unused one, and grows the block when neither is
 * left. The free list holds indices, not pointers, because growth moves the records.
 */
#include "ai/planner/AIFactTable.h"

#include <algorithm>
#include <functional>

AIFactTable::AIFactTable() : records(INITIAL_RECORDS) {}

AIFact& AIFactTable::take()
{
    if (!freeList.empty()) {
        const int index = freeList.back();
        freeList.pop_back();
        return records[index];
    }
    // With all 64 records handed out and none free, the next call grows the block to 72 and
    // returns index 64.
    if (count == static_cast<int>(records.size())) {
        std::vector<AIFact> grown;
        grown.reserve(records.size() + GROWTH);
        grown = records;
        grown.resize(records.size() + GROWTH);
        records.swap(grown);
    }
    return records[count++];
}

bool AIFactTable::owns(const AIFact* fact) const
{
    // Ordered comparison of unrelated pointers is only defined through std::less.
    const std::less<const AIFact*> before;
    // The range ends at count, so a record not yet handed out is not owned.
    return fact && !before(fact, records.data()) && before(fact, records.data() + count);
}

bool AIFactTable::giveBack(AIFact* fact)
{
    if (!owns(fact))
        return false;
    const int index = static_cast<int>(fact - records.data());
    // A record freed twice would be handed out twice.
    if (std::find(freeList.begin(), freeList.end(), index) != freeList.end())
        return false;
    fact->flags = 0;
    fact->used = 0;
    freeList.push_back(index);
    return true;
}
