/*
 * Stands in for the real resource groups for as long as an object of this class lives: the
 * constructor installs it and the destructor puts the former one back. A test adds groups, runs
 * the code under test, and then reads the groups' sets and the list of calls. Creating, declaring,
 * loading and unloading change a group and leave a text in call order, while the queries leave
 * none.
 */
#pragma once
// A resource-group engine in memory: groups the test names (initialised or not) with the files of their
// locations; records every call as text. A group it does not know throws, as OGRE does.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/GuiResourceGroups.h"

class FakeResourceGroups : public GuiResourceGroups {
public:
    // A declared texture is not yet a held one: it is kept apart in declarations until loadGroup
    // copies it to textures.
    struct Group {
        bool initialised = false;
        std::set<std::string> files;
        std::set<std::string> textures;
        std::set<std::string> declarations;
        // Loads minus unloads, so 0 after balanced use and negative after one unload too many.
        int loads = 0;
    };

    // The pointer to the former engine is the last member, so the map and the call list are
    // already built when this object becomes reachable.
    FakeResourceGroups() : before(GuiResourceGroups::install(this)) {}
    // Each object restores the one it replaced, so nested ones have to be destroyed in reverse
    // order.
    ~FakeResourceGroups() override { GuiResourceGroups::install(before); }
    FakeResourceGroups(const FakeResourceGroups&) = delete;
    FakeResourceGroups& operator=(const FakeResourceGroups&) = delete;

    // Adding a known name replaces its files and flag but keeps its textures, declarations and
    // load count. The returned reference stays valid when more groups are added, since map entries
    // do not move.
    Group& add(const std::string& name, std::set<std::string> files, bool initialised = false)
    {
        Group& group = groups[name];
        group.files = std::move(files);
        group.initialised = initialised;
        return group;
    }

    bool isInitialised(const std::string& group) override { return find(group).initialised; }
    bool fileExists(const std::string& group, const std::string& image) override
    {
        return find(group).files.count(image) > 0;
    }
    bool holdsTexture(const std::string& group, const std::string& image) override
    {
        return find(group).textures.count(image) > 0;
    }
    void createTexture(const std::string& image, const std::string& group) override
    {
        find(group).textures.insert(image);
        calls.push_back("create " + group + " " + image);
    }
    void declareTexture(const std::string& image, const std::string& group) override
    {
        find(group).declarations.insert(image);
        calls.push_back("declare " + group + " " + image);
    }
    void loadGroup(const std::string& group) override
    {
        Group& found = find(group);
        ++found.loads;
        // Loading an initialised group turns its declarations into (loaded) textures.
        found.textures.insert(found.declarations.begin(), found.declarations.end());
        calls.push_back("load " + group);
    }
    // Lowers the count alone; the group's textures stay listed.
    void unloadGroup(const std::string& group) override
    {
        --find(group).loads;
        calls.push_back("unload " + group);
    }

    std::map<std::string, Group> groups;
    std::vector<std::string> calls;

private:
    // Looks the name up without creating it, as operator[] would. The callers do this before they
    // record anything, so a call that throws leaves no text.
    Group& find(const std::string& name)
    {
        auto found = groups.find(name);
        if (found == groups.end())
            throw std::runtime_error("Cannot locate a resource group called '" + name + "'");
        return found->second;
    }

    GuiResourceGroups* before;
};
