#pragma once
// A surface look for flat-shaded drawing: a colour. Shared as an asset by every renderer that
// lists it; a renderer's `material()` gives the renderer a copy of its own to change.
//
//     {"type": "Material", "name": "EnemySkin", "color": [0.9, 0.2, 0.2, 1]}

#include <memory>
#include <string>

#include "host/core/Asset.h"

namespace host {

class Material : public Asset {
    HOST_ASSET(Material)
public:
    std::string name;
    Color color;

    void Fields(FieldVisitor& v) override { v("name", name); v("color", color); }

    // A copy with the same look, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // `name`, else the last part of the asset path.
    std::string Name() const;
};

}  // namespace host
