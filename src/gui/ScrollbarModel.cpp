/*
 * Stores the id; the other fields keep their empty defaults until set.
 */
#include "gui/ScrollbarModel.h"

#include <utility>

ScrollbarModel::ScrollbarModel(std::string id) : id(std::move(id)) {}

ScrollbarModel::~ScrollbarModel() = default;
