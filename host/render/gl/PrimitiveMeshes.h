#pragma once
// The primitive meshes as triangle lists in their object's space, built once: a cube of side 1,
// a sphere of diameter 1, a capsule and a cylinder 2 high and 1 wide along y, and a quad of
// side 1 in the xy plane facing -z (towards a camera that looks along +z). The closed ones wind
// every triangle so that (b - a) x (c - a) points out of the mesh.

#include <span>

#include "host/math/Math.h"
#include "host/render/MeshRenderer.h"

namespace host::gl {

// Three points per triangle.
std::span<const Vector3> PrimitiveTriangles(PrimitiveMesh mesh);
// Whether the mesh is closed, so faces turned away from the camera need not be drawn.
bool IsClosed(PrimitiveMesh mesh);

}  // namespace host::gl
