#pragma once
// The base of everything drawn: its materials, and the list of renderers that are enabled in
// active objects, which the render system hands to its backend each frame.
//
// Materials follow the shared/own rule: `sharedMaterial()` and `sharedMaterials()` are the
// assets as listed (changing one changes every renderer that lists it); `material()` and
// `materials()` first replace the listed assets by copies owned by this renderer and return
// those, so a change shows on this renderer alone. Copies are made once.

#include <memory>
#include <vector>

#include "host/core/Component.h"
#include "host/render/Material.h"

namespace host {

enum class RendererKind { Mesh, Line, Trail, Particles };

class Renderer : public Component {
public:
    virtual RendererKind Kind() const = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materialList; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // The first material (null when there is none).
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material (adds one when the list is empty).
    void SetSharedMaterial(std::shared_ptr<Material> m);

    // This renderer's own copy of its first material (null when it lists none).
    std::shared_ptr<Material> material();
    // This renderer's own copies of all its materials.
    const std::vector<std::shared_ptr<Material>>& materials();
    // Same as SetSharedMaterials: the renderer now lists these.
    void SetMaterials(std::vector<std::shared_ptr<Material>> list) { SetSharedMaterials(std::move(list)); }
    // Whether slot i holds a copy made by this renderer.
    bool OwnsMaterial(std::size_t i) const;

    void OnEnable() override;
    void OnDisable() override;

    // Renderers enabled in active objects, in the order they became so.
    static const std::vector<Renderer*>& Enabled();

protected:
    void MaterialFields(FieldVisitor& v) { v("materials", materialList); }

private:
    std::shared_ptr<Material> OwnAt(std::size_t i);

    std::vector<std::shared_ptr<Material>> materialList;
    std::vector<const Material*> ownCopies;
};

}  // namespace host
