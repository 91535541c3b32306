#include "gui/Layout.h"

Layout::Layout(int kind) : kind(kind) {}

Layout::~Layout() = default;

void Layout::setContainer(Panel* element) { container = element; }

void Layout::addAt(Panel* child, int, int) { add(child); }

void Layout::addWithConstraint(Panel*, int) {}

std::unique_ptr<Layout> Layout::clone(const VardaneContainer::CopyMapping&, Panel*) { return nullptr; }
