#pragma once
// What a slot record needs of the planet that owns it: the planet hands itself to each of its slots, so a
// slot never looks its planet up. A planet detaches its slots before deleting them in its own destructor.
#include <cstdint>

class PlanetSlotOwner {
public:
    virtual ~PlanetSlotOwner();

    // A slot whose building was queued under this id is going away: drop (and delete) the element with that
    // id from the planet's client-side construction list. A planet without such a list does nothing.
    virtual void removeClientConstructionElement(int32_t constructionQueueId) = 0;
};
