/*
 * The default handler ignores the event, so a listener may leave it unoverridden.
 */
#include "gui/ActionListener.h"

ActionListener::~ActionListener() = default;

void ActionListener::handleAction(ActionEvent&) {}
