/*
 * Passes the campaign's id on to MissionElement; the scenario list starts empty.
 */
#include "missions/Campaign.h"

Campaign::Campaign(const std::string& id) : MissionElement(id) {}

Campaign::~Campaign() = default;
