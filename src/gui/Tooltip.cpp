#include "gui/Tooltip.h"

Tooltip::~Tooltip() = default;
