#pragma once
// The level of the content's level list whose template holds the most objects: the level that
// costs the most to play and to draw, which the benchmarks measure. Read from the templates
// themselves, so nothing is built and no store is touched.

#include <cstddef>
#include <functional>

namespace host {
class Host;
class Object;
}  // namespace host

namespace app {

struct HeaviestLevel {
    int index = -1;            // zero-based in the level list; -1 when no level qualifies
    std::size_t objects = 0;   // in the level's template, its root included
};

// Among the levels whose template root `accept` takes (every level without it).
HeaviestLevel FindHeaviestLevel(host::Host& host, const std::function<bool(const host::Object& levelRoot)>& accept = {});

}  // namespace app
