/*
 * Gives the three requests empty bodies, so an implementer overrides only those it carries out.
 */
#include "gui/ScreenRequestHandler.h"

ScreenRequestHandler::~ScreenRequestHandler() = default;

void ScreenRequestHandler::hideScreenRequest(const Request&) {}

void ScreenRequestHandler::showScreenRequest(const Request&) {}

void ScreenRequestHandler::toggleScreenRequest(const Request&) {}
