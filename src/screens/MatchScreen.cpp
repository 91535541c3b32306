/*
 * Anchors the destructor that lets screens be deleted through MatchScreen.
 */
#include "screens/MatchScreen.h"

MatchScreen::~MatchScreen() = default;
