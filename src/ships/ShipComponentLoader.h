#pragma once
// The reader of the ship component file ("data\shipcomponents.xml"): creates every component with its
// kind's reader, numbers them in load order and registers them in "ShipComponents", in
// "ShipComponentsByNumberID" and in their group of "ShipComponentGroups". The registry owns what it makes.
#include <cstdint>
#include <string>

class ShipComponent;
class TiXmlDocument;
class TiXmlElement;

class ShipComponentLoader {
public:
    // Runs the loader on the document.
    explicit ShipComponentLoader(const TiXmlDocument& document);

    // False when the file cannot be loaded (logged, nothing registered).
    static bool loadFile(const std::string& path = "data\\shipcomponents.xml");
    // The kind's reader for the element's name; null for a name without one.
    static ShipComponent* createComponent(const TiXmlElement& element, int32_t type);

    int32_t getLoadedCount() const { return runningNumber; }

private:
    void loadComponent(const TiXmlElement& element);
    // A component whose id is taken is logged and deleted: it gets no number entry and joins no group.
    bool registerComponent(ShipComponent* component);
    static void joinGroup(ShipComponent* component);

    int32_t runningNumber = 0;
};
