/*
 * Base drop filter that refuses every element, so deriving classes override what they accept.
 */
#include "gui/DropFilter.h"

DropFilter::~DropFilter() = default;

bool DropFilter::accepts(int) const { return false; }

bool DropFilter::acceptDrop(Panel*, GameMessage&, IntPair) { return false; }

std::unique_ptr<DropFilter> DropFilter::clone() const { return std::make_unique<DropFilter>(*this); }
