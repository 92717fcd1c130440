#pragma once
// Which members of the "sandbox" config the clients' profile readers looked for, so that the
// members no reader knows (a misspelt client or setting) can be named. A reader joins simply
// by looking its members up through LookedUp (the profile readers' Member helper does): the
// known members are whatever the readers ask for, never a list kept apart from them.
//
// An object whose members some reader looked up is checked member by member; an object no
// reader looked into (a map of free names, such as remote config defaults) is taken whole.

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace host::clients {

class ProfileMembers {
public:
    // Records the look-ups made on this thread while it lives.
    ProfileMembers();
    ~ProfileMembers();
    ProfileMembers(const ProfileMembers&) = delete;
    ProfileMembers& operator=(const ProfileMembers&) = delete;

    // A reader looked for `key` in the object at `objectPath` ("sandbox.adjust"), found or not.
    static void LookedUp(const std::string& objectPath, const std::string& key);

    // The paths of the members of `root` (at `rootPath`) that no reader looked for.
    std::vector<std::string> Unread(const nlohmann::json& root, const std::string& rootPath) const;

private:
    void CollectUnread(const nlohmann::json& node, const std::string& path, std::vector<std::string>& out) const;

    std::map<std::string, std::set<std::string>> lookedUp;  // object path -> keys looked for
    ProfileMembers* outer;
};

}  // namespace host::clients
