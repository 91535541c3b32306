/*
 * Overrides six mouse handlers to return false without looking at the event, so Panel's own
 * handling of them does not run for this background panel.
 */
#include "gui/ContentPanel.h"

ContentPanel::ContentPanel(const std::string& id, const std::string& name) : Panel(id, name) {}

ContentPanel::~ContentPanel() = default;

bool ContentPanel::mouseEntered(GameMessage&) { return false; }
bool ContentPanel::mouseExited(GameMessage&) { return false; }
bool ContentPanel::mousePressed(GameMessage&) { return false; }
bool ContentPanel::mouseReleased(GameMessage&) { return false; }
bool ContentPanel::mouseMoved(GameMessage&) { return false; }
bool ContentPanel::mouseDragged(GameMessage&) { return false; }
