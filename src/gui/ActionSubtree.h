#pragma once
// Adds (or removes) one action listener to every action source of an element and its descendants: how a
// screen or a scene panel hears the clicks of its whole element tree. Stateless.
class ActionListener;
class VardaneContainer;

void attachActionListenerToSubtree(VardaneContainer* container, ActionListener* listener, bool attach);
