/*
 * Keeps one registered pointer in a function-local static, null at first; registering another
 * replaces it and deletes nothing.
 */
#include "core/LocalStatisticsRecord.h"

namespace {
LocalStatisticsRecord*& slot()
{
    static LocalStatisticsRecord* record = nullptr;
    return record;
}
} // namespace

LocalStatisticsRecord* LocalStatisticsRecord::getRegistered()
{
    return slot();
}

void LocalStatisticsRecord::registerInstance(LocalStatisticsRecord* record)
{
    slot() = record;
}
