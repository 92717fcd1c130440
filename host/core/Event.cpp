/*
 * Raises events by running wired listeners, which name an operation on a target, and then plain
 * callbacks. A wired call finds its component by type name and lets it list its operations to a
 * visitor that picks the wanted one.
 */
#include "host/core/Event.h"

#include "host/core/Log.h"
#include "host/core/Object.h"

namespace host {

namespace {
class OperationFinder final : public OperationVisitor {
public:
    explicit OperationFinder(std::string_view wanted) : name(wanted) {}
    void Op(std::string_view opName, const std::function<void(const OpArg&)>& call) override {
        // The first operation of that name wins. The function is copied, because it is called
        // after the visit has ended.
        if (!found && opName == name) found = call;
    }
    std::string_view name;
    std::function<void(const OpArg&)> found;
};

// Any int but 0 is true; a float, a text or no argument counts as false.
bool ArgBool(const OpArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
}  // namespace

bool InvokeOperation(Object& target, const std::string& component, const std::string& operation,
                     const OpArg& argument, const std::string& origin) {
    if (component.empty() || component == "GameObject") {
        // The object's own operations.
        if (operation == "SetActive") { target.SetActive(ArgBool(argument)); return true; }
        Log::Error(origin + ": an object has no operation \"" + operation + "\" (it has SetActive)");
        return false;
    }
    Component* c = target.GetComponentByName(component);
    if (!c) {
        Log::Error(origin + ": " + target.Path() + " has no " + component + " for operation \"" + operation + "\"");
        return false;
    }
    // Handled before the component lists its own operations, so one of these names there is not
    // reached.
    if (operation == "SetEnabled" || operation == "enabled") { c->SetEnabled(ArgBool(argument)); return true; }
    OperationFinder finder(operation);
    c->Operations(finder);
    if (!finder.found) {
        Log::Error(origin + ": " + component + " on " + target.Path() + " has no operation \"" + operation + "\"");
        return false;
    }
    finder.found(argument);
    return true;
}

void Event::Invoke() {
    // Copies: a listener may change the lists (remove listeners, destroy the target).
    const auto wired = persistent;
    for (const Listener& l : wired) {
        Object* target = l.target.Get();
        // Checked per listener, since an earlier one may have destroyed this target.
        if (!target) {
            Log::Warning(l.origin + ": the target of \"" + l.operation + "\" is gone; skipped");
            continue;
        }
        InvokeOperation(*target, l.component, l.operation, l.argument, l.origin);
    }
    // Copied only now, so a callback added by a wired listener still runs in this raise, while one
    // added by a callback waits for the next.
    const auto callbacks = runtime;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

}  // namespace host
