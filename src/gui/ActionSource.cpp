/*
 * Keeps one element's listener list free of nulls and duplicates and hands an event to the
 * listeners one after another.
 */
#include "gui/ActionSource.h"

#include <algorithm>

#include "gui/ActionListener.h"

void ActionSource::addActionListener(ActionListener* listener)
{
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void ActionSource::addActionListeners(const std::vector<ActionListener*>& listeners)
{
    for (ActionListener* listener : listeners)
        addActionListener(listener);
}

void ActionSource::removeActionListener(ActionListener* listener)
{
    auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end())
        mListeners.erase(found);
}

void ActionSource::fireAction(ActionEvent& event)
{
    // An index stays usable when a handler makes the vector grow; an iterator could dangle.
    for (size_t i = 0; i < mListeners.size(); ++i)
        mListeners[i]->handleAction(event);
}
