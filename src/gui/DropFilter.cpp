#include "gui/DropFilter.h"

DropFilter::~DropFilter() = default;

bool DropFilter::accepts(int) const { return true; }

bool DropFilter::acceptDrop(const Panel&) const { return true; }

std::unique_ptr<DropFilter> DropFilter::clone() const { return std::make_unique<DropFilter>(*this); }
