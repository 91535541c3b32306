/*
 * Routes additions, removals and queries to the table of the category. The queries share scan,
 * which chooses the tables, walks their records in order and hands each match to a visitor; the
 * visitor returns false to stop.
 */
#include "ai/planner/AIFactStore.h"

#include <string>

#include "core/Logging.h"

AIFact* AIFactStore::add(int32_t category)
{
    if (category < 0 || category >= WMFC_COUNT) {
        logAI("AIFactStore: no fact table for category " + std::to_string(category));
        return nullptr;
    }
    AIFact& fact = tables[category].take();
    fact.flags |= AIFact::FIELD_CATEGORY;
    // A never used record still has category -1 and is marked changed; a reused one that kept its
    // category keeps its earlier mark.
    if (fact.category != category)
        fact.changed = 1;
    fact.category = category;
    dirty = 1;
    return &fact;
}

AIFact* AIFactStore::addCopy(const AIFact& pattern)
{
    AIFact* fact = add(pattern.category);
    // The pattern's flags replace the category bit that add has set, so the pattern must mark its
    // category itself for category queries to find the copy.
    if (fact)
        fact->copyFields(pattern);
    return fact;
}

void AIFactStore::remove(AIFact* fact)
{
    for (AIFactTable& table : tables)
        if (table.giveBack(fact)) {
            dirty = 1;
            return;
        }
}

template <typename Visit> void AIFactStore::scan(const AIFact& pattern, bool skipUsed, Visit visit)
{
    int first = pattern.category;
    int last = pattern.category;
    // The category number picks the tables even when the pattern does not mark that field.
    if (pattern.category == -1) {
        first = 0;
        last = WMFC_COUNT - 1;
    } else if (pattern.category < 0 || pattern.category >= WMFC_COUNT) {
        return;
    }
    for (int category = first; category <= last; ++category) {
        AIFactTable& table = tables[category];
        for (int i = 0; i < table.getCount(); ++i) {
            AIFact& record = table.record(i);
            // Freed records have flags 0 and need their own test, because an empty pattern would
            // match them.
            if (record.flags == 0 || (skipUsed && record.used) || !AIFact::matches(record, pattern))
                continue;
            if (!visit(record))
                return;
        }
    }
}

AIFact* AIFactStore::findFirst(const AIFact& pattern, bool skipUsed)
{
    AIFact* found = nullptr;
    scan(pattern, skipUsed, [&found](AIFact& record) {
        found = &record;
        return false;
    });
    return found;
}

bool AIFactStore::collect(const AIFact& pattern, std::vector<AIFact*>& list, bool skipUsed)
{
    const size_t before = list.size();
    scan(pattern, skipUsed, [&list](AIFact& record) {
        list.push_back(&record);
        return true;
    });
    return list.size() > before;
}

void AIFactStore::markUnused(const AIFact& pattern)
{
    scan(pattern, false, [](AIFact& record) {
        record.used = 0;
        return true;
    });
}
