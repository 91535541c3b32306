#pragma once
// The key tables the goal and instruction parsers are built from: each key of a type names the setter that
// converts its value into the object. readParameters walks a label's parameters against one table.
#include <string>
#include <vector>

#include "core/Logging.h"
#include "missions/LabelParameters.h"

template <class T>
struct ParameterKey {
    const char* key;
    void (*set)(T& object, const std::string& value);
};

// Applies each parameter in label order. The first key the table lacks logs messagePrefix + key and ends
// the walk with false: the caller discards the object, and nothing after the bad key is read. With a bare
// setter, a key the table lacks that has no value is handed to it instead (a flag written as its value).
template <class T>
bool readParameters(T& object, const LabelParameters& parameters, const std::vector<ParameterKey<T>>& keys,
                    const std::string& messagePrefix, void (*bare)(T& object, const std::string& key) = nullptr)
{
    for (const LabelParameter& parameter : parameters) {
        const ParameterKey<T>* found = nullptr;
        for (const ParameterKey<T>& entry : keys) {
            if (parameter.key == entry.key) {
                found = &entry;
                break;
            }
        }
        if (!found && bare && parameter.value.empty()) {
            bare(object, parameter.key);
            continue;
        }
        if (!found) {
            logMission(messagePrefix + parameter.key);
            return false;
        }
        found->set(object, parameter.value);
    }
    return true;
}
