/*
 * Draws a frame with OpenGL 3.3: a background, instanced primitive meshes, ribbons and particles,
 * then the 2D lists over them. Render sets the GL state it depends on, and DrawScene sorts the
 * renderers into opaque and see-through buckets and effect triangles before it draws them in that
 * order. Vertex data that changes goes through three streams, which skip the upload when the bytes
 * are the same as last time. The public class forwards to Impl, which owns the function table and
 * the GL objects, so the context must be current while it is built, used and destroyed.
 */
#include "host/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/render/Camera.h"
#include "host/render/LineRenderer.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/render/gl/EffectGeometry.h"
#include "host/render/gl/GlyphAtlas.h"
#include "host/render/gl/Painter2D.h"
#include "host/render/gl/PrimitiveMeshes.h"

namespace host {

namespace {

// Sizes the arrays that are indexed by a PrimitiveMesh's value, so those values must run from 0 to
// 4. A new shape needs this count raised and a place in DRAW_ORDER, or it is never drawn.
constexpr int MESH_KINDS = 5;
// The eight per-instance attributes take locations 2 to 9, as MESH_VS declares them: four model
// columns, the colour, three normal columns. MakeMeshes and DrawMeshes both count up from here.
constexpr GLuint INSTANCE_ATTRIBUTES_FROM = 2;  // after a vertex's position and normal
// Closed shapes first, quads (decals) over them.
constexpr std::array<PrimitiveMesh, MESH_KINDS> DRAW_ORDER{PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                                           PrimitiveMesh::Cylinder, PrimitiveMesh::Quad};
// Faces are lit by one light from above and to the left of the camera over a bright ambient:
// every side of a shape reads apart and none goes dark.
constexpr float AMBIENT = 0.5f;
// Clears the screen when a frame has no camera; the 2D lists are still drawn over it.
const Color NO_CAMERA_BACKGROUND{0.12f, 0.13f, 0.16f, 1};

// Flat shading: each face lit once, at its vertices (which share the face's normal), turned
// towards the camera so both sides of a quad light alike; the fragments only fill.
const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLight;
uniform float uAmbient;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    if (dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, uLight), 0.0);
    vColor = vec4(aColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

// The colour arrives flat, taken from one vertex of the triangle. All three vertices share a
// normal, but each tests its own position against the camera.
const char* MESH_FS = R"(#version 330 core
flat in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Effect vertices are already in world space, so there is no model matrix here. The shape
// coordinate is interpolated across the triangle, which gives each fragment its own distance from
// the middle of the ribbon or spot.
const char* EFFECT_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aShape;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vShape;
void main() {
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Ribbons fade out over their last pixel across, spots over their last pixel round: smooth
// edges without multisampling.
const char* EFFECT_FS = R"(#version 330 core
in vec4 vColor;
in vec2 vShape;
out vec4 fragColor;
void main() {
    float d = length(vShape);
    float a = clamp((1.0 - d) / max(fwidth(d), 1e-4), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The camera's background: the screen's two triangles at the far plane, made from their
// corners' numbers, so nothing is uploaded for them.
const char* BACKGROUND_VS = R"(#version 330 core
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
const vec2 CORNERS[6] = vec2[6](vec2(-1, 1), vec2(1, 1), vec2(1, -1), vec2(-1, 1), vec2(1, -1), vec2(-1, -1));
void main() {
    vec2 corner = CORNERS[gl_VertexID];
    vColor = corner.y > 0.0 ? uTop : uBottom;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The colour is not flat here: blending between the top and bottom corners is what makes the
// vertical gradient.
const char* BACKGROUND_FS = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Takes positions in pixels with the origin at the top left and y pointing down. In an 800 by 600
// viewport (0, 0) goes to (-1, 1), (400, 150) to (0, 0.5) and (800, 600) to (1, -1).
const char* FLAT_VS = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// A negative u marks a vertex of a solid shape, which skips the atlas; otherwise the atlas's red
// channel is the glyph's coverage and scales the alpha.
const char* FLAT_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = vUv.x < 0.0 ? 1.0 : texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Goes to the GPU byte for byte, and DrawMeshes takes its attribute offsets from this layout. Keep
// the members plain floats: the attributes are read as GL_FLOAT, and Upload compares raw bytes,
// which padding would upset.
struct Instance {
    float model[16];
    Color color;
    float normal[9];  // turns the mesh's normals into the world's (the model's inverse transpose)
};

// Each vertex of a mesh with the normal of its face.
struct MeshVertex {
    // Read as attribute 0, and the normal as attribute 1; MakeMeshes lists them in that order.
    Vector3 position;
    Vector3 normal;
};

Color Scaled(const Color& c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1};
}

}  // namespace

struct GlRenderBackend::Impl {
    gl::Functions gl;
    int width = 1, height = 1;
    // Must be declared before the painter, which is built with a reference to it: members are
    // initialised in the order they are declared.
    gl::GlyphAtlas atlas;
    gl::Painter2D painter{atlas};
    gl::EffectGeometry effects;
    Stats stats;
    bool errorReported = false;

    GLuint meshProgram = 0, effectProgram = 0, backgroundProgram = 0, flatProgram = 0;
    // A location of -1 stands for a uniform that was not found. GL ignores writes to it without an
    // error, so a misspelt name shows as a wrong picture, not as a failure.
    GLint meshViewProjection = -1, meshCamera = -1, meshLight = -1, meshAmbient = -1;
    GLint effectViewProjection = -1, backgroundTop = -1, backgroundBottom = -1, flatViewport = -1, flatAtlas = -1;
    std::array<GLuint, MESH_KINDS> meshVao{}, meshVbo{};
    std::array<GLsizei, MESH_KINDS> meshVertexCount{};
    GLuint effectVao = 0, backgroundVao = 0, flatVao = 0;  // the background's has no attributes
    GLuint atlasTexture = 0;

    // A buffer refilled each frame that brings something new; it grows and never shrinks.
    struct Stream {
        // The capacity is the size of the GL store in bytes and may exceed what is in use; the
        // size of held is the number of bytes last uploaded.
        GLuint id = 0;
        std::size_t capacity = 0;
        std::vector<std::byte> held;  // a copy of what it holds
    };
    Stream instanceStream, effectStream, flatStream;

    // This frame's meshes: opaque ones, then those that let the scene show through.
    std::array<std::vector<Instance>, MESH_KINDS> opaque, seeThrough;
    // Filled in draw order, opaque bucket first, so that a running offset is enough to find each
    // draw's instances.
    std::vector<Instance> instances;  // all of them, as uploaded

    // Builds everything in the order it is needed: functions before any GL call, stream buffers
    // before the vertex arrays that record them. Throws std::runtime_error if a function is
    // missing, a shader fails or GL reports an error along the way.
    Impl(gl::ProcLoader loader, int w, int h, const GlRenderOptions& options) : atlas(options.fontPath) {
        std::string missing;
        if (!gl.Load(loader, &missing)) throw std::runtime_error("OpenGL 3.3 functions missing: " + missing);
        width = std::max(1, w), height = std::max(1, h);
        ClearErrors();  // left by whoever made the context
        meshProgram = Program(MESH_VS, MESH_FS, "mesh");
        effectProgram = Program(EFFECT_VS, EFFECT_FS, "effect");
        backgroundProgram = Program(BACKGROUND_VS, BACKGROUND_FS, "background");
        flatProgram = Program(FLAT_VS, FLAT_FS, "2D");
        meshViewProjection = gl.GetUniformLocation(meshProgram, "uViewProjection");
        meshCamera = gl.GetUniformLocation(meshProgram, "uCameraPosition");
        meshLight = gl.GetUniformLocation(meshProgram, "uLight");
        meshAmbient = gl.GetUniformLocation(meshProgram, "uAmbient");
        effectViewProjection = gl.GetUniformLocation(effectProgram, "uViewProjection");
        backgroundTop = gl.GetUniformLocation(backgroundProgram, "uTop");
        backgroundBottom = gl.GetUniformLocation(backgroundProgram, "uBottom");
        flatViewport = gl.GetUniformLocation(flatProgram, "uViewport");
        flatAtlas = gl.GetUniformLocation(flatProgram, "uAtlas");
        gl.GenBuffers(1, &instanceStream.id);
        gl.GenBuffers(1, &effectStream.id);
        gl.GenBuffers(1, &flatStream.id);
        MakeMeshes();
        MakeEffectVao();
        // The core profile refuses to draw without a vertex array bound, even when the shader
        // makes its corners from gl_VertexID, so the background gets an empty one.
        gl.GenVertexArrays(1, &backgroundVao);
        MakeFlatVao();
        MakeAtlasTexture();
        if (const GLenum e = gl.GetError(); e != GL_NO_ERROR)
            throw std::runtime_error("OpenGL reported error " + std::to_string(e) + " while the renderer was set up");
    }

    // Needs the context the objects were made in to be current. GL ignores names that are 0.
    ~Impl() {
        gl.DeleteProgram(meshProgram);
        gl.DeleteProgram(effectProgram);
        gl.DeleteProgram(backgroundProgram);
        gl.DeleteProgram(flatProgram);
        gl.DeleteVertexArrays(MESH_KINDS, meshVao.data());
        gl.DeleteBuffers(MESH_KINDS, meshVbo.data());
        gl.DeleteVertexArrays(1, &effectVao);
        gl.DeleteVertexArrays(1, &backgroundVao);
        gl.DeleteVertexArrays(1, &flatVao);
        for (Stream* s : {&instanceStream, &effectStream, &flatStream}) gl.DeleteBuffers(1, &s->id);
        gl.DeleteTextures(1, &atlasTexture);
    }

    // Forgets the errors the context holds, so the next check sees only what follows.
    void ClearErrors() {
        // GL may hold several errors and returns one for each call. The limit of 64 ends the loop
        // on a context that keeps reporting errors without end.
        for (int i = 0; i < 64 && gl.GetError() != GL_NO_ERROR; ++i) {
        }
    }

    // Returns a compiled shader that the caller must delete. On failure the log is read before the
    // shader is deleted, since it goes with the shader; the buffer holds up to 2047 characters and
    // the closing zero.
    GLuint Shader(GLenum type, const char* source, const char* name) {
        const GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &source, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            gl.DeleteShader(s);
            throw std::runtime_error(std::string("the ") + name + " shader did not compile: " + log);
        }
        return s;
    }

    GLuint Program(const char* vs, const char* fs, const char* name) {
        const GLuint v = Shader(GL_VERTEX_SHADER, vs, name);
        const GLuint f = Shader(GL_FRAGMENT_SHADER, fs, name);
        const GLuint p = gl.CreateProgram();
        gl.AttachShader(p, v);
        gl.AttachShader(p, f);
        gl.LinkProgram(p);
        // GL only marks an attached shader for deletion and frees it together with the program, so
        // nothing else has to keep track of the two shaders.
        gl.DeleteShader(v);
        gl.DeleteShader(f);
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
            gl.DeleteProgram(p);
            throw std::runtime_error(std::string("the ") + name + " shaders did not link: " + log);
        }
        return p;
    }

    // Gives each primitive a vertex array and a static buffer of its own. Vertices are not shared
    // between triangles, because each carries the normal of its own face.
    void MakeMeshes() {
        gl.GenVertexArrays(MESH_KINDS, meshVao.data());
        gl.GenBuffers(MESH_KINDS, meshVbo.data());
        std::vector<MeshVertex> vertices;
        for (int k = 0; k < MESH_KINDS; ++k) {
            const auto triangles = gl::PrimitiveTriangles(static_cast<PrimitiveMesh>(k));
            vertices.clear();
            // Steps one triangle at a time; writing the test as i + 2 keeps it from wrapping on an
            // empty list and leaves out an incomplete last triangle.
            for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
                // The normal comes from the winding: corners (0,0,0), (1,0,0), (0,1,0) give
                // (0,0,1). Which way it points doesn't matter for the light, since MESH_VS turns
                // it towards the camera.
                const Vector3 n = glm::normalize(glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]));
                for (std::size_t v = 0; v < 3; ++v) vertices.push_back({triangles[i + v], n});
            }
            meshVertexCount[k] = static_cast<GLsizei>(vertices.size());
            gl.BindVertexArray(meshVao[k]);
            gl.BindBuffer(GL_ARRAY_BUFFER, meshVbo[k]);
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                          GL_STATIC_DRAW);
            FloatAttributes(sizeof(MeshVertex), {{3, offsetof(MeshVertex, position)}, {3, offsetof(MeshVertex, normal)}});
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex. Their pointers are left to DrawMeshes, because the place in the instance
            // buffer changes from draw to draw.
            for (GLuint a = INSTANCE_ATTRIBUTES_FROM; a < INSTANCE_ATTRIBUTES_FROM + 8; ++a) {
                gl.EnableVertexAttribArray(a);
                gl.VertexAttribDivisor(a, 1);
            }
        }
        gl.BindVertexArray(0);
    }

    // Float vertex attributes 0, 1, ... of the bound array buffer: each its component count and offset.
    struct FloatAttribute {
        GLint components;
        std::size_t offset;
    };
    // The position in the list is the attribute's location, so the order must match the shader's
    // layout. With a buffer bound, GL reads the pointer argument as a byte offset into it, hence
    // the cast.
    void FloatAttributes(GLsizei stride, std::initializer_list<FloatAttribute> attributes) {
        GLuint index = 0;
        for (const FloatAttribute& a : attributes) {
            gl.EnableVertexAttribArray(index);
            gl.VertexAttribPointer(index++, a.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
        }
    }

    // The vertex array remembers the buffer each pointer was set with. Upload later replaces that
    // buffer's store but keeps its name, so this setup holds for good.
    void MakeStreamVao(GLuint& vao, GLuint buffer, GLsizei stride, std::initializer_list<FloatAttribute> attributes) {
        gl.GenVertexArrays(1, &vao);
        gl.BindVertexArray(vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        FloatAttributes(stride, attributes);
        gl.BindVertexArray(0);
    }

    void MakeEffectVao() {
        MakeStreamVao(effectVao, effectStream.id, sizeof(gl::EffectVertex),
                      {{3, offsetof(gl::EffectVertex, position)}, {4, offsetof(gl::EffectVertex, color)},
                       {2, offsetof(gl::EffectVertex, shape)}});
    }

    void MakeFlatVao() {
        MakeStreamVao(flatVao, flatStream.id, sizeof(gl::Vertex2D),
                      {{2, offsetof(gl::Vertex2D, position)}, {2, offsetof(gl::Vertex2D, uv)}, {4, offsetof(gl::Vertex2D, color)}});
    }

    void MakeAtlasTexture() {
        gl.GenTextures(1, &atlasTexture);
        gl.BindTexture(GL_TEXTURE_2D, atlasTexture);
        // GL's default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete and not be sampled properly.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows of one-byte pixels are packed tightly; GL would otherwise take each row to start on
        // a multiple of four bytes.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, gl::GlyphAtlas::SIZE, gl::GlyphAtlas::SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.Pixels().data());
        // The whole atlas has just been sent, so the region marked so far is taken and dropped.
        atlas.TakeDirty();
    }

    void UploadAtlas() {
        const gl::AtlasRegion r = atlas.TakeDirty();
        if (r.empty()) return;
        gl.BindTexture(GL_TEXTURE_2D, atlasTexture);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The changed region is a window into the full atlas, so GL must step a whole atlas row
        // from one line to the next. The source pointer starts at the region's first pixel: for x
        // = 10, y = 3 that is 3 * SIZE + 10. The row length goes back to 0 afterwards so that it
        // doesn't affect other uploads.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, gl::GlyphAtlas::SIZE);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.Pixels().data() + static_cast<std::size_t>(r.y) * gl::GlyphAtlas::SIZE + r.x);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    // Leaves the stream's buffer bound in either case. Callers pass at least one byte; they skip
    // empty data themselves.
    void Upload(Stream& s, const void* data, std::size_t bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, s.id);
        // A still scene and controls that did not change are drawn from what the buffer holds.
        if (bytes == s.held.size() && std::memcmp(s.held.data(), data, bytes) == 0) return;
        const auto* from = static_cast<const std::byte*>(data);
        s.held.assign(from, from + bytes);
        // Grows at least twofold, with a floor of 64 KiB, so that slowly growing data doesn't
        // resize each time. A first upload of 100 bytes reserves 65536; 70000 bytes after that
        // reserve 131072.
        if (bytes > s.capacity) s.capacity = std::max({bytes, s.capacity * 2, std::size_t{64 * 1024}});
        // A fresh store each frame, so the upload never waits for the last frame's draw.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    // Sorts the frame's renderers into the mesh buckets and the effect geometry. The lists are
    // cleared before the null check, so a frame without renderers doesn't show the last one's;
    // clearing keeps their memory for reuse.
    void Gather(const RenderFrame& frame, const gl::EffectView& view) {
        for (auto& list : opaque) list.clear();
        for (auto& list : seeThrough) list.clear();
        effects.Clear();
        if (!frame.renderers) return;
        for (const Renderer* r : *frame.renderers) {
            switch (r->Kind()) {
                case RendererKind::Mesh: {
                    const auto& mesh = static_cast<const MeshRenderer&>(*r);
                    Instance instance;
                    const Matrix4 model = mesh.transform().localToWorldMatrix();
                    std::copy_n(glm::value_ptr(model), 16, instance.model);
                    // Plain model rotation and scale would tilt normals under uneven scaling. With
                    // a scale of (2, 1, 1) a normal along (1, 1, 0) must become (0.5, 1, 0), which
                    // the inverse transpose gives; the shader then normalises it.
                    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
                    std::copy_n(glm::value_ptr(normal), 9, instance.normal);
                    instance.color = gl::MaterialColor(mesh);
                    // Leaves the switch: a fully transparent mesh is neither drawn nor counted in
                    // the stats.
                    if (instance.color.a <= 0) break;
                    // An alpha of 1 or more is opaque; anything between 0 and 1 is blended later,
                    // without writing depth.
                    auto& bucket = instance.color.a < 1 ? seeThrough : opaque;
                    bucket[static_cast<std::size_t>(mesh.mesh)].push_back(instance);
                    ++stats.meshes;
                    break;
                }
                case RendererKind::Line: effects.AddLine(static_cast<const LineRenderer&>(*r), view); break;
                case RendererKind::Trail: effects.AddTrail(static_cast<const TrailRenderer&>(*r), view); break;
                case RendererKind::Particles: effects.AddParticles(static_cast<const ParticleSystem&>(*r), view); break;
            }
        }
    }

    // Draws one bucket's meshes, closed shapes first and quads (decals) last, pulled slightly
    // towards the camera so one laid on a wall never fights it for the same depth.
    void DrawMeshes(const std::array<std::vector<Instance>, MESH_KINDS>& bucket, std::size_t& offset) {
        for (PrimitiveMesh kind : DRAW_ORDER) {
            const auto k = static_cast<std::size_t>(kind);
            const auto count = static_cast<GLsizei>(bucket[k].size());
            if (count == 0) continue;
            // The back faces of a closed shape are hidden by its front, so they are culled. An
            // open one can be seen from both sides and keeps both.
            if (gl::IsClosed(kind)) {
                gl.Enable(GL_CULL_FACE);
                gl.Disable(GL_POLYGON_OFFSET_FILL);
            } else {
                gl.Disable(GL_CULL_FACE);
                gl.Enable(GL_POLYGON_OFFSET_FILL);
                gl.PolygonOffset(-1, -2);
            }
            gl.BindVertexArray(meshVao[k]);
            gl.BindBuffer(GL_ARRAY_BUFFER, instanceStream.id);
            // GL 3.3 can't start a draw at a given instance, so the attribute pointers are moved
            // instead. After three cubes, the spheres' pointers start at 3 * sizeof(Instance).
            const std::size_t base = offset * sizeof(Instance);
            const auto at = [&](std::size_t bytes) { return reinterpret_cast<void*>(base + bytes); };
            GLuint a = INSTANCE_ATTRIBUTES_FROM;
            for (std::size_t c = 0; c < 4; ++c)
                gl.VertexAttribPointer(a++, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * 4 * sizeof(float)));
            gl.VertexAttribPointer(a++, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
            for (std::size_t c = 0; c < 3; ++c)
                gl.VertexAttribPointer(a++, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
            gl.DrawArraysInstanced(GL_TRIANGLES, 0, meshVertexCount[k], count);
            ++stats.drawCalls;
            // The offset is the caller's and runs on from the opaque bucket into the see-through
            // one. It advances by what was drawn, which works because DrawScene filled the buffer
            // in this same order.
            offset += static_cast<std::size_t>(count);
        }
        // Quads come last and leave the offset on, which would otherwise shift the effects drawn
        // next.
        gl.Disable(GL_POLYGON_OFFSET_FILL);
    }

    // Needs a frame with a camera, which Render checks. Opaque meshes come first so that their
    // depth hides whatever see-through meshes and effects lie behind them.
    void DrawScene(const RenderFrame& frame) {
        const Camera& camera = *frame.camera;
        const Transform& eye = camera.transform();
        // The height is kept at 1 or more, so the aspect ratio never divides by zero.
        const Matrix4 viewProjection =
            camera.ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.ViewMatrix();
        gl::EffectView view{eye.position(), eye.right(), eye.up()};
        Gather(frame, view);

        instances.clear();
        // Uploaded in the order they are drawn: each draw reads on from where the last ended.
        for (const auto* bucket : {&opaque, &seeThrough})
            for (PrimitiveMesh kind : DRAW_ORDER) {
                const auto& list = (*bucket)[static_cast<std::size_t>(kind)];
                instances.insert(instances.end(), list.begin(), list.end());
            }
        if (!instances.empty()) Upload(instanceStream, instances.data(), instances.size() * sizeof(Instance));

        // Has to come before the depth test is turned on: with the test off GL writes no depth
        // either, so the background can't hide a mesh.
        DrawBackground(camera.backgroundColor);

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.FrontFace(GL_CW);  // outward faces wind clockwise on screen in the host's left-handed space
        gl.CullFace(GL_BACK);
        // Points from the scene towards the light, and is built from the camera's axes, so the
        // light moves with the view: a little left, mostly up and back towards the viewer.
        const Vector3 light = glm::normalize(-0.35f * eye.right() + 0.8f * eye.up() - 0.5f * eye.forward());
        gl.UseProgram(meshProgram);
        gl.UniformMatrix4fv(meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl.Uniform3f(meshCamera, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
        gl.Uniform3f(meshLight, light.x, light.y, light.z);
        gl.Uniform1f(meshAmbient, AMBIENT);
        std::size_t offset = 0;
        gl.DepthMask(GL_TRUE);
        DrawMeshes(opaque, offset);

        // See-through meshes and effects are still tested against the opaque depth, but write
        // none, so one drawn early doesn't cut out another behind it.
        gl.DepthMask(GL_FALSE);
        gl.Enable(GL_BLEND);
        DrawMeshes(seeThrough, offset);

        const auto& fx = effects.Vertices();
        stats.effectVertices = static_cast<int>(fx.size());
        if (!fx.empty()) {
            // A ribbon or spot may wind either way on screen, and the meshes before it may have
            // left culling on.
            gl.Disable(GL_CULL_FACE);
            Upload(effectStream, fx.data(), fx.size() * sizeof(gl::EffectVertex));
            gl.UseProgram(effectProgram);
            gl.UniformMatrix4fv(effectViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            gl.BindVertexArray(effectVao);
            gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx.size()));
            ++stats.drawCalls;
        }
        // Depth writes come back on and the tests go off, ready for the flat 2D pass.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
    }

    void DrawFlat(const std::vector<gl::Vertex2D>& vertices) {
        if (vertices.empty()) return;
        Upload(flatStream, vertices.data(), vertices.size() * sizeof(gl::Vertex2D));
        gl.UseProgram(flatProgram);
        gl.Uniform2f(flatViewport, static_cast<float>(width), static_cast<float>(height));
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, atlasTexture);
        // The sampler takes the number of a texture unit, not a texture's name: 0 matches
        // GL_TEXTURE0 above.
        gl.Uniform1i(flatAtlas, 0);
        gl.BindVertexArray(flatVao);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
    }

    // The camera's background, a shade lighter at the top and darker at the bottom, drawn first
    // over the whole screen, with no depth test: a software renderer fills it faster than it
    // shades, after the opaque meshes, only the pixels they left empty (no depth to read, and
    // a shader that passes the colour on).
    void DrawBackground(const Color& c) {
        // A channel of 0.5 becomes 0.56 at the top and 0.44 at the bottom.
        const Color top = Scaled(c, 1.12f), bottom = Scaled(c, 0.88f);
        gl.UseProgram(backgroundProgram);
        gl.Uniform4f(backgroundTop, top.r, top.g, top.b, top.a);
        gl.Uniform4f(backgroundBottom, bottom.r, bottom.g, bottom.b, bottom.a);
        gl.BindVertexArray(backgroundVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
    }

    // Draws one frame into the window's framebuffer, without swapping buffers. State is set anew
    // at the start, so it doesn't matter what the last frame or other GL code in the context left
    // behind.
    void Render(const RenderFrame& frame) {
        stats = {};
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, width, height);
        // Clearing obeys the scissor box and the depth mask, so both are reset before it; with the
        // mask off the old depth would stay.
        gl.Disable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        // Colour is mixed by the source's alpha, while alpha itself adds up as coverage: 0.5 over
        // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Color bg = frame.camera ? frame.camera->backgroundColor : NO_CAMERA_BACKGROUND;
        gl.ClearColor(bg.r, bg.g, bg.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_BLEND);
        UploadAtlas();
        if (frame.camera) DrawScene(frame);
        painter.Build(frame.lists2D);
        // The painter works on the atlas while it builds, so glyph pixels that changed there must
        // reach the texture before DrawFlat samples it.
        UploadAtlas();
        stats.vertices2D = static_cast<int>(painter.Vertices().size());
        // Set here as well as in DrawScene, which doesn't run when there is no camera.
        gl.Enable(GL_BLEND);
        DrawFlat(painter.Vertices());
        gl.BindVertexArray(0);
        gl.UseProgram(0);
        // Said once: a context that fails keeps failing, every frame.
        if (const GLenum e = gl.GetError(); e != GL_NO_ERROR && !errorReported) {
            errorReported = true;
            Log::Error("OpenGL reported error " + std::to_string(e) + " while drawing frame " + std::to_string(frame.frame));
        }
    }

    // Fills rgba with the drawn picture, top row first and four bytes to a pixel. On false the
    // sizes are set and the vector is resized, but its contents are not to be used. Call it after
    // Render and before the buffers are swapped, since a swap leaves the back buffer undefined.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
        w = width, h = height;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        ClearErrors();
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        GLint drawn = GL_BACK;
        // Reads from the buffer that drawing goes to, which is the back one in a double-buffered
        // context and the front one in a single-buffered one.
        gl.GetIntegerv(GL_DRAW_BUFFER, &drawn);
        gl.ReadBuffer(static_cast<GLenum>(drawn));
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (gl.GetError() != GL_NO_ERROR) return false;
        // GL reads bottom row first.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        // Swaps rows from the outside in and stops at the middle: with 5 rows, 0 goes with 4 and 1
        // with 3, and row 2 stays.
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (h - 1 - y) * row);
        // Blending leaves varying alpha in the framebuffer; setting every fourth byte to 255 makes
        // the picture opaque.
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }
};

// Passes on what Impl throws, so a backend that exists is one whose setup succeeded.
GlRenderBackend::GlRenderBackend(gl::ProcLoader loader, int width, int height, GlRenderOptions options)
    : impl(std::make_unique<Impl>(loader, width, height, options)) {}

// Defined here because the unique_ptr needs the full Impl to delete it, and the header's users
// don't see that type.
GlRenderBackend::~GlRenderBackend() = default;

// Just stores the size; the next Render applies it to the viewport, the aspect ratio and the 2D
// scale. A minimised window's 0 becomes 1, which keeps the divisions by it valid.
void GlRenderBackend::Resize(int width, int height) {
    impl->width = std::max(1, width);
    impl->height = std::max(1, height);
}

int GlRenderBackend::Width() const { return impl->width; }
int GlRenderBackend::Height() const { return impl->height; }

void GlRenderBackend::Render(const RenderFrame& frame) { impl->Render(frame); }

bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return impl->ReadPixels(rgba, width, height);
}

// Refers to the live counters, which the next Render resets; copy them to compare frames.
const GlRenderBackend::Stats& GlRenderBackend::LastStats() const { return impl->stats; }

}  // namespace host
