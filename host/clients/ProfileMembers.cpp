#include "host/clients/ProfileMembers.h"

namespace host::clients {

namespace {
thread_local ProfileMembers* recording = nullptr;
}

ProfileMembers::ProfileMembers() : outer(recording) { recording = this; }
ProfileMembers::~ProfileMembers() { recording = outer; }

void ProfileMembers::LookedUp(const std::string& objectPath, const std::string& key) {
    if (recording) recording->lookedUp[objectPath].insert(key);
}

std::vector<std::string> ProfileMembers::Unread(const nlohmann::json& root, const std::string& rootPath) const {
    std::vector<std::string> out;
    CollectUnread(root, rootPath, out);
    return out;
}

void ProfileMembers::CollectUnread(const nlohmann::json& node, const std::string& path, std::vector<std::string>& out) const {
    const auto keys = lookedUp.find(path);
    if (keys == lookedUp.end() || !node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        const std::string at = path + "." + key;
        if (keys->second.count(key) == 0) out.push_back(at);
        else CollectUnread(value, at, out);
    }
}

}  // namespace host::clients
