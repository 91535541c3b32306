#pragma once
// An agent's facts: one AIFactTable per category, queried by pattern in record order (category -1 searches
// every table in category order). Owned by the agent. Adding may move a table's records: callers query
// again after an addition instead of keeping fact pointers across it.
#include <vector>

#include "ai/planner/AIFactTable.h"

class AIFactStore {
public:
    // None (logged) for a category outside 0..4.
    AIFact* add(int32_t category);
    // add (pattern's category), then the pattern's flags and fields.
    AIFact* addCopy(const AIFact& pattern);
    // Frees the record; a fact that is no record of this store is passed over.
    void remove(AIFact* fact);

    AIFact* findFirst(const AIFact& pattern, bool skipUsed);
    // Appends every match in findFirst's order; true when the list grew.
    bool collect(const AIFact& pattern, std::vector<AIFact*>& list, bool skipUsed);
    void markUnused(const AIFact& pattern);

    AIFactTable& table(int category) { return tables[category]; }

    // Set by every addition and removal; its readers clear it.
    int dirty = 0;

private:
    template <typename Visit> void scan(const AIFact& pattern, bool skipUsed, Visit visit);

    AIFactTable tables[WMFC_COUNT];
};
