/*
 * Pairs a choice of primitive shape with the base renderer's materials, and reports its kind so a
 * backend can tell it from other renderers.
 */
#pragma once
// A flat-shaded primitive mesh drawn with its materials.

#include "host/render/Renderer.h"

namespace host {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Quad, Cylinder };

class MeshRenderer : public Renderer {
    HOST_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;

    RendererKind Kind() const override { return RendererKind::Mesh; }
    void Fields(FieldVisitor& v) override { v("mesh", mesh); MaterialFields(v); }
};

}  // namespace host

// Listed in the order of the enumerators.
HOST_ENUM_NAMES(host::PrimitiveMesh, "Cube", "Sphere", "Capsule", "Quad", "Cylinder");
