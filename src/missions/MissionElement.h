#pragma once
// What goals, flow fragments and missions share: a dispatcher with an id, the id's title key and, when the
// translation tables hold one, its description key. Other objects register on it to hear its messages.
#include <string>

#include "core/MessageDispatcher.h"

class MissionElement : public MessageDispatcher {
public:
    explicit MissionElement(const std::string& id = std::string());
    ~MissionElement() override;

    virtual void start();
    // Stops the element; the goals and fragments add their own finishing work.
    virtual void finish();
    virtual void stop();

    // Sets the id, the name key "[id]" and the description key "[id_desc]", the latter only when a
    // translation exists for it (empty otherwise).
    void setId(const std::string& value);

    std::string id;
    std::string nameKey;
    std::string descriptionKey;
};
