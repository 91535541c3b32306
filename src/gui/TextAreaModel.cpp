/*
 * Defines the default constructor and the virtual destructor out of line.
 */
#include "gui/TextAreaModel.h"

TextAreaModel::TextAreaModel() = default;

TextAreaModel::~TextAreaModel() = default;
