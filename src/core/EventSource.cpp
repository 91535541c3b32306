/*
 * Adds only construction and destruction to the dispatcher it derives from.
 */
#include "core/EventSource.h"

EventSource::EventSource() = default;

EventSource::~EventSource() = default;
