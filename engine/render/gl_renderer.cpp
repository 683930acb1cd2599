// GlRenderer: OpenGL 3.3 core drawing of views and screen layers, with GPU copies of meshes,
// textures and shader programs kept per resource and dropped when unused for a while. Views are
// drawn in the depth-friendly order of draw_order, each opaque surface by its shader built without
// its cut-out when the surface has nothing to cut out.
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/closed_shells.h"
#include "engine/render/draw_order.h"
#include "engine/render/mesh.h"
#include "engine/render/resource_file.h"
#include "engine/render/shader_material.h"
#include "engine/render/shell_cache.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr uint64_t UNUSED_FRAMES_BEFORE_RELEASE = 120;
constexpr int MAX_INCLUDE_DEPTH = 4;
constexpr int VERTEX_FLOATS = 16;     // position 3, normal 3, uv 2, colour 4, custom0 4
constexpr int VERTEX2D_FLOATS = 8;    // position 2, uv 2, colour 4
// Interpolation can land a hair below the corner values: a draw counts as unable to cut out only
// when its alpha factors clear the shader's cut-out by this much.
constexpr float CUT_OUT_MARGIN = 1.0f / 255.0f;

// A build of a shader is named by a bit set: CUT_OUT for its cut-out, then one bit per switch.
constexpr int CUT_OUT = 1;
constexpr int FIRST_SWITCH_BIT = 1;
constexpr size_t MAX_SWITCHES = 30;

// Whether a parameter value holds a switch's idle value.
bool is_idle(const ShaderValue& v, float idle) {
    if (auto b = std::get_if<bool>(&v)) return float(*b ? 1 : 0) == idle;
    if (auto i = std::get_if<int>(&v)) return float(*i) == idle;
    if (auto f = std::get_if<float>(&v)) return *f == idle;
    if (auto c = std::get_if<Color>(&v)) return *c == Color(idle);
    if (auto v3 = std::get_if<Vec3>(&v)) return *v3 == Vec3(idle);
    if (auto v2 = std::get_if<Vec2>(&v)) return *v2 == Vec2(idle);
    return false;
}

// The switches a material, the draw's modulate colour and a screen batch's texture turn on, as
// variant bits.
int switch_bits(const Shader& shader, const ShaderMaterial* m, const Color& modulate, bool batch_texture = false) {
    int bits = 0;
    const auto& switches = shader.switches();
    for (size_t i = 0; i < switches.size() && i < MAX_SWITCHES; ++i) {
        const ShaderSwitch& sw = switches[i];
        bool on = false;
        if (std::strcmp(sw.parameter, "u_modulate") == 0) {
            on = modulate != Color(sw.idle);
        } else if (std::strcmp(sw.parameter, "u_texture") == 0) {
            on = batch_texture;
        } else if (const ShaderValue* v = m ? m->shader_parameter(sw.parameter) : nullptr) {
            on = !is_idle(*v, sw.idle);
        }
        if (on) bits |= 1 << (FIRST_SWITCH_BIT + int(i));
    }
    return bits;
}

// Whether a build moves vertices off the mesh's own places (a shell's bounds do not hold then).
bool moves_vertices(const Shader& shader, int variant) {
    const auto& switches = shader.switches();
    for (size_t i = 0; i < switches.size() && i < MAX_SWITCHES; ++i)
        if (switches[i].moves_vertices && (variant & (1 << (FIRST_SWITCH_BIT + int(i))))) return true;
    return false;
}

// The palette a skinned draw gets when its material sets none.
const std::vector<Mat4>& identity_palette() {
    static const std::vector<Mat4> identity(ShaderMaterial::PALETTE_SIZE, Mat4(1.0f));
    return identity;
}

// The joint palette of a build whose only vertex move is the palette skin, which carries each vertex
// by the joint its first custom channel names; nullptr for builds that move vertices otherwise.
const std::vector<Mat4>* skin_palette(const Shader& shader, const ShaderMaterial& m, int variant) {
    const auto& switches = shader.switches();
    bool skinned = false;
    for (size_t i = 0; i < switches.size() && i < MAX_SWITCHES; ++i) {
        if (!switches[i].moves_vertices || !(variant & (1 << (FIRST_SWITCH_BIT + int(i))))) continue;
        if (std::strcmp(switches[i].define, Shader::PALETTE_SKIN.define) != 0) return nullptr;
        skinned = true;
    }
    if (!skinned) return nullptr;
    const ShaderValue* v = m.shader_parameter(Shader::PALETTE_PARAMETER);
    if (!v) return &identity_palette();
    return std::get_if<std::vector<Mat4>>(v);
}

// The joint the skin's vertex stage reads from a corner's first custom channel.
int skin_joint(float channel0) { return std::clamp(int(channel0 + 0.5f), 0, ShaderMaterial::PALETTE_SIZE - 1); }

// The eye in a space `to_world` carries to the world, and the near reach as a distance there (the
// inverse's size bounds how much `to_world` can shrink a length).
std::pair<Vec3, float> eye_in(const Mat4& to_world, const Vec3& eye, float reach) {
    const Mat4 inverse = glm::inverse(to_world);
    const glm::mat3 inv3(inverse);
    const float stretch = std::sqrt(glm::dot(inv3[0], inv3[0]) + glm::dot(inv3[1], inv3[1]) + glm::dot(inv3[2], inv3[2]));
    return {Vec3(inverse * Vec4(eye, 1.0f)), reach * stretch};
}

// Whether the eye stays clear of every closed shell of a palette-skinned surface, each carried by
// its joint, and all are carried the same way round; `mirrored` then says which.
bool clear_of_skinned_shells(const std::vector<Aabb>& shells, const std::vector<float>& shell_channel0,
                             const std::vector<Mat4>& palette, const Mat4& model, const Vec3& eye, float reach,
                             bool& mirrored) {
    for (size_t i = 0; i < shells.size(); ++i) {
        const float channel0 = i < shell_channel0.size() ? shell_channel0[i] : std::nanf("");
        if (!std::isfinite(channel0)) return false;   // a shell the skin bends
        const int joint = skin_joint(channel0);
        if (size_t(joint) >= palette.size()) return false;
        const Mat4 to_world = model * palette[size_t(joint)];
        const float det = glm::determinant(glm::mat3(to_world));
        if (!std::isfinite(det) || det == 0.0f) return false;
        if (i == 0) mirrored = det < 0.0f;
        else if ((det < 0.0f) != mirrored) return false;
        const auto [local_eye, margin] = eye_in(to_world, eye, reach);
        if (!ClosedShells::outside(shells[i], local_eye, margin)) return false;
    }
    return true;
}

// How far from the eye the near plane's corners lie (what a shell must keep clear of so that its
// near faces are not cut off); 0 when the projection is not a perspective one.
float near_reach(const Mat4& projection) {
    if (projection[2][3] != -1.0f || projection[3][3] != 0.0f) return 0.0f;
    const float near = projection[3][2] / (projection[2][2] - 1.0f);
    const float tx = 1.0f / projection[0][0], ty = 1.0f / projection[1][1];
    return std::abs(near) * std::sqrt(1.0f + tx * tx + ty * ty);
}

// The builds every level draws, by their switches' defines: made with the renderer (while the first
// scene loads on the main thread) so that no frame builds them as they first show, whether in the
// first scene's own warm-up or later (a tint a character takes, the veil's iris, a fading surface).
struct PreparedBuild {
    const char* shader;
    std::array<const char*, 2> defines;   // nullptr: no more
};
constexpr PreparedBuild PREPARED_BUILDS[] = {
    {"shaders/retro_opaque", {}},
    {"shaders/retro_opaque", {"SKINNED"}},
    {"shaders/retro_opaque", {"TEXTURED"}},
    {"shaders/retro_opaque", {"SKINNED", "TINTED"}},
    {"shaders/retro_blend", {}},
    {"shaders/retro_add", {}},
    {"shaders/original_sky", {}},
    {"shaders/sprite3d", {}},
    {"shaders/restart_iris", {}},
};

// The variant bits of a build with the named switches on (a name the shader lacks turns nothing on).
int variant_of(const Shader& shader, const std::array<const char*, 2>& defines) {
    int bits = 0;
    const auto& switches = shader.switches();
    for (const char* define : defines)
        for (size_t i = 0; define && i < switches.size() && i < MAX_SWITCHES; ++i)
            if (std::strcmp(switches[i].define, define) == 0) bits |= 1 << (FIRST_SWITCH_BIT + int(i));
    return bits;
}

// The "#define" lines of a build.
std::string variant_defines(const Shader& shader, int variant) {
    std::string defines;
    if (variant & CUT_OUT) defines += "#define CUT_OUT_ALPHA " + std::to_string(shader.state().cut_out_alpha) + "\n";
    const auto& switches = shader.switches();
    for (size_t i = 0; i < switches.size() && i < MAX_SWITCHES; ++i)
        if (variant & (1 << (FIRST_SWITCH_BIT + int(i)))) defines += std::string("#define ") + switches[i].define + "\n";
    return defines;
}

struct Uniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    GLint size = 1;
    int unit = -1;                    // samplers
    std::array<float, 16> float_default{};
    std::array<GLint, 4> int_default{};
};

struct Program {
    GLuint id = 0;
    bool failed = false;
    std::vector<Uniform> params;      // uniforms a material can set
    GLint u_model = -1, u_view = -1, u_projection = -1, u_uv_rect = -1, u_modulate = -1, u_ambient = -1,
          u_screen_size = -1, u_texture = -1;
    int next_unit = 0;
};

struct GpuSurface {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    bool indexed = false;
    float min_alpha = 1.0f;           // the lowest vertex alpha
    // The closed shells (ClosedShells), drawn from their own regrouped index list and vertex array:
    // outward shells, inward shells, the rest.
    GLuint shell_vao = 0, shell_ebo = 0;
    GLsizei outward_count = 0, inward_count = 0;
    std::vector<Aabb> shells;
    std::vector<float> shell_channel0;   // ClosedShells::shared_channel0
};

struct GpuMesh {
    uint64_t version = 0;
    uint64_t last_used = 0;
    std::vector<GpuSurface> surfaces;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t last_used = 0;
    glm::ivec2 size{0};
    float min_alpha = 1.0f;           // the lowest texel alpha
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
    uint64_t last_used = 0;
};

bool ends_with(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Reads a shader file and splices in its `#include "name"` lines (names relative to its folder).
std::optional<std::string> load_source(const std::string& file, int depth) {
    auto text = resource_file::read_text(file);
    if (!text) return std::nullopt;
    std::string dir = file.substr(0, file.find_last_of('/') + 1);
    std::string out;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("#include \"", 0) == 0 && depth < MAX_INCLUDE_DEPTH) {
            size_t close = line.find('"', 10);
            std::string name = line.substr(10, close == std::string::npos ? std::string::npos : close - 10);
            if (name.find("..") != std::string::npos) return std::nullopt;
            auto inc = load_source(dir + name, depth + 1);
            if (!inc) {
                Log::warning("GlRenderer: " + file + " includes missing " + name);
                return std::nullopt;
            }
            out += *inc + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

GLuint compile_stage(GLenum stage, const std::string& defines, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* stage_define = stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "#define FRAGMENT\n";
    const char* parts[4] = {"#version 330 core\n", stage_define, defines.c_str(), source.c_str()};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::warning("GlRenderer: shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                     " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A texture of the same size keeps its storage and takes the new texels in place.
void upload_image(GLuint id, const Image& img, bool same_size) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (same_size)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, img.data().data());
}

float min_alpha(const Image& img) {
    uint8_t lowest = 255;
    const std::vector<uint8_t>& d = img.data();
    for (size_t i = 3; i < d.size() && lowest > 0; i += 4) lowest = std::min(lowest, d[i]);
    return float(lowest) / 255.0f;
}

// The 3D vertex layout over the bound array buffer, in the bound vertex array.
void bind_vertex_layout() {
    const int sizes[5] = {3, 3, 2, 4, 4};
    const int offsets[5] = {0, 3, 6, 8, 12};
    for (int k = 0; k < 5; ++k) {
        glEnableVertexAttribArray(GLuint(k));
        glVertexAttribPointer(GLuint(k), sizes[k], GL_FLOAT, GL_FALSE, VERTEX_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(uintptr_t(offsets[k] * sizeof(float))));
    }
}

void release_surface(GpuSurface& s) {
    if (s.shell_ebo) glDeleteBuffers(1, &s.shell_ebo);
    if (s.shell_vao) glDeleteVertexArrays(1, &s.shell_vao);
    if (s.ebo) glDeleteBuffers(1, &s.ebo);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    s = GpuSurface();
}

void release_target(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = GpuTarget();
}

bool ensure_target(GpuTarget& t, glm::ivec2 size) {
    if (t.fbo && t.size == size) return true;
    release_target(t);
    t.size = size;
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::warning("GlRenderer: off-screen buffer is incomplete");
    return ok;
}

void apply_state(const RenderState& s, bool at_far_plane) {
    if (s.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (s.blend == BlendMode::Add) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (s.depth_test) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(s.depth_write ? GL_TRUE : GL_FALSE);
    if (s.cull_back) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    // At the far plane a fragment passes only where the depth buffer still holds its clear value.
    glDepthRange(at_far_plane ? 1.0 : 0.0, 1.0);
    glDepthFunc(at_far_plane ? GL_LEQUAL : GL_LESS);
}
}  // namespace

// What the last draw of a view left bound, so that unchanged uniforms are not sent again.
struct DrawCursor {
    const Program* program = nullptr;
    const ShaderMaterial* material = nullptr;
    uint64_t material_version = 0;
    const DrawItem* item = nullptr;
    bool at_far_plane = false;
};

// One draw of a view: an item with the material and build it is drawn with.
struct ViewDraw {
    const DrawItem* item = nullptr;
    const ShaderMaterial* material = nullptr;
    const GpuSurface* surface = nullptr;
    int variant = 0;
    bool skip_far_faces = false;      // the eye is outside the surface's closed shells
    bool mirrored = false;            // ...which the draw turns inside out (a mirroring transform)
};

struct GlRenderer::Impl {
    std::map<std::pair<uint64_t, int>, Program> programs;   // by shader id and variant
    std::map<uint64_t, GpuMesh> meshes;
    std::map<uint64_t, GpuTexture> textures;
    std::map<uint64_t, GpuTarget> targets;
    GpuTarget main;
    GLuint white = 0;
    GLuint samplers[2][2] = {};        // [linear][clamp]
    GLuint vao2d = 0, vbo2d = 0;
    std::shared_ptr<Shader> canvas_shader = Shader::load("shaders/canvas");
    std::shared_ptr<ShaderMaterial> fallback_material = ShaderMaterial::create("shaders/retro_opaque");
    glm::ivec2 window{1, 1};
    bool keep_copy = false;            // draw into `main` and copy it to the window at the frame's end
    bool clear_pending = false;        // the frame's buffer is not cleared yet
    bool warming_up = false;           // set_warming_up's one-pixel scissor is on
    ShellCache found_shells;           // found ahead of the warm-up (adopt_shells)
    uint64_t frame = 0;
    int draw_calls = 0;
    int draw_calls_before_warm_up = 0;
    int last_draw_calls = 0;

    ~Impl() {
        for (auto& [id, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        for (auto& [id, m] : meshes)
            for (auto& s : m.surfaces) release_surface(s);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [id, t] : targets) release_target(t);
        release_target(main);
        if (white) glDeleteTextures(1, &white);
        glDeleteSamplers(4, &samplers[0][0]);
        if (vbo2d) glDeleteBuffers(1, &vbo2d);
        if (vao2d) glDeleteVertexArrays(1, &vao2d);
    }

    Program& program(const Shader& shader, int variant) {
        Program& p = programs[{shader.id(), variant}];
        if (p.id || p.failed) return p;
        std::optional<std::string> source;
        if (!shader.code().empty()) source = shader.code();
        else source = load_source(shader.path() + ".glsl", 0);
        if (!source) {
            Log::warning("GlRenderer: cannot read shader " + shader.path() + ".glsl");
            p.failed = true;
            return p;
        }
        const std::string defines = variant_defines(shader, variant);
        GLuint vs = compile_stage(GL_VERTEX_SHADER, defines, *source, shader.path());
        GLuint fs = compile_stage(GL_FRAGMENT_SHADER, defines, *source, shader.path());
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            p.failed = true;
            return p;
        }
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
            Log::warning("GlRenderer: shader " + shader.path() + " does not link: " + log);
            glDeleteProgram(p.id);
            p.id = 0;
            p.failed = true;
            return p;
        }
        introspect(p);
        return p;
    }

    void introspect(Program& p) {
        glUseProgram(p.id);
        GLint count = 0;
        glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char buf[256] = {};
            GLsizei len = 0;
            Uniform u;
            glGetActiveUniform(p.id, GLuint(i), sizeof(buf), &len, &u.size, &u.type, buf);
            u.name.assign(buf, size_t(len));
            if (ends_with(u.name, "[0]")) u.name.resize(u.name.size() - 3);
            u.location = glGetUniformLocation(p.id, u.name.c_str());
            if (u.location < 0) continue;
            bool sampler = u.type == GL_SAMPLER_2D;
            if (sampler) {
                u.unit = p.next_unit++;
                glUniform1i(u.location, u.unit);
            }
            if (u.name.rfind("u_", 0) == 0) {
                GLint* slot = u.name == "u_model" ? &p.u_model : u.name == "u_view" ? &p.u_view
                            : u.name == "u_projection" ? &p.u_projection : u.name == "u_uv_rect" ? &p.u_uv_rect
                            : u.name == "u_modulate" ? &p.u_modulate : u.name == "u_ambient" ? &p.u_ambient
                            : u.name == "u_screen_size" ? &p.u_screen_size : u.name == "u_texture" ? &p.u_texture
                            : nullptr;
                if (slot) *slot = sampler ? u.unit : u.location;
                continue;
            }
            if (u.size == 1 && !sampler) {
                if (u.type == GL_BOOL || u.type == GL_INT) glGetUniformiv(p.id, u.location, u.int_default.data());
                else if (u.type != GL_FLOAT_MAT4) glGetUniformfv(p.id, u.location, u.float_default.data());
            }
            p.params.push_back(std::move(u));
        }
    }

    GLuint sampler(bool linear, bool clamp) const { return samplers[linear ? 1 : 0][clamp ? 1 : 0]; }

    // The GPU copy of an image texture, refreshed when the image changed; nullptr for other kinds.
    GpuTexture* gpu_texture(const Texture* tex) {
        auto* img = dynamic_cast<const ImageTexture*>(tex);
        if (!img || img->image().empty()) return nullptr;
        GpuTexture& g = textures[img->id()];
        g.last_used = frame;
        if (!g.id) glGenTextures(1, &g.id);
        if (g.version != img->version()) {
            const glm::ivec2 size(img->width(), img->height());
            upload_image(g.id, img->image(), g.size == size);
            g.size = size;
            g.min_alpha = min_alpha(img->image());
            g.version = img->version();
        }
        return &g;
    }

    GLuint texture_id(const Texture* tex) {
        if (!tex) return white;
        if (auto* view = dynamic_cast<const ViewTexture*>(tex)) {
            auto it = targets.find(view->id());
            return it == targets.end() ? white : it->second.color;
        }
        GpuTexture* g = gpu_texture(tex);
        return g ? g->id : white;
    }

    // The lowest texel alpha of what the texture shows (white when it shows nothing); a view's
    // pixels are not known here.
    float texture_min_alpha(const Texture* tex) {
        if (!tex) return 1.0f;
        if (dynamic_cast<const ViewTexture*>(tex)) return 0.0f;
        GpuTexture* g = gpu_texture(tex);
        return g ? g->min_alpha : 1.0f;
    }

    // Brings the GPU copies of the material's textures up to date; the product of their lowest
    // alphas, what the draw's texels can lower its alpha to.
    float refresh_textures(const ShaderMaterial& m) {
        float alpha = 1.0f;
        for (const auto& [name, value] : m.parameters())
            if (auto* t = std::get_if<TextureRef>(&value)) alpha *= texture_min_alpha(t->get());
        return alpha;
    }

    // Whether the draw can produce a fragment below its shader's cut-out alpha.
    bool can_cut_out(const ShaderMaterial& m, const GpuSurface& surface, const DrawItem& item, float texture_alpha) {
        const float cut = m.shader()->state().cut_out_alpha;
        if (cut <= 0.0f) return false;
        return surface.min_alpha * item.modulate.a * texture_alpha < cut + CUT_OUT_MARGIN;
    }

    // Whether every pixel of a screen batch of the default screen shader comes out with full alpha.
    bool opaque_all_over(const Batch2D& b) {
        if (b.material || texture_min_alpha(b.texture.get()) < 1.0f) return false;
        return std::all_of(b.vertices.begin(), b.vertices.end(), [](const Vertex2D& v) { return v.color.a >= 1.0f; });
    }

    GpuMesh& gpu_mesh(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        g.last_used = frame;
        if (g.version == mesh.version()) return g;
        for (auto& s : g.surfaces) release_surface(s);
        g.surfaces.clear();
        std::vector<float> data;
        for (int index = 0; index < mesh.surface_count(); ++index) {
            const SurfaceArrays& a = mesh.surface(index).arrays;
            size_t n = a.vertex_count();
            data.assign(n * VERTEX_FLOATS, 0.0f);
            for (size_t i = 0; i < n; ++i) {
                float* v = &data[i * VERTEX_FLOATS];
                Vec3 nrm = a.normals.empty() ? Vec3(0, 1, 0) : a.normals[i];
                Vec2 uv = a.uvs.empty() ? Vec2(0) : a.uvs[i];
                Color c = a.colors.empty() ? Color(1) : a.colors[i];
                Vec4 cu = a.custom0.empty() ? Vec4(0) : a.custom0[i];
                std::memcpy(v, &a.positions[i], 12);
                std::memcpy(v + 3, &nrm, 12);
                std::memcpy(v + 6, &uv, 8);
                std::memcpy(v + 8, &c, 16);
                std::memcpy(v + 12, &cu, 16);
            }
            GpuSurface s;
            for (const Color& c : a.colors) s.min_alpha = std::min(s.min_alpha, c.a);
            glGenVertexArrays(1, &s.vao);
            glGenBuffers(1, &s.vbo);
            glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
            ClosedShells shells = found_shells.take(mesh, index);
            if (!shells.empty()) {
                glGenVertexArrays(1, &s.shell_vao);
                glBindVertexArray(s.shell_vao);
                bind_vertex_layout();
                glGenBuffers(1, &s.shell_ebo);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.shell_ebo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shells.indices.size() * sizeof(uint32_t)),
                             shells.indices.data(), GL_STATIC_DRAW);
                s.outward_count = GLsizei(shells.outward_index_count);
                s.inward_count = GLsizei(shells.inward_index_count);
                s.shells = std::move(shells.bounds);
                s.shell_channel0 = std::move(shells.shared_channel0);
            }
            glBindVertexArray(s.vao);
            bind_vertex_layout();
            if (!a.indices.empty()) {
                glGenBuffers(1, &s.ebo);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a.indices.size() * sizeof(uint32_t)), a.indices.data(),
                             GL_STATIC_DRAW);
                s.indexed = true;
                s.count = GLsizei(a.indices.size() / 3 * 3);
            } else {
                s.count = GLsizei(n / 3 * 3);
            }
            glBindVertexArray(0);
            g.surfaces.push_back(s);
        }
        g.version = mesh.version();
        return g;
    }

    // Sets every material-settable uniform of `p` from the material, or back to the shader's default.
    void set_params(Program& p, const ShaderMaterial* m, bool clamp_textures) {
        bool linear = m && m->get_bool("use_linear_filter", false);
        for (const Uniform& u : p.params) {
            const ShaderValue* v = m ? m->shader_parameter(u.name) : nullptr;
            switch (u.type) {
                case GL_SAMPLER_2D: {
                    const Texture* tex = nullptr;
                    if (v)
                        if (auto t = std::get_if<TextureRef>(v)) tex = t->get();
                    glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
                    glBindTexture(GL_TEXTURE_2D, texture_id(tex));
                    glBindSampler(GLuint(u.unit), sampler(linear, clamp_textures));
                    break;
                }
                case GL_BOOL:
                case GL_INT: {
                    GLint i = u.int_default[0];
                    if (v) {
                        if (auto b = std::get_if<bool>(v)) i = *b ? 1 : 0;
                        else if (auto n = std::get_if<int>(v)) i = *n;
                        else if (auto f = std::get_if<float>(v)) i = GLint(*f);
                    }
                    glUniform1i(u.location, i);
                    break;
                }
                case GL_FLOAT: {
                    float f = u.float_default[0];
                    if (v) {
                        if (auto x = std::get_if<float>(v)) f = *x;
                        else if (auto n = std::get_if<int>(v)) f = float(*n);
                        else if (auto b = std::get_if<bool>(v)) f = *b ? 1.0f : 0.0f;
                    }
                    glUniform1f(u.location, f);
                    break;
                }
                case GL_FLOAT_VEC2: {
                    Vec2 x(u.float_default[0], u.float_default[1]);
                    if (v)
                        if (auto p2 = std::get_if<Vec2>(v)) x = *p2;
                    glUniform2fv(u.location, 1, glm::value_ptr(x));
                    break;
                }
                case GL_FLOAT_VEC3: {
                    Vec3 x(u.float_default[0], u.float_default[1], u.float_default[2]);
                    if (v) {
                        if (auto p3 = std::get_if<Vec3>(v)) x = *p3;
                        else if (auto c = std::get_if<Color>(v)) x = Vec3(*c);
                    }
                    glUniform3fv(u.location, 1, glm::value_ptr(x));
                    break;
                }
                case GL_FLOAT_VEC4: {
                    Vec4 x(u.float_default[0], u.float_default[1], u.float_default[2], u.float_default[3]);
                    if (v) {
                        if (auto c = std::get_if<Color>(v)) x = *c;
                        else if (auto p3 = std::get_if<Vec3>(v)) x = Vec4(*p3, 1.0f);
                    }
                    glUniform4fv(u.location, 1, glm::value_ptr(x));
                    break;
                }
                case GL_FLOAT_MAT4: {
                    const std::vector<Mat4>* mats = &identity_palette();
                    if (v)
                        if (auto arr = std::get_if<std::vector<Mat4>>(v)) mats = arr;
                    GLsizei n = GLsizei(std::min<size_t>(size_t(u.size), mats->size()));
                    if (u.size == 1 && v)
                        if (auto arr = std::get_if<std::vector<Mat4>>(v); !arr) n = 0;
                    if (n > 0) glUniformMatrix4fv(u.location, n, GL_FALSE, glm::value_ptr((*mats)[0]));
                    break;
                }
                default: break;
            }
        }
    }

    // The window's own buffer, or the off-screen copy of it while one is kept.
    GLuint frame_buffer() const { return keep_copy ? main.fbo : 0; }

    // The frame's buffer over the whole window, cleared first if nothing cleared it yet this frame.
    void bind_frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, frame_buffer());
        glViewport(0, 0, window.x, window.y);
        if (!clear_pending) return;
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_pending = false;
    }

    void bind_target(const ViewSetup& view) {
        if (view.target) {
            GpuTarget& t = targets[view.target->id()];
            t.last_used = frame;
            ensure_target(t, view.size);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        } else {
            // The view's own clear covers the whole window (a clear ignores the viewport).
            glBindFramebuffer(GL_FRAMEBUFFER, frame_buffer());
            clear_pending = false;
        }
    }

    // One draw of a view's item, in the order and at the depth draw_order placed it.
    void draw(const ViewSetup& view, const Mat4& projection, const ViewDraw& d, bool at_far_plane, DrawCursor& cursor) {
        const DrawItem& item = *d.item;
        const ShaderMaterial& m = *d.material;
        Program& p = program(*m.shader(), d.variant);
        if (p.failed) return;
        if (&p != cursor.program) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.u_view, 1, GL_FALSE, glm::value_ptr(view.view.view));
            glUniformMatrix4fv(p.u_projection, 1, GL_FALSE, glm::value_ptr(projection));
            if (p.u_ambient >= 0) glUniform4fv(p.u_ambient, 1, glm::value_ptr(view.ambient));
            cursor = DrawCursor{&p};
        }
        if (&m != cursor.material || m.version() != cursor.material_version) {
            set_params(p, &m, false);
            cursor.material = &m;
            cursor.material_version = m.version();
        }
        if (&item != cursor.item || at_far_plane != cursor.at_far_plane) {
            apply_state(m.shader()->state(), at_far_plane);
            glUniformMatrix4fv(p.u_model, 1, GL_FALSE, glm::value_ptr(item.model));
            if (p.u_uv_rect >= 0) glUniform4fv(p.u_uv_rect, 1, glm::value_ptr(item.uv_rect));
            if (p.u_modulate >= 0) glUniform4fv(p.u_modulate, 1, glm::value_ptr(item.modulate));
            cursor.item = &item;
            cursor.at_far_plane = at_far_plane;
        }
        const GpuSurface& s = *d.surface;
        if (d.skip_far_faces) {
            draw_shells(s, d.mirrored);
            cursor.item = nullptr;   // the culling changed
        } else {
            glBindVertexArray(s.vao);
            if (s.indexed) glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
            else glDrawArrays(GL_TRIANGLES, 0, s.count);
            ++draw_calls;
        }
    }

    // The regrouped surface: outward shells without their faces turned away from the eye, inward
    // shells likewise, the rest whole. A mirroring model turns every winding round.
    void draw_shells(const GpuSurface& s, bool mirrored) {
        glBindVertexArray(s.shell_vao);
        const GLsizei ranges[3][2] = {{0, s.outward_count},
                                      {s.outward_count, s.inward_count},
                                      {s.outward_count + s.inward_count, s.count - s.outward_count - s.inward_count}};
        for (int r = 0; r < 3; ++r) {
            if (ranges[r][1] <= 0) continue;
            if (r < 2) {
                glEnable(GL_CULL_FACE);
                glCullFace((r == 0) != mirrored ? GL_BACK : GL_FRONT);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glDrawElements(GL_TRIANGLES, ranges[r][1], GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(ranges[r][0]) * sizeof(uint32_t)));
            ++draw_calls;
        }
        glCullFace(GL_BACK);
    }

    template <typename Map, typename Release>
    void release_unused(Map& map, Release release) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame - it->second.last_used > UNUSED_FRAMES_BEFORE_RELEASE) {
                release(it->second);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create() {
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
        Log::warning("GlRenderer: OpenGL 3.3 core is not available");
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& g = *r->impl_;
    glGenTextures(1, &g.white);
    upload_image(g.white, Image(1, 1, 0xffffffffu), false);
    glGenSamplers(4, &g.samplers[0][0]);
    for (int lin = 0; lin < 2; ++lin)
        for (int cl = 0; cl < 2; ++cl) {
            GLuint s = g.samplers[lin][cl];
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, lin ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, lin ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, cl ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, cl ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        }
    glGenVertexArrays(1, &g.vao2d);
    glBindVertexArray(g.vao2d);
    glGenBuffers(1, &g.vbo2d);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo2d);
    const GLuint locations[3] = {0, 2, 3};
    const int sizes[3] = {2, 2, 4};
    const int offsets[3] = {0, 2, 4};
    for (int k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(locations[k]);
        glVertexAttribPointer(locations[k], sizes[k], GL_FLOAT, GL_FALSE, VERTEX2D_FLOATS * sizeof(float),
                              reinterpret_cast<void*>(uintptr_t(offsets[k] * sizeof(float))));
    }
    glBindVertexArray(0);
    // Screen layers draw with both builds of the screen shader, with and without a texture.
    const int textured = switch_bits(*g.canvas_shader, nullptr, Color(1.0f), true);
    if (g.program(*g.canvas_shader, 0).failed || g.program(*g.canvas_shader, textured).failed) {
        Log::warning("GlRenderer: the screen shader shaders/canvas is not usable");
        return nullptr;
    }
    // A build that fails says why once, here; what draws with it is then left out as before.
    for (const PreparedBuild& b : PREPARED_BUILDS) {
        const std::shared_ptr<Shader> shader = Shader::load(b.shader);
        g.program(*shader, variant_of(*shader, b.defines));
    }
    return r;
}

void GlRenderer::begin_frame(glm::ivec2 window_size) {
    Impl& g = *impl_;
    ++g.frame;
    g.draw_calls = 0;
    g.window = glm::max(window_size, glm::ivec2(1));
    if (g.keep_copy) ensure_target(g.main, g.window);
    // Cleared when first drawn into: the main view clears it anyway.
    g.clear_pending = true;
}

void GlRenderer::draw_view(const ViewSetup& view) {
    Impl& g = *impl_;
    const Vec3 eye = view.view.camera.origin;
    const float reach = near_reach(view.view.projection);
    std::vector<ViewDraw> draws;
    std::vector<DrawOrderEntry> entries;
    for (const DrawItem& item : view.items) {
        if (!item.mesh || item.surface >= item.mesh->surface_count()) continue;
        auto* m = dynamic_cast<const ShaderMaterial*>(item.material);
        if (!m || !m->shader()) m = g.fallback_material.get();
        const GpuSurface& s = g.gpu_mesh(*item.mesh).surfaces[size_t(item.surface)];
        if (s.count == 0) continue;
        const float texture_alpha = g.refresh_textures(*m);
        const int variant =
            (g.can_cut_out(*m, s, item, texture_alpha) ? CUT_OUT : 0) | switch_bits(*m->shader(), m, item.modulate);
        const RenderState& state = m->shader()->state();
        bool skip_far_faces = false, mirrored = false;
        if (!s.shells.empty() && commutes(state) && !state.cull_back && !(variant & CUT_OUT) && reach > 0.0f) {
            if (!moves_vertices(*m->shader(), variant)) {
                const auto [local_eye, margin] = eye_in(item.model, eye, reach);
                skip_far_faces = ClosedShells::outside_all(s.shells, local_eye, margin);
                mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
            } else if (const std::vector<Mat4>* palette = skin_palette(*m->shader(), *m, variant)) {
                skip_far_faces = clear_of_skinned_shells(s.shells, s.shell_channel0, *palette, item.model, eye, reach, mirrored);
            }
        }
        draws.push_back({&item, m, &s, variant, skip_far_faces, mirrored});
        entries.push_back({state, item.depth, size_t(s.count / 3)});
    }

    // Cleared only once every GPU copy the view reads is up to date: a software driver given new
    // texels for a texture it may still read first draws what it holds so far (here the clear) and
    // waits for it, about half a millisecond a frame on the demo level.
    g.bind_target(view);
    glViewport(0, 0, view.size.x, view.size.y);
    glDepthMask(GL_TRUE);
    glClearColor(view.clear_color.r, view.clear_color.g, view.clear_color.b, view.clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Pixels the screen layers hide are left out (the warm-up keeps its own one-pixel scissor).
    const bool clipped = view.visible && !view.target && !g.warming_up;
    if (clipped) {
        const PixelRect& r = *view.visible;
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, view.size.y - r.y - r.height, std::max(r.width, 0), std::max(r.height, 0));
    }
    // Off-screen views are drawn upside down so that their texture reads top row first, like images.
    Mat4 projection = view.view.projection;
    if (view.target) projection = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * projection;
    glFrontFace(view.target ? GL_CW : GL_CCW);
    DrawCursor cursor;
    // The view goes to the driver whole, at the frame's end: a software rasteriser wakes its threads
    // for every flush, which on a busy machine costs more than drawing one part while the next is set
    // up saves. The sky so goes after every opaque surface, where they hide the most of it.
    for (const PlacedDraw& placed : draw_order(entries))
        g.draw(view, projection, draws[placed.index], placed.at_far_plane, cursor);
    glBindVertexArray(0);
    if (clipped) glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
}

void GlRenderer::draw_layer(int, const std::vector<Batch2D>& batches) {
    Impl& g = *impl_;
    g.bind_frame();
    Mat4 projection = glm::ortho(0.0f, float(g.window.x), float(g.window.y), 0.0f, -1.0f, 1.0f);
    Vec2 screen(g.window);
    glBindVertexArray(g.vao2d);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo2d);
    for (const Batch2D& b : batches) {
        if (b.vertices.empty()) continue;
        const Shader& shader = b.material && b.material->shader() ? *b.material->shader() : *g.canvas_shader;
        const int variant = (shader.state().cut_out_alpha > 0.0f ? CUT_OUT : 0) |
                            switch_bits(shader, b.material.get(), Color(1.0f), b.texture != nullptr);
        Program& p = g.program(shader, variant);
        if (p.failed) continue;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.u_projection, 1, GL_FALSE, glm::value_ptr(projection));
        if (p.u_screen_size >= 0) glUniform2fv(p.u_screen_size, 1, glm::value_ptr(screen));
        if (b.material) g.set_params(p, b.material.get(), true);
        if (p.u_texture >= 0) {
            glActiveTexture(GLenum(GL_TEXTURE0 + p.u_texture));
            glBindTexture(GL_TEXTURE_2D, g.texture_id(b.texture.get()));
            glBindSampler(GLuint(p.u_texture), g.sampler(b.linear_filter, true));
        }
        RenderState state;
        // Mixed with what lies under it, a batch that is opaque all over shows only its own colours:
        // drawn without the blend, the rasteriser need not read those pixels back (the edge bars).
        state.blend = b.blend == BlendMode::Alpha && g.opaque_all_over(b) ? BlendMode::Opaque : b.blend;
        state.depth_test = false;
        state.depth_write = false;
        apply_state(state, false);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(Vertex2D)), b.vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices.size()));
        ++g.draw_calls;
    }
    glBindVertexArray(0);
}

void GlRenderer::end_frame() {
    Impl& g = *impl_;
    g.bind_frame();   // a frame that drew nothing still shows a cleared window
    if (g.keep_copy) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.main.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, g.window.x, g.window.y, 0, 0, g.window.x, g.window.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, g.main.fbo);
    }
    g.last_draw_calls = g.draw_calls;
    g.release_unused(g.meshes, [](GpuMesh& m) { for (auto& s : m.surfaces) release_surface(s); });
    g.release_unused(g.textures, [](GpuTexture& t) { glDeleteTextures(1, &t.id); });
    g.release_unused(g.targets, [](GpuTarget& t) { release_target(t); });
    glFlush();   // the frame's last part goes to the driver now, not at the swap
}

void GlRenderer::keep_frame_copy(bool keep) {
    Impl& g = *impl_;
    g.keep_copy = keep;
    if (!keep) release_target(g.main);
}

std::optional<Image> GlRenderer::read_pixels() {
    Impl& g = *impl_;
    if (g.frame == 0) return std::nullopt;
    Image img(g.window.x, g.window.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frame_buffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width(), img.height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data().data());
    img.flip_vertical();
    for (size_t i = 3; i < img.data().size(); i += 4) img.data()[i] = 255;
    return img;
}

void GlRenderer::set_warming_up(bool on) {
    Impl& g = *impl_;
    g.warming_up = on;
    if (on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        g.draw_calls_before_warm_up = g.draw_calls;
    } else {
        glDisable(GL_SCISSOR_TEST);
        g.draw_calls = g.draw_calls_before_warm_up;   // the frame's count is of what it shows
        g.found_shells.clear();   // what the warm-up did not upload is not kept
    }
}

void GlRenderer::adopt_shells(ShellCache shells) { impl_->found_shells = std::move(shells); }

void GlRenderer::prepare_plain_builds(const std::vector<std::shared_ptr<Shader>>& shaders) {
    for (const std::shared_ptr<Shader>& shader : shaders)
        if (shader) impl_->program(*shader, 0);
}

int GlRenderer::program_count() const { return int(impl_->programs.size()); }

int GlRenderer::draw_calls_last_frame() const { return impl_->last_draw_calls; }

void GlRenderer::finish() { glFinish(); }

}  // namespace engine
