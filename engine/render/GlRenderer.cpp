// The GL back end of the renderer: OpenGL ES 3.0 on phones, desktop GL 3.3 core here, with one set
// of shaders whose #version line is chosen at start.
//
// What must stay true:
// - GPU copies follow the CPU copies by revision: a mesh or texture is uploaded when its revision
//   moved, never otherwise; handles of destroyed meshes and textures are freed at the next frame.
// - Our world is left-handed and our front faces wind clockwise; the view matrix flips z to reach
//   GL's view space, which leaves the on-screen winding as it was, so GL is told that fronts are
//   clockwise.
// - A steady frame allocates nothing: the particle and UI vertex arrays keep their capacity.
//
// Index of this file:
// [SECTION] Shaders
// [SECTION] Vertex layouts
// [SECTION] Handle release and shader building
// [SECTION] The renderer
// [SECTION] Set-up and tear-down
// [SECTION] Uploads and releases: meshes, textures, materials, targets
// [SECTION] A frame: cameras, draw items, particles, UI
// [SECTION] Errors and read-back
// [SECTION] Creation
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/debug/Log.h"
#include "engine/debug/StartupTimes.h"
#include "engine/platform/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/MipChain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/SceneShading.h"

namespace engine {
namespace {

// [SECTION] Shaders

// The scene's shader is built per material from the parts it uses (engine/render/SceneShading.h
// names them): LIT, GLOSSY, FOG, TEXTURED and FADE. Without GLOSSY the light is worked out at
// the vertices (it varies slowly over a surface, and costs next to nothing there on a software
// renderer), folded with the colours into one tint; GLOSSY keeps it per pixel for the highlight
// (and for double-sided surfaces, whose side only a pixel knows). The fog's ratio is linear in
// the view depth, so it interpolates exactly from the vertices; only its clamp waits for the
// pixel. FADE's share too is worked out at the vertices: colour x mix(texel, mean, fade) is
// colour x (1 - fade) x texel plus colour x fade x mean, so the colour is scaled and the mean's
// share added with the glow, and a pixel pays nothing for it (but under GLOSSY, which lights the
// texel per pixel and mixes it there). Clamped at the vertices, it bends only inside a triangle
// that crosses the fade's start or end.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uColor;
out vec4 vColor;
#ifdef TEXTURED
uniform vec4 uUvTransform;
out vec2 vUv;
#endif
#ifdef FADE
uniform vec2 uFadeRange;
uniform vec3 uTextureMean;
#ifdef GLOSSY
out float vFade;  // how far the texture has given way to its mean: 0 none, 1 wholly
#elif !defined(LIT)
out vec3 vFaded;  // the mean's share of the colour
#endif
#endif
#ifdef FOG
uniform vec2 uFogRange;
out float vFog;  // 1 before the fog starts, 0 past its end, unclamped
#endif
#ifdef LIT
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uSkyDirection;
uniform vec3 uAmbient;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec4 uEmission;
// How far the flat ambient gives way to the hemisphere; the rim's colour times its strength,
// and its power.
uniform float uHemisphere;
uniform vec4 uRim;
out vec3 vGlow;  // emission and rim, added over the lit colour
#ifdef GLOSSY
out vec3 vNormal;
out vec3 vToEye;
out vec3 vAmbient;
#else
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
#endif
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 view = uView * world;
    vColor = uColor * aColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef FOG
    vFog = (uFogRange.y + view.z) / max(uFogRange.y - uFogRange.x, 0.0001);
#endif
#ifdef LIT
    vec3 normal = uNormalMatrix * aNormal;
    vec3 n = normal * inversesqrt(max(dot(normal, normal), 1e-12));
    vec3 toEye = uCameraPosition - world.xyz;
    vec3 v = toEye * inversesqrt(max(dot(toEye, toEye), 1e-12));
    vec3 ambient = mix(uAmbient, mix(uGroundLight, uSkyLight, dot(n, uSkyDirection) * 0.5 + 0.5),
                       uHemisphere);
    vGlow = uEmission.rgb + uRim.rgb * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), uRim.a);
#ifdef GLOSSY
    vNormal = normal;
    vToEye = toEye;
    vAmbient = ambient;
#else
    vColor.rgb *= ambient + uLightColor * max(dot(n, -uLightDirection), 0.0);
#endif
#endif
#ifdef FADE
    float fade =
        clamp((-view.z - uFadeRange.x) / max(uFadeRange.y - uFadeRange.x, 0.0001), 0.0, 1.0);
#ifdef GLOSSY
    vFade = fade;
#else
    vec3 faded = vColor.rgb * uTextureMean * fade;
    vColor.rgb *= 1.0 - fade;
#ifdef LIT
    vGlow += faded;
#else
    vFaded = faded;
#endif
#endif
#endif
    gl_Position = uProjection * view;
}
)";

constexpr const char* kSceneFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef FADE
#ifdef GLOSSY
in float vFade;
uniform vec3 uTextureMean;
#elif !defined(LIT)
in vec3 vFaded;
#endif
#endif
#ifdef FOG
in float vFog;
uniform vec4 uFogColor;
#endif
#ifdef LIT
in vec3 vGlow;
#ifdef GLOSSY
in vec3 vNormal;
in vec3 vToEye;
in vec3 vAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec2 uSpecular;  // strength, shininess
#endif
#endif
uniform vec4 uScreenTint;  // a veil folded into the scene: its colour and strength
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#if defined(FADE) && defined(GLOSSY)
    texel.rgb = mix(texel.rgb, uTextureMean, vFade);
#endif
    base *= texel;
#endif
#if defined(FADE) && !defined(LIT)
    base.rgb += vFaded;
#endif
    vec3 rgb = base.rgb;
#ifdef GLOSSY
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float facing = dot(n, -uLightDirection);
    rgb *= vAmbient + uLightColor * max(facing, 0.0);
    vec3 h = normalize(normalize(vToEye) - uLightDirection);
    float highlight = facing > 0.0 ? pow(max(dot(n, h), 0.0), uSpecular.y) : 0.0;
    rgb += uLightColor * (uSpecular.x * highlight);
#endif
#ifdef LIT
    rgb += vGlow;
#endif
#ifdef FOG
    rgb = mix(uFogColor.rgb, rgb, clamp(vFog, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, base.a);
    fragColor.rgb = mix(clamp(fragColor.rgb, 0.0, 1.0), uScreenTint.rgb, uScreenTint.a);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    // Colours are packed 0xRRGGBBAA in a 32-bit word; read as four bytes on a little-endian
    // machine (every phone and desktop we ship to) they arrive as A, B, G, R.
    vColor = aColor.wzyx;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// One build per UiFill, each free of branches: untextured quads (most of the UI's area) read no
// texture at all, which the software renderer can shade far faster.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if defined(ALPHA_TEXTURE)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
#elif defined(RGBA_TEXTURE)
    fragColor = texture(uTexture, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

// [SECTION] Vertex layouts

struct SceneVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

struct ParticleVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

// [SECTION] Handle release and shader building

// Handles freed by destructors anywhere; deleted at the start of the next frame on our thread.
struct ReleaseQueue {
    std::vector<GLuint> textures;
    std::vector<GLuint> buffers;
    std::vector<GLuint> vertexArrays;
    std::vector<GLuint> framebuffers;
    std::vector<GLuint> renderbuffers;
};

// The context of the renderer alive now (0 for none).
std::uint32_t& CurrentContext() {
    static std::uint32_t context = 0;
    return context;
}

ReleaseQueue& Released() {
    static ReleaseQueue queue;
    return queue;
}

GLuint Compile(GLenum kind, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("a shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& header, const char* vertex, const char* fragment,
            std::string* error) {
    const StartupCost cost(StartupWork::Shaders);
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        *error = std::string("a shader program does not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// [SECTION] The renderer

class GlRenderer final : public Renderer {
public:
    GlRenderer(int width, int height)
        : width_(width), height_(height), viewport_{0, 0, width, height} {}
    ~GlRenderer() override;

    bool Init(std::string* error);
    void Render(World& world, const UiDrawList* ui) override;
    bool ReadPixels(Picture& out) override;
    bool ReadPixels(const RenderTexture& texture, Picture& out) override;
    void Resize(int width, int height) override {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        viewport_ = {0, 0, width_, height_};
    }
    void SetViewport(const PixelRect& viewport) override;
    [[nodiscard]] PixelRect viewport() const noexcept override { return viewport_; }
    [[nodiscard]] RenderStats stats() const noexcept override { return stats_; }
    [[nodiscard]] int width() const noexcept override { return width_; }
    [[nodiscard]] int height() const noexcept override { return height_; }

private:
    // One variant of the scene shader; a uniform the variant lacks has location -1, which GL
    // ignores.
    struct SceneProgram {
        GLuint id = 0;
        bool failed = false;       // it did not build: its draws are skipped, logged once
        std::uint32_t camera = 0;  // the camera whose uniforms it holds (cameraSerial_)
        GLint model, view, projection, normalMatrix, uvTransform, texture, color, emission,
            lightDirection, lightColor, ambient, skyLight, groundLight, cameraPosition,
            skyDirection, hemisphere, rim, specular, fogColor, fogRange, screenTint, fadeRange,
            textureMean;
    };
    // What every draw of a camera shares, kept for the variants first used after UseCamera.
    struct CameraUniforms {
        Matrix4 view{1.0f};
        Matrix4 projection{1.0f};
        Vector3 eye{0.0f};
        Vector3 lightDirection{0.0f, -1.0f, 0.0f};
        Vector3 lightColor{0.0f};
        Vector3 skyDirection{0.0f, 1.0f, 0.0f};
    };
    struct UiProgram {
        GLuint id = 0;
        GLint screen, texture;
    };
    struct DrawItem {
        const Mesh* mesh;
        const Material* material;
        Matrix4 model;
        DrawOrderKey key;
        float reach;  // from the camera to the farthest its bounds go
    };

    void FreeReleased();
    void RenderCamera(const Camera& camera, const Matrix4& view, const Matrix4& projection);
    void DrawItems(std::vector<DrawItem>& items, const Matrix4& view, const Matrix4& projection);
    void DrawParticles(const Camera& camera, const Matrix4& view, const Matrix4& projection);
    // Draws commands [first, last) of `ui`; `upload` sends the list's vertices first (once a
    // frame).
    void DrawUi(const UiDrawList& ui, std::size_t first, std::size_t last, bool upload);
    bool PrepareMesh(const Mesh& mesh, const char* name);
    // True when the item's mesh, as uploaded, lies wholly outside the camera's view.
    [[nodiscard]] bool OutsideView(const DrawItem& item) const;
    void BindTexture(const Texture* texture, GLenum unit);
    // Levels 1 and on of the bound RGBA8 texture, made on the CPU (see MipChain.h).
    void UploadMipLevels(const Texture& texture);
    // The mean colour of `texture`'s pixels, worked out again only when they change.
    static const Vector3& MeanColour(const Texture& texture);
    // Binds the variant that draws `material` and sets its uniforms and GL state; `standIn` is
    // sampled when the material has no texture (none: the material draws its colour). False
    // when that variant cannot be built.
    // `fog` false leaves the fog out even where the material and the scene have it.
    bool UseMaterial(const Material& material, const Texture* standIn = nullptr, bool fog = true);
    // The variant's program, built the first time a material asks for it (so start-up builds
    // only what the first frame draws).
    SceneProgram& Program(unsigned variant);
    // Keeps the uniforms every draw of this camera shares, for each variant as it is used.
    void UseCamera(const Matrix4& view, const Matrix4& projection, const Vector3& eye);
    // Binds the camera's target and gives its size; true when that is the screen (no texture,
    // or one that cannot be drawn into).
    bool BindTarget(const RenderTexture* target, int& width, int& height);

    int width_;
    int height_;
    PixelRect viewport_;  // the game's screen in the window, inside 0, 0, width_, height_
    std::uint32_t context_ = 0;
    bool gles_ = false;
    std::string header_;  // the #version line and precision, before a shader's defines
    std::array<SceneProgram, kSceneVariants> scene_{};
    const SceneProgram* bound_ = nullptr;  // the one the last material chose
    CameraUniforms camera_;
    std::uint32_t cameraSerial_ = 0;
    std::uint32_t pendingVariants_ = 0;  // a bit per variant stood in for, built next frame
    std::array<UiProgram, 3> ui_{};      // by UiFill
    // A full-screen veil folded into the scene (rgb, strength; 0 for none) and the UI command
    // whose first quad it was, which is then not drawn.
    Vector4 veil_{0.0f};
    std::size_t veilCommand_ = 0;
    Vector4 screenTint_{0.0f};  // the veil while drawing to the screen, none into a texture
    GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::vector<SceneVertex> meshScratch_;
    std::array<std::vector<std::uint8_t>, 2> mipScratch_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<std::uint32_t> particleIndices_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::array<Vector4, 6> frustum_{};  // the camera's, while its items draw
    std::vector<Camera*> cameras_;
    RenderStats stats_;
};

// [SECTION] Set-up and tear-down

bool GlRenderer::Init(std::string* error) {
    gles_ = !gl::IsDesktop();
    const int version = gl::Version();
    if ((gles_ && version < 30) || (!gles_ && version < 33)) {
        *error = "OpenGL " + std::string(gles_ ? "ES 3.0" : "3.3") +
                 " is needed, the driver offers " + std::to_string(version / 10) + "." +
                 std::to_string(version % 10);
        return false;
    }
    header_ = gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // In UiFill's order.
    const std::string uiHeaders[] = {header_, header_ + "#define ALPHA_TEXTURE\n",
                                     header_ + "#define RGBA_TEXTURE\n"};
    static_assert(static_cast<int>(UiFill::Colour) == 0 &&
                  static_cast<int>(UiFill::AlphaTexture) == 1 &&
                  static_cast<int>(UiFill::RgbaTexture) == 2);
    for (std::size_t i = 0; i < ui_.size(); ++i) {
        ui_[i].id = Link(uiHeaders[i], kUiVertex, kUiFragment, error);
        if (ui_[i].id == 0) return false;
    }
    auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    for (UiProgram& p : ui_) {
        p.screen = at(p.id, "uScreen");
        p.texture = at(p.id, "uTexture");  // -1 in the colour build
    }

    // Dynamic buffers for particles and the UI.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    const GLsizei uiStride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    particleVertices_.reserve(4096);
    particleIndices_.reserve(6144);
    opaque_.reserve(256);
    transparent_.reserve(64);
    cameras_.reserve(8);

    static std::uint32_t contexts = 0;
    context_ = ++contexts;
    CurrentContext() = context_;
    // Handles of another context are not ours to delete.
    Texture::onRelease = [](const Texture::GpuState& gpu) {
        if (gpu.context == CurrentContext()) Released().textures.push_back(gpu.handle);
    };
    Mesh::onRelease = [](const Mesh::GpuState& gpu) {
        if (gpu.context != CurrentContext()) return;
        Released().vertexArrays.push_back(gpu.vao);
        Released().buffers.push_back(gpu.vbo);
        Released().buffers.push_back(gpu.ibo);
    };
    RenderTexture::onReleaseTarget = [](const RenderTexture::FramebufferState& target) {
        if (target.context != CurrentContext()) return;
        Released().framebuffers.push_back(target.framebuffer);
        Released().renderbuffers.push_back(target.depth);
    };
    return true;
}

GlRenderer::~GlRenderer() {
    CurrentContext() = 0;
    Texture::onRelease = nullptr;
    Mesh::onRelease = nullptr;
    RenderTexture::onReleaseTarget = nullptr;
    for (const SceneProgram& program : scene_) {
        if (program.id != 0) glDeleteProgram(program.id);
    }
    for (const UiProgram& p : ui_) {
        if (p.id != 0) glDeleteProgram(p.id);
    }
    const GLuint buffers[] = {particleVbo_, particleIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {particleVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
    FreeReleased();
}

// [SECTION] Uploads and releases: meshes, textures, materials, targets

void GlRenderer::FreeReleased() {
    ReleaseQueue& q = Released();
    if (!q.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(q.textures.size()), q.textures.data());
    if (!q.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(q.buffers.size()), q.buffers.data());
    if (!q.vertexArrays.empty()) {
        glDeleteVertexArrays(static_cast<GLsizei>(q.vertexArrays.size()), q.vertexArrays.data());
    }
    if (!q.framebuffers.empty()) {
        glDeleteFramebuffers(static_cast<GLsizei>(q.framebuffers.size()), q.framebuffers.data());
    }
    if (!q.renderbuffers.empty()) {
        glDeleteRenderbuffers(static_cast<GLsizei>(q.renderbuffers.size()), q.renderbuffers.data());
    }
    q.textures.clear();
    q.buffers.clear();
    q.vertexArrays.clear();
    q.framebuffers.clear();
    q.renderbuffers.clear();
}

bool GlRenderer::PrepareMesh(const Mesh& mesh, const char* name) {
    Mesh::GpuState& gpu = mesh.gpu;
    if (gpu.context != context_) gpu = Mesh::GpuState{context_};
    if (gpu.vao != 0 && gpu.uploadedRevision == mesh.revision()) return gpu.valid;
    gpu.uploadedRevision = mesh.revision();
    gpu.valid = mesh.Validate(name) && !mesh.triangles.empty();
    if (!gpu.valid) return false;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        const GLsizei stride = sizeof(SceneVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SceneVertex, color)));
    } else {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }
    // Interleave into a scratch array; uploads happen when a mesh changes, not every frame.
    std::vector<SceneVertex>& scratch = meshScratch_;
    const std::size_t n = mesh.vertices.size();
    scratch.resize(n);
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < n; ++i) {
        scratch[i].position = mesh.vertices[i];
        scratch[i].normal = mesh.normals.empty() ? kVectorUp : mesh.normals[i];
        scratch[i].uv = mesh.uv.empty() ? Vector2(0.0f) : mesh.uv[i];
        scratch[i].color = mesh.colors.empty() ? kColorWhite : mesh.colors[i];
        low = glm::min(low, mesh.vertices[i]);
        high = glm::max(high, mesh.vertices[i]);
    }
    gpu.centre = (low + high) * 0.5f;
    gpu.radius = glm::length(high - low) * 0.5f;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(SceneVertex)), scratch.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(std::uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    return true;
}

void GlRenderer::UploadMipLevels(const Texture& texture) {
    int width = texture.width();
    int height = texture.height();
    std::span<const std::uint8_t> above = texture.pixels();
    for (GLint level = 1; width > 1 || height > 1; ++level) {
        std::vector<std::uint8_t>& below = mipScratch_[static_cast<std::size_t>(level) % 2];
        HalveRgba8(above, width, height, below, width, height);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     below.data());
        above = below;
    }
}

void GlRenderer::BindTexture(const Texture* texture, GLenum unit) {
    if (texture == nullptr) texture = Texture::White().get();
    glActiveTexture(unit);
    Texture::GpuState& gpu = texture->gpu;
    if (gpu.context != context_) gpu = Texture::GpuState{context_};
    const bool fresh = gpu.handle == 0;
    if (fresh) glGenTextures(1, &gpu.handle);
    glBindTexture(GL_TEXTURE_2D, gpu.handle);
    if (!fresh && gpu.uploadedRevision == texture->revision()) return;
    const StartupCost cost(StartupWork::Textures);

    const bool alpha = texture->format() == TextureFormat::Alpha8;
    const GLint internal = alpha ? GL_R8 : GL_RGBA8;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const IntRect dirty = texture->dirtyRegion();
    const bool whole = fresh || dirty.empty() ||
                       (dirty.width == texture->width() && dirty.height == texture->height());
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, texture->width(), texture->height(), 0, format,
                     GL_UNSIGNED_BYTE, texture->pixels().data());
    } else {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
        const std::size_t offset =
            (static_cast<std::size_t>(dirty.y) * static_cast<std::size_t>(texture->width()) +
             static_cast<std::size_t>(dirty.x)) *
            static_cast<std::size_t>(texture->bytesPerPixel());
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, format,
                        GL_UNSIGNED_BYTE, texture->pixels().data() + offset);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    const_cast<Texture*>(texture)->ClearDirty();
    gpu.uploadedRevision = texture->revision();

    const bool mips = texture->mipmaps && !alpha;
    if (mips) UploadMipLevels(*texture);
    const GLint mag = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint min =
        texture->filterMode == FilterMode::Point ? GL_NEAREST
        : mips ? (texture->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                               : GL_LINEAR_MIPMAP_NEAREST)
               : GL_LINEAR;
    const GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

const Vector3& GlRenderer::MeanColour(const Texture& texture) {
    Texture::GpuState& gpu = texture.gpu;
    if (gpu.meanRevision != texture.revision()) {
        gpu.meanRevision = texture.revision();
        gpu.mean = Vector3(1.0f);
        if (texture.format() == TextureFormat::RGBA8) {
            const std::array<float, 3> mean = MeanRgb8(texture.pixels());
            gpu.mean = Vector3(mean[0], mean[1], mean[2]);
        }
    }
    return gpu.mean;
}

GlRenderer::SceneProgram& GlRenderer::Program(unsigned variant) {
    SceneProgram& p = scene_[variant % kSceneVariants];
    if (p.id != 0 || p.failed) return p;
    std::string error;
    const std::string header = header_ + SceneDefines(variant);
    p.id = Link(header, kSceneVertex, kSceneFragment, &error);
    if (p.id == 0) {
        p.failed = true;
        Debug::LogError("The scene shader for \"" + SceneDefines(variant) +
                        "\" is not drawn: " + error);
        return p;
    }
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = at("uModel");
    p.view = at("uView");
    p.projection = at("uProjection");
    p.normalMatrix = at("uNormalMatrix");
    p.uvTransform = at("uUvTransform");
    p.texture = at("uTexture");
    p.color = at("uColor");
    p.emission = at("uEmission");
    p.lightDirection = at("uLightDirection");
    p.lightColor = at("uLightColor");
    p.ambient = at("uAmbient");
    p.skyLight = at("uSkyLight");
    p.groundLight = at("uGroundLight");
    p.cameraPosition = at("uCameraPosition");
    p.skyDirection = at("uSkyDirection");
    p.hemisphere = at("uHemisphere");
    p.rim = at("uRim");
    p.specular = at("uSpecular");
    p.fogColor = at("uFogColor");
    p.fogRange = at("uFogRange");
    p.screenTint = at("uScreenTint");
    p.fadeRange = at("uFadeRange");
    p.textureMean = at("uTextureMean");
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
    bound_ = &p;
    return p;
}

bool GlRenderer::UseMaterial(const Material& material, const Texture* standIn, bool fog) {
    const Texture* texture = material.mainTexture != nullptr ? material.mainTexture.get() : standIn;
    // The white stand-in of a missing texture samples as no texture at all.
    if (texture == Texture::White().get()) texture = nullptr;
    const RenderSettings& settings = RenderSettings::Current();
    const unsigned variant = SceneVariant(material, texture != nullptr, settings.fog && fog);
    SceneProgram* program = &scene_[variant];
    if (program->id == 0) {
        // A variant not built yet is stood in for by one that draws the same pixels with more
        // work: the white texture sampled where the material has none, the fog where none of
        // the mesh is in it. It is built before the next frame; a frame that brings many new
        // materials (the first above all) builds, and the driver compiles, a few broad variants
        // instead of every exact one. A variant that does not build keeps its stand-in.
        const bool fogged = settings.fog && material.fog;
        const unsigned broad = variant | kSceneTextured | (fogged ? kSceneFog : 0u);
        if (broad != variant) {
            if (!program->failed) pendingVariants_ |= 1u << variant;
            program = &scene_[broad];
            if (texture == nullptr) texture = Texture::White().get();
        }
    }
    SceneProgram& p = Program(static_cast<unsigned>(program - scene_.data()));
    if (p.id == 0) return false;
    if (&p != bound_) {
        glUseProgram(p.id);
        bound_ = &p;
    }
    if (p.camera != cameraSerial_) {
        p.camera = cameraSerial_;
        const CameraUniforms& c = camera_;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(c.view));
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(c.projection));
        glUniform3fv(p.lightDirection, 1, glm::value_ptr(c.lightDirection));
        glUniform3fv(p.lightColor, 1, glm::value_ptr(c.lightColor));
        glUniform3fv(p.ambient, 1, glm::value_ptr(Vector3(settings.ambientLight)));
        glUniform3fv(p.skyLight, 1, glm::value_ptr(Vector3(settings.ambientSkyLight)));
        glUniform3fv(p.groundLight, 1, glm::value_ptr(Vector3(settings.ambientGroundLight)));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(c.eye));
        glUniform3fv(p.skyDirection, 1, glm::value_ptr(c.skyDirection));
        glUniform4fv(p.fogColor, 1, glm::value_ptr(settings.fogColor));
        const Vector2 fogRange(settings.fogStartDistance, settings.fogEndDistance);
        glUniform2fv(p.fogRange, 1, glm::value_ptr(fogRange));
    }
    glUniform4fv(p.color, 1, glm::value_ptr(material.color));
    glUniform4fv(p.emission, 1, glm::value_ptr(material.emissionColor));
    // At their defaults the extras are exactly off: no hemisphere, a rim of strength 0.
    glUniform1f(p.hemisphere, std::clamp(material.hemisphere, 0.0f, 1.0f));
    const Vector4 rim(Vector3(material.rimColor) * std::max(material.rim, 0.0f),
                      std::max(material.rimPower, 0.01f));
    glUniform4fv(p.rim, 1, glm::value_ptr(rim));
    glUniform2f(p.specular, std::max(material.specular, 0.0f), std::max(material.shininess, 1.0f));
    // A folded veil tints what is blended over the tinted scene as it tints the scene, and only
    // dims what is added to it (its colour is in the scene already).
    const Vector4 tint = material.shading == Shading::Additive
                             ? Vector4(0.0f, 0.0f, 0.0f, screenTint_.a)
                             : screenTint_;
    glUniform4fv(p.screenTint, 1, glm::value_ptr(tint));
    if (texture != nullptr) {
        const Vector4 uv(material.mainTextureScale, material.mainTextureOffset);
        glUniform4fv(p.uvTransform, 1, glm::value_ptr(uv));
        BindTexture(texture, GL_TEXTURE0);
        if (p.fadeRange >= 0) {
            glUniform2f(p.fadeRange, material.textureFadeStart, material.textureFadeEnd);
            glUniform3fv(p.textureMean, 1, glm::value_ptr(MeanColour(*texture)));
        }
    }
    if (material.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    switch (material.shading) {
        case Shading::Lit:
        case Shading::Unlit:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case Shading::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case Shading::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    return true;
}

bool GlRenderer::BindTarget(const RenderTexture* target, int& width, int& height) {
    if (target == nullptr) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = width_;
        height = height_;
        return true;
    }
    RenderTexture::FramebufferState& fb = target->target;
    if (fb.context != context_) fb = RenderTexture::FramebufferState{context_};
    BindTexture(target, GL_TEXTURE0);
    if (fb.framebuffer == 0) {
        glGenFramebuffers(1, &fb.framebuffer);
        glGenRenderbuffers(1, &fb.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target->width(),
                              target->height());
        glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               target->gpu.handle, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError(
                "A render texture cannot be drawn into; its camera draws to the screen.");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            width = width_;
            height = height_;
            return true;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);
    width = target->width();
    height = target->height();
    return false;
}

// A camera's rect (fractions) of a target area, in whole pixels.
PixelRect CameraArea(const CameraRect& rect, const PixelRect& target) {
    const auto w = static_cast<float>(target.width);
    const auto h = static_cast<float>(target.height);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    const int left = static_cast<int>(std::lround(x0 * w));
    const int bottom = static_cast<int>(std::lround(y0 * h));
    return {target.x + left, target.y + bottom, static_cast<int>(std::lround(x1 * w)) - left,
            static_cast<int>(std::lround(y1 * h)) - bottom};
}

// [SECTION] A frame: cameras, draw items, particles, UI

void GlRenderer::Render(World& /*world*/, const UiDrawList* ui) {
    FreeReleased();
    stats_ = {};
    // One variant stood in for last frame is built now: its driver compile then falls in this
    // frame, the others' in the frames after.
    if (pendingVariants_ != 0) {
        const auto variant = static_cast<unsigned>(std::countr_zero(pendingVariants_));
        pendingVariants_ &= pendingVariants_ - 1;
        Program(variant);
    }
    cameras_.assign(RenderList<Camera>::Items().begin(), RenderList<Camera>::Items().end());
    // Insertion sort: stable and in place (std::stable_sort takes a buffer from the heap), and
    // there are a handful of cameras.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }
    for (SkinnedMeshRenderer* skinned : RenderList<SkinnedMeshRenderer>::Items())
        skinned->UpdateSkin();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // What no camera covers starts black: the bars beside the game's screen, the rest of a
    // camera that draws to part of it, the whole screen when no camera draws to it. Every clear
    // writes alpha 1 (but one under an opaque backdrop over the whole game's screen, which
    // clears depth alone: the backdrop paints every pixel of it at once, opaque), and nothing
    // after it lowers alpha (the scene's draws leave it alone, the UI's blending only adds
    // coverage), so the screen stays opaque and a screenshot of it shows what the player sees.
    bool uncovered = viewport_ != PixelRect{0, 0, width_, height_} ||
                     std::none_of(cameras_.begin(), cameras_.end(), [](const Camera* camera) {
                         return camera->targetTexture == nullptr;
                     });
    // The backdrop goes on the screen right after the first camera to it has cleared it.
    const std::size_t backdrop =
        ui != nullptr ? std::min(ui->backdropCommands, ui->commands.size()) : std::size_t{0};
    // Under a UI quad that hides the whole screen (a popup's still) neither the cameras to the
    // screen nor the UI before it would show: none of them is drawn.
    const std::optional<std::size_t> cover =
        ui != nullptr
            ? ui->Cover(static_cast<float>(viewport_.width), static_cast<float>(viewport_.height))
            : std::nullopt;
    bool uiUploaded = false;
    bool backdropDrawn = backdrop == 0 || cover;
    const bool opaqueBackdrop =
        backdrop > 0 && (ScreenVeilOf(*ui, 0, viewport_.width, viewport_.height) & 0xFFu) == 0xFFu;
    for (const Camera* camera : cameras_) {
        if (camera->targetTexture == nullptr && camera->rect != CameraRect{}) uncovered = true;
    }
    // A veil of one colour over the whole game screen, right over the scene, costs a blended
    // pass over every pixel. Folded in, it tints the scene's shaders and the clears of the
    // screen instead, which blends to the same picture for free. Not under a backdrop: the
    // UI's shaders take no tint.
    veil_ = Vector4(0.0f);
    veilCommand_ = backdrop;
    if (ui != nullptr && backdrop == 0) {
        const std::uint32_t rgba =
            ScreenVeilOf(*ui, veilCommand_, viewport_.width, viewport_.height);
        veil_ =
            Vector4(static_cast<float>(rgba >> 24 & 0xFF), static_cast<float>(rgba >> 16 & 0xFF),
                    static_cast<float>(rgba >> 8 & 0xFF), static_cast<float>(rgba & 0xFF)) /
            255.0f;
    }
    auto veiled = [this](const Color& c) {
        return Color(glm::mix(Vector3(c), Vector3(veil_), veil_.a), 1.0f);
    };
    if (uncovered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (veil_.a > 0.0f) {
            // The veil covers the game's screen, not the bars beside it.
            const Color black = veiled(kColorBlack);
            glEnable(GL_SCISSOR_TEST);
            glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
            glClearColor(black.r, black.g, black.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    for (const Camera* camera : cameras_) {
        // The camera's part of its target: of the game's viewport on the screen, of the whole
        // texture otherwise. Clearing obeys only the scissor, which keeps it to that part too.
        int targetWidth = 0;
        int targetHeight = 0;
        const bool toScreen = BindTarget(camera->targetTexture.get(), targetWidth, targetHeight);
        if (toScreen && cover) continue;
        const PixelRect target = toScreen ? viewport_ : PixelRect{0, 0, targetWidth, targetHeight};
        const PixelRect area = CameraArea(camera->rect, target);
        if (area.width <= 0 || area.height <= 0) continue;
        glViewport(area.x, area.y, area.width, area.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.width, area.height);
        glDepthMask(GL_TRUE);
        screenTint_ = toScreen ? veil_ : Vector4(0.0f);
        const Color bg = toScreen ? veiled(camera->backgroundColor) : camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        const bool painted = toScreen && !backdropDrawn && opaqueBackdrop;
        if (camera->clearFlags == CameraClearFlags::SolidColor && !painted) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (camera->clearFlags != CameraClearFlags::Nothing) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        if (toScreen && !backdropDrawn) {
            glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
            DrawUi(*ui, 0, backdrop, true);
            uiUploaded = backdropDrawn = true;
            glViewport(area.x, area.y, area.width, area.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(area.x, area.y, area.width, area.height);
        }
        const float aspect =
            static_cast<float>(area.width) / static_cast<float>(std::max(1, area.height));
        RenderCamera(*camera, camera->ViewMatrix(), camera->ProjectionMatrix(aspect));
        glDisable(GL_SCISSOR_TEST);
        ++stats_.cameras;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (!backdropDrawn) {
        DrawUi(*ui, 0, backdrop, true);
        uiUploaded = true;
    }
    const std::size_t over = cover.value_or(backdrop);
    if (ui != nullptr && ui->commands.size() > over)
        DrawUi(*ui, over, ui->commands.size(), !uiUploaded);
    glViewport(0, 0, width_, height_);
    glBindVertexArray(0);
}

void GlRenderer::SetViewport(const PixelRect& viewport) {
    const int x = std::clamp(viewport.x, 0, width_ - 1);
    const int y = std::clamp(viewport.y, 0, height_ - 1);
    viewport_ = {x, y, std::clamp(viewport.width, 1, width_ - x),
                 std::clamp(viewport.height, 1, height_ - y)};
}

void GlRenderer::RenderCamera(const Camera& camera, const Matrix4& view,
                              const Matrix4& projection) {
    opaque_.clear();
    transparent_.clear();
    const Vector3 eye(glm::inverse(view)[3]);
    auto collect = [&](const Mesh* mesh, const Material* material, const Matrix4& model) {
        if (mesh == nullptr || material == nullptr) return;
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center(), 1.0f));
        const float scale =
            std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                      glm::length(Vector3(model[2]))});
        // Scaled to nothing on every axis (a ring waiting to grow in), a mesh covers no pixel,
        // yet each of its triangles would still be set up: it is not drawn. Flat on one axis
        // only, it still shows.
        if (scale == 0.0f) return;
        const float distance = glm::distance(centre, eye);
        DrawItem item{mesh,
                      material,
                      model,
                      {material->renderQueue, distance, opaque_.size() + transparent_.size()},
                      distance + glm::length(mesh->bounds().size()) * 0.5f * scale};
        const bool blended =
            material->shading == Shading::Transparent || material->shading == Shading::Additive;
        (blended ? transparent_ : opaque_).push_back(item);
    };
    for (const MeshRenderer* renderer : RenderList<MeshRenderer>::Items()) {
        const auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
        if (filter == nullptr) continue;
        collect(filter->mesh.get(), renderer->sharedMaterial.get(),
                renderer->transform().localToWorldMatrix());
    }
    for (const SkinnedMeshRenderer* renderer : RenderList<SkinnedMeshRenderer>::Items()) {
        // Skinned vertices are in world space already.
        collect(renderer->skinnedMesh().get(), renderer->sharedMaterial.get(), Matrix4(1.0f));
    }
    // std::sort with the enabling order as the last key: stable without stable_sort's heap buffer.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const DrawItem& a, const DrawItem& b) { return OpaqueDrawsBefore(a.key, b.key); });
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        return BlendedDrawsBefore(a.key, b.key);
    });

    UseCamera(view, projection, eye);
    // The view's six planes (left, right, bottom, top, near, far), inside where positive.
    const glm::mat4 clip = projection * view;
    const glm::vec4 row3 = glm::row(clip, 3);
    for (int i = 0; i < 6; ++i) {
        const glm::vec4 plane = row3 + (i % 2 == 0 ? 1.0f : -1.0f) * glm::row(clip, i / 2);
        frustum_[static_cast<std::size_t>(i)] = plane / glm::length(glm::vec3(plane));
    }

    // A mesh's colour alpha says how it blends, not how see-through the frame is: alpha keeps
    // the clear's 1.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawItems(opaque_, view, projection);
    DrawItems(transparent_, view, projection);
    DrawParticles(camera, view, projection);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::UseCamera(const Matrix4& view, const Matrix4& projection, const Vector3& eye) {
    CameraUniforms& c = camera_;
    c.view = view;
    c.projection = projection;
    c.eye = eye;
    c.lightDirection = {0.0f, -1.0f, 0.0f};
    c.lightColor = Vector3(0.0f);
    if (!RenderList<Light>::Items().empty()) {
        const Light& light = *RenderList<Light>::Items().front();
        c.lightDirection = glm::normalize(light.transform().forward());
        c.lightColor = Vector3(light.color) * light.intensity;
    }
    // The hemisphere's sky is above the view, not the world: a road that banks, twists or loops
    // stays lit from the top of the screen, as the player sees it (the view's second row is the
    // camera's up in world space).
    c.skyDirection = Vector3(view[0][1], view[1][1], view[2][1]);
    ++cameraSerial_;
    // Another program (the UI's) may be bound since the last camera.
    bound_ = nullptr;
}

void GlRenderer::DrawItems(std::vector<DrawItem>& items, const Matrix4&, const Matrix4&) {
    const Material* current = nullptr;
    bool currentFog = false;
    // No pixel of a mesh wholly nearer than the fog's start is fogged (its view depth is at most
    // its distance), so it is drawn without the fog's work: most of the road's pixels are near.
    const float fogStart = RenderSettings::Current().fogStartDistance;
    for (const DrawItem& item : items) {
        if (!PrepareMesh(*item.mesh, item.material->name.c_str())) continue;
        if (OutsideView(item)) continue;
        const bool fog = item.reach > fogStart;
        if (item.material != current || fog != currentFog) {
            current = UseMaterial(*item.material, nullptr, fog) ? item.material : nullptr;
            currentFog = fog;
            if (current == nullptr) continue;
        }
        glUniformMatrix4fv(bound_->model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (bound_->normalMatrix >= 0) {
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
            glUniformMatrix3fv(bound_->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        }
        glBindVertexArray(item.mesh->gpu.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->triangles.size()),
                       GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(item.mesh->triangles.size() / 3);
    }
}

bool GlRenderer::OutsideView(const DrawItem& item) const {
    // The sphere round the mesh as uploaded, in the world: a draw wholly beyond one plane of the
    // view reaches no pixel, yet the driver would still shade and clip every vertex of it.
    const Mesh::GpuState& gpu = item.mesh->gpu;
    const Vector3 centre = Vector3(item.model * Vector4(gpu.centre, 1.0f));
    const float scale =
        std::max({glm::length(Vector3(item.model[0])), glm::length(Vector3(item.model[1])),
                  glm::length(Vector3(item.model[2]))});
    const float radius = gpu.radius * scale;
    for (const glm::vec4& plane : frustum_) {
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return true;
    }
    return false;
}

void GlRenderer::DrawParticles(const Camera& camera, const Matrix4&, const Matrix4&) {
    const Vector3 right = camera.transform().right();
    const Vector3 up = camera.transform().up();
    const Vector3 toCamera = -camera.transform().forward();
    for (const ParticleSystem* system : RenderList<ParticleSystem>::Items()) {
        const int count = system->particleCount();
        if (count == 0 || system->material == nullptr) continue;
        particleVertices_.clear();
        particleIndices_.clear();
        const Matrix4 local =
            system->worldSpace ? Matrix4(1.0f) : system->transform().localToWorldMatrix();
        const ParticleSystem::Particle* particles = system->particles();
        const ParticleRenderMode mode = system->renderMode;
        // A flat system's particles lie in its own plane, whatever the camera.
        const Vector3 flatRight = system->transform().right();
        const Vector3 flatUp = system->transform().forward();
        const Vector3 flatNormal = system->transform().up();
        const ParticleOutlineShape outline = OutlineShape(system->outline);
        for (int i = 0; i < count; ++i) {
            const ParticleSystem::Particle& p = particles[i];
            const float size = p.size * system->SizeFactor(p) * 0.5f;
            Color color = p.color;
            color.a *= system->AlphaFactor(p);
            const Vector3 centre = Vector3(local * Vector4(p.position, 1.0f));
            Vector3 r{0.0f};
            Vector3 u{0.0f};
            Vector3 normal = toCamera;
            if (mode == ParticleRenderMode::Stretched) {
                // Along the motion as the camera sees it; a particle moving straight at the
                // camera shows as a dot.
                const Vector3 velocity =
                    system->worldSpace ? p.velocity : Vector3(local * Vector4(p.velocity, 0.0f));
                Vector3 along = velocity - toCamera * glm::dot(velocity, toCamera);
                const float length = glm::length(along);
                along = length > 1e-4f ? along / length : up;
                const float half = size * system->lengthScale +
                                   glm::length(velocity) * system->velocityScale * 0.5f;
                r = glm::cross(along, toCamera) * size;
                u = along * half;
            } else {
                const float turn = glm::radians(p.rotation);
                const float c = std::cos(turn);
                const float s = std::sin(turn);
                const Vector3 axisX = mode == ParticleRenderMode::Flat ? flatRight : right;
                const Vector3 axisY = mode == ParticleRenderMode::Flat ? flatUp : up;
                if (mode == ParticleRenderMode::Flat) normal = flatNormal;
                const float width = size * system->FlutterFactor(p);
                r = (axisX * c + axisY * s) * width;
                u = (axisY * c - axisX * s) * size;
            }
            const auto base = static_cast<std::uint32_t>(particleVertices_.size());
            for (const OutlinePoint& o : outline.points)
                particleVertices_.push_back({centre + r * o.x + u * o.y,
                                             normal,
                                             {(o.x + 1.0f) * 0.5f, (o.y + 1.0f) * 0.5f},
                                             color});
            for (const std::uint8_t k : outline.triangles)
                particleIndices_.push_back(base + k);
        }
        // A particle without a texture of its own is a soft dot.
        if (!UseMaterial(*system->material, Texture::SoftDot().get())) continue;
        glDisable(GL_CULL_FACE);
        const Matrix4 identity(1.0f);
        glUniformMatrix4fv(bound_->model, 1, GL_FALSE, glm::value_ptr(identity));
        const glm::mat3 normalIdentity(1.0f);
        glUniformMatrix3fv(bound_->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                     particleVertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleIndices_.size() * sizeof(std::uint32_t)),
                     particleIndices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices_.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.drawCalls;
        stats_.triangles += count * static_cast<int>(outline.triangles.size() / 3);
    }
}

void GlRenderer::DrawUi(const UiDrawList& ui, std::size_t first, std::size_t last, bool upload) {
    for (const UiProgram& p : ui_) {
        glUseProgram(p.id);
        // UI pixels are the game's screen, from its top left corner; the viewport places them.
        glUniform2f(p.screen, static_cast<float>(viewport_.width),
                    static_cast<float>(viewport_.height));
        glUniform1i(p.texture, 0);
    }
    const UiProgram* bound = &ui_.back();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over what is there; coverage only adds, so the frame stays opaque (a
    // screenshot or a still of it shows what the player sees).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    if (upload) {
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                     ui.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                     ui.indices.data(), GL_STREAM_DRAW);
    }
    for (std::size_t i = first; i < last; ++i) {
        const UiDrawCommand& command = ui.commands[i];
        // A folded veil is in the scene already.
        const std::uint32_t skip = veil_.a > 0.0f && i == veilCommand_ ? 6u : 0u;
        if (command.indexCount <= skip) continue;
        if (command.clip.empty()) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(viewport_.x + command.clip.x,
                      viewport_.y + viewport_.height - (command.clip.y + command.clip.height),
                      command.clip.width, command.clip.height);
        }
        const UiFill fill = UiFillOf(command.texture);
        const UiProgram& program = ui_[static_cast<std::size_t>(fill)];
        if (&program != bound) {
            glUseProgram(program.id);
            bound = &program;
        }
        if (fill != UiFill::Colour) BindTexture(command.texture, GL_TEXTURE0);
        const std::uint32_t start = command.firstIndex + skip;
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount - skip), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(start) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// [SECTION] Errors and read-back

// Drains GL's error flags; the first time a kind of error shows, one warning says where.
bool CheckErrors(const char* where) {
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        clean = false;
        static std::array<GLenum, 8> seen{};
        if (std::find(seen.begin(), seen.end(), error) != seen.end()) continue;
        for (GLenum& slot : seen) {
            if (slot == 0) {
                slot = error;
                break;
            }
        }
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
        Debug::LogWarning(std::string("GL error ") + code + " while " + where + ".");
    }
    return clean;
}

// GL reads the bottom row first; pictures keep the top row first.
void FlipRows(Picture& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height / 2; ++y) {
        auto top =
            image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom =
            image.rgba.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.height - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

bool ReadFramebuffer(GLuint framebuffer, int width, int height, Picture& out) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FlipRows(out);
    return CheckErrors("reading a frame back");
}

bool GlRenderer::ReadPixels(Picture& out) {
    return ReadFramebuffer(0, width_, height_, out);
}

bool GlRenderer::ReadPixels(const RenderTexture& texture, Picture& out) {
    if (texture.target.framebuffer == 0) return false;
    return ReadFramebuffer(texture.target.framebuffer, texture.width(), texture.height(), out);
}

}  // namespace

// [SECTION] Creation

std::unique_ptr<Renderer> CreateGlRenderer(int width, int height, std::string* error) {
    auto renderer = std::make_unique<GlRenderer>(std::max(1, width), std::max(1, height));
    std::string why;
    if (!renderer->Init(&why)) {
        if (error != nullptr) *error = why;
        return nullptr;
    }
    return renderer;
}

}  // namespace engine
