#include "host/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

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

constexpr int MESH_KINDS = 5;
// Faces are lit by one light from above and to the left of the camera over a bright ambient:
// every side of a shape reads apart and none goes dark.
constexpr float AMBIENT = 0.5f;
const Color NO_CAMERA_BACKGROUND{0.12f, 0.13f, 0.16f, 1};

const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Flat shading: the face's normal from the screen-space change of the world position, turned
// towards the camera, so any scale and both sides of a quad light correctly.
const char* MESH_FS = R"(#version 330 core
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uLight;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec3 c = cross(dFdx(vWorld), dFdy(vWorld));
    float l = length(c);
    vec3 n = l > 1e-30 ? c / l : normalize(uCameraPosition - vWorld);
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, uLight), 0.0);
    fragColor = vec4(vColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), vColor.a);
}
)";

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

const char* EFFECT_FS = R"(#version 330 core
in vec4 vColor;
in vec2 vShape;
out vec4 fragColor;
void main() {
    float a = 1.0 - smoothstep(0.55, 1.0, length(vShape));
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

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

const char* FLAT_FS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

struct Instance {
    float model[16];
    Color color;
};

Color Scaled(const Color& c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), 1};
}

}  // namespace

struct GlRenderBackend::Impl {
    gl::Functions gl;
    int width = 1, height = 1;
    gl::GlyphAtlas atlas;
    gl::Painter2D painter{atlas};
    gl::EffectGeometry effects;
    Stats stats;

    GLuint meshProgram = 0, effectProgram = 0, flatProgram = 0;
    GLint meshViewProjection = -1, meshCamera = -1, meshLight = -1, meshAmbient = -1;
    GLint effectViewProjection = -1, flatViewport = -1, flatAtlas = -1;
    std::array<GLuint, MESH_KINDS> meshVao{}, meshVbo{};
    std::array<GLsizei, MESH_KINDS> meshVertexCount{};
    GLuint effectVao = 0, flatVao = 0;
    GLuint atlasTexture = 0;

    // A buffer refilled each frame; it grows and never shrinks.
    struct Stream {
        GLuint id = 0;
        std::size_t capacity = 0;
    };
    Stream instanceStream, effectStream, flatStream;

    // This frame's meshes: opaque ones, then those that let the scene show through.
    std::array<std::vector<Instance>, MESH_KINDS> opaque, seeThrough;
    std::vector<Instance> instances;  // all of them, as uploaded
    std::vector<gl::Vertex2D> background;

    Impl(gl::ProcLoader loader, int w, int h, const GlRenderOptions& options) : atlas(options.fontPath) {
        std::string missing;
        if (!gl.Load(loader, &missing)) throw std::runtime_error("OpenGL 3.3 functions missing: " + missing);
        width = std::max(1, w), height = std::max(1, h);
        meshProgram = Program(MESH_VS, MESH_FS, "mesh");
        effectProgram = Program(EFFECT_VS, EFFECT_FS, "effect");
        flatProgram = Program(FLAT_VS, FLAT_FS, "2D");
        meshViewProjection = gl.GetUniformLocation(meshProgram, "uViewProjection");
        meshCamera = gl.GetUniformLocation(meshProgram, "uCameraPosition");
        meshLight = gl.GetUniformLocation(meshProgram, "uLight");
        meshAmbient = gl.GetUniformLocation(meshProgram, "uAmbient");
        effectViewProjection = gl.GetUniformLocation(effectProgram, "uViewProjection");
        flatViewport = gl.GetUniformLocation(flatProgram, "uViewport");
        flatAtlas = gl.GetUniformLocation(flatProgram, "uAtlas");
        gl.GenBuffers(1, &instanceStream.id);
        gl.GenBuffers(1, &effectStream.id);
        gl.GenBuffers(1, &flatStream.id);
        MakeMeshes();
        MakeEffectVao();
        MakeFlatVao();
        MakeAtlasTexture();
        if (const GLenum e = gl.GetError(); e != GL_NO_ERROR)
            throw std::runtime_error("OpenGL reported error " + std::to_string(e) + " while the renderer was set up");
    }

    ~Impl() {
        gl.DeleteProgram(meshProgram);
        gl.DeleteProgram(effectProgram);
        gl.DeleteProgram(flatProgram);
        gl.DeleteVertexArrays(MESH_KINDS, meshVao.data());
        gl.DeleteBuffers(MESH_KINDS, meshVbo.data());
        gl.DeleteVertexArrays(1, &effectVao);
        gl.DeleteVertexArrays(1, &flatVao);
        for (Stream* s : {&instanceStream, &effectStream, &flatStream}) gl.DeleteBuffers(1, &s->id);
        gl.DeleteTextures(1, &atlasTexture);
    }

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

    void MakeMeshes() {
        gl.GenVertexArrays(MESH_KINDS, meshVao.data());
        gl.GenBuffers(MESH_KINDS, meshVbo.data());
        for (int k = 0; k < MESH_KINDS; ++k) {
            const auto triangles = gl::PrimitiveTriangles(static_cast<PrimitiveMesh>(k));
            meshVertexCount[k] = static_cast<GLsizei>(triangles.size());
            gl.BindVertexArray(meshVao[k]);
            gl.BindBuffer(GL_ARRAY_BUFFER, meshVbo[k]);
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data(), GL_STATIC_DRAW);
            gl.EnableVertexAttribArray(0);
            gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
            for (GLuint a = 1; a <= 5; ++a) {
                gl.EnableVertexAttribArray(a);
                gl.VertexAttribDivisor(a, 1);
            }
        }
        gl.BindVertexArray(0);
    }

    void MakeEffectVao() {
        gl.GenVertexArrays(1, &effectVao);
        gl.BindVertexArray(effectVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, effectStream.id);
        const GLsizei stride = sizeof(gl::EffectVertex);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::EffectVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::EffectVertex, color)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::EffectVertex, shape)));
        gl.BindVertexArray(0);
    }

    void MakeFlatVao() {
        gl.GenVertexArrays(1, &flatVao);
        gl.BindVertexArray(flatVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, flatStream.id);
        const GLsizei stride = sizeof(gl::Vertex2D);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::Vertex2D, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::Vertex2D, uv)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(gl::Vertex2D, color)));
        gl.BindVertexArray(0);
    }

    void MakeAtlasTexture() {
        gl.GenTextures(1, &atlasTexture);
        gl.BindTexture(GL_TEXTURE_2D, atlasTexture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, gl::GlyphAtlas::SIZE, gl::GlyphAtlas::SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.Pixels().data());
        atlas.TakeDirty();
    }

    void UploadAtlas() {
        const gl::AtlasRegion r = atlas.TakeDirty();
        if (r.empty()) return;
        gl.BindTexture(GL_TEXTURE_2D, atlasTexture);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, gl::GlyphAtlas::SIZE);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.Pixels().data() + static_cast<std::size_t>(r.y) * gl::GlyphAtlas::SIZE + r.x);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    void Upload(Stream& s, const void* data, std::size_t bytes) {
        gl.BindBuffer(GL_ARRAY_BUFFER, s.id);
        if (bytes > s.capacity) s.capacity = std::max({bytes, s.capacity * 2, std::size_t{64 * 1024}});
        // A fresh store each frame, so the upload never waits for the last frame's draw.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr, GL_STREAM_DRAW);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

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
                    instance.color = gl::MaterialColor(mesh);
                    if (instance.color.a <= 0) break;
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
        static constexpr std::array<PrimitiveMesh, MESH_KINDS> order{PrimitiveMesh::Cube, PrimitiveMesh::Sphere,
                                                                   PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                                                   PrimitiveMesh::Quad};
        for (PrimitiveMesh kind : order) {
            const auto k = static_cast<std::size_t>(kind);
            const auto count = static_cast<GLsizei>(bucket[k].size());
            if (count == 0) continue;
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
            for (GLuint c = 0; c < 4; ++c)
                gl.VertexAttribPointer(1 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                       reinterpret_cast<void*>(offset * sizeof(Instance) + c * 4 * sizeof(float)));
            gl.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                   reinterpret_cast<void*>(offset * sizeof(Instance) + offsetof(Instance, color)));
            gl.DrawArraysInstanced(GL_TRIANGLES, 0, meshVertexCount[k], count);
            ++stats.drawCalls;
            offset += static_cast<std::size_t>(count);
        }
        gl.Disable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawScene(const RenderFrame& frame) {
        const Camera& camera = *frame.camera;
        const Transform& eye = camera.transform();
        const Matrix4 viewProjection =
            camera.ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.ViewMatrix();
        gl::EffectView view{eye.position(), eye.right(), eye.up()};
        Gather(frame, view);

        instances.clear();
        for (const auto* bucket : {&opaque, &seeThrough})
            for (const auto& list : *bucket) instances.insert(instances.end(), list.begin(), list.end());
        if (!instances.empty()) Upload(instanceStream, instances.data(), instances.size() * sizeof(Instance));

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.FrontFace(GL_CW);  // outward faces wind clockwise on screen in the host's left-handed space
        gl.CullFace(GL_BACK);
        const Vector3 light = glm::normalize(-0.35f * eye.right() + 0.8f * eye.up() - 0.5f * eye.forward());
        gl.UseProgram(meshProgram);
        gl.UniformMatrix4fv(meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl.Uniform3f(meshCamera, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
        gl.Uniform3f(meshLight, light.x, light.y, light.z);
        gl.Uniform1f(meshAmbient, AMBIENT);
        std::size_t offset = 0;
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
        DrawMeshes(opaque, offset);

        gl.Enable(GL_BLEND);
        gl.DepthMask(GL_FALSE);
        DrawMeshes(seeThrough, offset);

        const auto& fx = effects.Vertices();
        stats.effectVertices = static_cast<int>(fx.size());
        if (!fx.empty()) {
            gl.Disable(GL_CULL_FACE);
            Upload(effectStream, fx.data(), fx.size() * sizeof(gl::EffectVertex));
            gl.UseProgram(effectProgram);
            gl.UniformMatrix4fv(effectViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            gl.BindVertexArray(effectVao);
            gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx.size()));
            ++stats.drawCalls;
        }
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
        gl.Uniform1i(flatAtlas, 0);
        gl.BindVertexArray(flatVao);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats.drawCalls;
    }

    // The camera's background, a shade lighter at the top and darker at the bottom.
    void DrawBackground(const Color& c) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const Color top = Scaled(c, 1.12f), bottom = Scaled(c, 0.88f);
        const Vector2 uv{atlas.SolidU(), atlas.SolidV()};
        background.assign({{{0, 0}, uv, top}, {{w, 0}, uv, top}, {{w, h}, uv, bottom},
                           {{0, 0}, uv, top}, {{w, h}, uv, bottom}, {{0, h}, uv, bottom}});
        DrawFlat(background);
    }

    void Render(const RenderFrame& frame) {
        stats = {};
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Viewport(0, 0, width, height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Color bg = frame.camera ? frame.camera->backgroundColor : NO_CAMERA_BACKGROUND;
        gl.ClearColor(bg.r, bg.g, bg.b, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_CULL_FACE);
        gl.Disable(GL_BLEND);
        UploadAtlas();
        if (frame.camera) {
            DrawBackground(bg);
            DrawScene(frame);
        }
        painter.Build(frame.lists2D);
        UploadAtlas();
        stats.vertices2D = static_cast<int>(painter.Vertices().size());
        gl.Enable(GL_BLEND);
        DrawFlat(painter.Vertices());
        gl.BindVertexArray(0);
        gl.UseProgram(0);
    }

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
        w = width, h = height;
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        GLint drawn = GL_BACK;
        gl.GetIntegerv(GL_DRAW_BUFFER, &drawn);
        gl.ReadBuffer(static_cast<GLenum>(drawn));
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (gl.GetError() != GL_NO_ERROR) return false;
        // GL reads bottom row first.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (h - 1 - y) * row);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }
};

GlRenderBackend::GlRenderBackend(gl::ProcLoader loader, int width, int height, GlRenderOptions options)
    : impl(std::make_unique<Impl>(loader, width, height, options)) {}

GlRenderBackend::~GlRenderBackend() = default;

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

const GlRenderBackend::Stats& GlRenderBackend::LastStats() const { return impl->stats; }

}  // namespace host
