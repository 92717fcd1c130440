/*
 * Translates between a value's address inside a component and a path of field names, indexes and
 * members. ChainOf searches a component's fields for an address and gives the path; Navigate
 * follows such a path, in the same component or in a copy of it, where the old address would mean
 * nothing.
 */
#include "host/core/ContentLoaderParts.h"

#include "host/core/Object.h"

namespace host {

namespace {

// The path from a field to the value at `ptr` of `kind` below it ("[2]", ".Member"), appended to
// `chain`; false when it is not there. Optionals add no step: Navigate looks through them.
bool ChainTo(const FieldRef& f, const void* ptr, FieldKind kind, std::vector<std::string>& chain) {
    // The kind is compared too, because a record and its first member can share one address.
    if (f.ptr == ptr && f.kind == kind) return true;
    switch (f.kind) {
        case FieldKind::Array: {
            const auto& ops = f.As<ArrayOps>();
            for (std::size_t i = 0, n = ops.size(f.ptr); i < n; ++i) {
                // The step is added before going down and removed on a miss, so on success chain
                // holds exactly the steps that led there.
                chain.push_back("[" + std::to_string(i) + "]");
                if (ChainTo(ops.at(f.ptr, i), ptr, kind, chain)) return true;
                chain.pop_back();
            }
            return false;
        }
        case FieldKind::Record: {
            FieldCollector sub;
            f.As<RecordOps>().fields(f.ptr, sub);
            for (auto& nf : sub.fields) {
                chain.push_back("." + std::string(nf.name));
                if (ChainTo(nf.field, ptr, kind, chain)) return true;
                chain.pop_back();
            }
            return false;
        }
        case FieldKind::Optional: {
            const auto& ops = f.As<OptionalOps>();
            // An empty optional has no value to search.
            return ops.has(f.ptr) && ChainTo(ops.value(f.ptr), ptr, kind, chain);
        }
        default: return false;
    }
}

}  // namespace

// Writes out only when the whole path was followed; on false it is untouched. A missing field, an
// index past the end or a step that does not fit the field's kind gives false.
bool Navigate(Component& component, const std::vector<std::string>& chain, FieldRef& out) {
    if (chain.empty()) return false;
    FieldCollector top;
    component.Fields(top);
    const FieldRef* found = nullptr;
    for (auto& nf : top.fields)
        if (nf.name == chain[0]) found = &nf.field;
    if (!found) return false;
    FieldRef f = *found;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const std::string& step = chain[i];
        if (step.size() > 2 && step.front() == '[' && f.kind == FieldKind::Array) {
            // Drops the brackets: "[12]" gives 12. The inside must be a number, as stoul throws
            // otherwise.
            const std::size_t index = std::stoul(step.substr(1, step.size() - 2));
            if (index >= f.As<ArrayOps>().size(f.ptr)) return false;
            f = f.As<ArrayOps>().at(f.ptr, index);
        } else if (step.size() > 1 && step.front() == '.' && f.kind == FieldKind::Record) {
            FieldCollector sub;
            f.As<RecordOps>().fields(f.ptr, sub);
            bool ok = false;
            for (auto& nf : sub.fields)
                if (nf.name == step.substr(1)) { f = nf.field; ok = true; }
            if (!ok) return false;
        } else if (f.kind == FieldKind::Optional && f.As<OptionalOps>().has(f.ptr)) {
            f = f.As<OptionalOps>().value(f.ptr);
            // Opening the optional uses up no step, so the index goes back one and the loop tries
            // the same step on the value inside.
            --i;
        } else {
            return false;
        }
    }
    while (f.kind == FieldKind::Optional && f.As<OptionalOps>().has(f.ptr)) f = f.As<OptionalOps>().value(f.ptr);
    out = f;
    return true;
}

// Gives for example {"Targets", "[2]"} for the third element of a list, or an empty path when the
// address is not among the fields.
std::vector<std::string> ChainOf(Component& component, const void* ptr, FieldKind kind) {
    FieldCollector top;
    component.Fields(top);
    for (auto& nf : top.fields) {
        std::vector<std::string> chain{std::string(nf.name)};
        if (ChainTo(nf.field, ptr, kind, chain)) return chain;
    }
    return {};
}

}  // namespace host
