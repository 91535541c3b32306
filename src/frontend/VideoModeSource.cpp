/*
 * Gives the abstract display interface's virtual destructor its single out-of-line definition.
 */
#include "frontend/VideoModeSource.h"

VideoModeSource::~VideoModeSource() = default;
