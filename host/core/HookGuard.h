#pragma once
// Runs one hook of a component so that a throw is reported with the component and its object
// and the caller goes on with the next one.

#include <exception>
#include <string>

#include "host/core/Log.h"
#include "host/core/Object.h"

namespace host {

template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of " + c.TypeName() + " on " + c.gameObject().Path() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of " + c.TypeName() + " on " + c.gameObject().Path() + " failed");
    }
}

}  // namespace host
