/*
 * Keeps one name per thread in thread-local storage, so no lock is needed.
 */
#include "host/clients/ThreadName.h"

#include <cstdio>
#include <functional>
#include <thread>

namespace host::clients {

namespace {
std::string& Current() {
    thread_local std::string name = [] {
        char text[32];
        // The mask keeps the low 20 bits of the hash: 0x1234567 gives "thread-34567". Two threads
        // can share such a name.
        std::snprintf(text, sizeof text, "thread-%05zx",
                      std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xFFFFF);
        return std::string(text);
    }();
    return name;
}
}  // namespace

void SetThreadName(std::string_view name) { Current() = std::string(name); }
const std::string& ThreadName() { return Current(); }

}  // namespace host::clients
