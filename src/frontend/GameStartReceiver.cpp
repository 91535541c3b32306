/*
 * Gives the receiver interface's virtual destructor its single out-of-line definition.
 */
#include "frontend/GameStartReceiver.h"

GameStartReceiver::~GameStartReceiver() = default;
