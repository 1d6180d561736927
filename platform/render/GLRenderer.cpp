/*
 * Draws a frame with OpenGL: for each camera it culls, renders a shadow map when the light asks
 * for one, then draws opaque meshes, sky, transparent meshes and particles, and at the end brings
 * the picture to the window. Init must succeed first, with the context current. Meshes and
 * textures are uploaded the first time a draw needs them. Casters, opaque and transparent items
 * share one CPU instance list and one GPU buffer, addressed by byte offsets, so sorting,
 * appending, uploading and drawing must keep that order.
 */
#include "platform/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/GLApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "platform/engine/FileReader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Model.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Shaders.h"

namespace {

// Hands the shader to the caller only on success; on failure the shader is deleted here, out is
// left untouched and error carries the source's name with the driver's log.
bool Compile(GLenum stage, const ShaderSource& src, unsigned& out, std::string& error) {
    std::string text = Shaders::WithPrelude(src, !GLApi::IsDesktop());  // GLSL ES on phones
    const char* p = text.c_str();
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader ") + src.name + ": " + log;
        glDeleteShader(s);
        return false;
    }
    out = s;
    return true;
}

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

// Looks a uniform up once and remembers the answer. A name the program does not have is remembered
// as -1, which glUniform calls ignore. The lookup works for a program that is not in use, but
// setting the value needs glUseProgram first.
int GLRenderer::Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    int loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Needs the context current unless abandoned_ is set, in which case the GL names are simply
// dropped. Ids of 0 are skipped, so a renderer whose Init stopped halfway can be destroyed too.
GLRenderer::~GLRenderer() {
    if (abandoned_) return;
    for (GpuMesh& m : meshes_) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // Several slots may hold white_ (failed files, images without pixels), so it is left out here
    // and deleted once below.
    for (unsigned t : textures_) if (t && t != white_) glDeleteTextures(1, &t);
    if (white_) glDeleteTextures(1, &white_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    ReleaseTargets();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    for (Program* p : {&lit_, &shadow_, &particle_, &sky_}) if (p->id) glDeleteProgram(p->id);
}

// Compiles both stages and links them into p. When linking fails, p.id keeps the program's name,
// and the destructor deletes it.
bool GLRenderer::BuildProgram(Program& p, const ShaderSource& vs, const ShaderSource& fs, std::string& error) {
    unsigned v = 0, f = 0;
    if (!Compile(GL_VERTEX_SHADER, vs, v, error)) return false;
    if (!Compile(GL_FRAGMENT_SHADER, fs, f, error)) { glDeleteShader(v); return false; }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program. This covers the failed link as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("program ") + vs.name + " + " + fs.name + ": " + log;
        return false;
    }
    return true;
}

// Checks the version, then builds what does not depend on the scene: the programs, the white
// texture, the particle layout, the instance buffer and the shadow map. It stops at the first
// failure with error set.
bool GLRenderer::Init(std::string& error) {
    es_ = !GLApi::IsDesktop();
    int version = GLApi::Version();
    // Versions are major * 10 + minor: a desktop context reporting 32 is refused and named as 3.2,
    // while 30 is enough for OpenGL ES.
    if (version < (es_ ? 30 : 33)) {
        error = std::string(es_ ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the context offers " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    if (!BuildProgram(lit_, Shaders::kLitVertex, Shaders::kLitFragment, error)) return false;
    if (!BuildProgram(shadow_, Shaders::kShadowVertex, Shaders::kShadowFragment, error)) return false;
    if (!BuildProgram(particle_, Shaders::kParticleVertex, Shaders::kParticleFragment, error)) return false;
    if (!BuildProgram(sky_, Shaders::kSkyVertex, Shaders::kSkyFragment, error)) return false;
    // The array object has no attributes, yet a core profile context draws nothing without one
    // bound.
    glGenVertexArrays(1, &skyVao_);  // the sky's triangle comes from gl_VertexID alone
    glUseProgram(lit_.id);
    glUniform1i(lit_.U("uTexture"), 0);  // samplers stay on units 0 and 1
    // Kept apart from the name lookup because DrawRuns sets it for each textured run.
    texturedLoc_ = lit_.U("uTextured");
    glUniform1i(lit_.U("uShadowMap"), 1);

    // Stands in wherever an item has no usable texture. DrawRuns compares against its id to switch
    // texturing off.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level and no such filter set,
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // One vertex is 10 floats: position 3, corner 2, size 1, colour 4, at byte offsets 0, 12, 20
    // and 24 of 40. DrawParticles must write them in this order. The array object remembers the
    // buffer, so refilling particleVbo_ later needs no new pointers.
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    glGenBuffers(1, &instanceVbo_);
    // A constant attribute value belongs to the context, not to an array object, so setting it
    // once serves each mesh that leaves array 12 off.
    glVertexAttrib4f(12, 1.0f, 1.0f, 1.0f, 1.0f);  // vertex colour of meshes that carry none
    // SetQuality clamps to this value.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    EnsureShadowMap();
    return true;
}

// Takes effect at the next Draw. A minimised window may report 0, and the lower bound of 1 keeps
// the aspect ratio's division and the target sizes valid.
void GLRenderer::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Only stores the wishes; the next Draw reallocates through EnsureTargets and EnsureShadowMap. A
// map size of 0 turns shadows off.
void GLRenderer::SetQuality(int shadowMapSize, int msaaSamples) {
    shadowSize_ = std::max(0, shadowMapSize);
    msaa_ = std::clamp(msaaSamples, 0, std::max(0, maxSamples_));
    // One sample per pixel is no multisampling, so it takes the cheaper path without an extra
    // target.
    if (msaa_ == 1) msaa_ = 0;
}

// Returns the GPU copy of a library mesh, uploading it at first use; a nonzero vao marks a slot as
// done. The reference points into meshes_, so a later call that grows the vector invalidates it.
const GLRenderer::GpuMesh& GLRenderer::MeshFor(uint32_t handle) {
    if (handle >= meshes_.size()) meshes_.resize(MeshLibrary::MeshCount());
    GpuMesh& m = meshes_[handle];
    if (m.vao) return m;
    const MeshSource& src = MeshLibrary::Mesh(handle);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // Bound before the buffers because the array object records the index buffer binding. It must
    // also be unbound before another index buffer is bound, or this mesh would take that one over.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    auto offset = [](size_t bytes) { return reinterpret_cast<void*>(bytes); };
    if (src.model) {
        // A model mesh is one primitive of its model. Its vertices carry a colour, so attribute 12
        // is switched on for them, unlike for the procedural meshes below.
        const ModelPrimitive& prim = src.model->primitives[static_cast<size_t>(src.primitive)];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(prim.vertices.size() * sizeof(ModelVertex)),
                     prim.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(prim.indices.size() * sizeof(uint32_t)),
                     prim.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(ModelVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ModelVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ModelVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ModelVertex, uv)));
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ModelVertex, color)));
        m.indexCount = static_cast<int>(prim.indices.size());
    } else {
        // The generated arrays live only until the end of this branch; glBufferData has copied
        // them by then.
        MeshData data = BuildProceduralMesh(src.kind, src.segments);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, uv)));
        // Vertex colour (attribute 12) stays off: it reads the constant white set in Init.
        m.indexCount = static_cast<int>(data.indices.size());
    }
    // Attributes 3 to 11 advance once per instance instead of once per vertex: 3 to 6 are the
    // model matrix's columns, 7 to 9 the normal matrix's, 10 the colour and 11 the shading. They
    // have no pointers yet, so BindInstances must run before each draw.
    for (unsigned a = 3; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Returns the GL texture for a library handle, loading it at first use. A slot of 0 means not
// tried yet; white_ in a slot means tried without a usable picture, so the work is not repeated
// each frame.
unsigned GLRenderer::TextureFor(uint32_t handle) {
    if (handle == MeshLibrary::kNoTexture) return white_;
    if (handle >= textures_.size()) textures_.resize(MeshLibrary::TextureCount(), 0);
    unsigned& tex = textures_[handle];
    if (tex) return tex;
    const TextureSource& src = MeshLibrary::Texture(handle);
    if (!src.model) return tex = LoadTextureFile(src.file);
    const ModelImage& img = src.model->images[static_cast<size_t>(src.image)];
    if (img.rgba.empty()) return tex = white_;
    // A model's image rows run from texture coordinate v = 0 down, as GL's rows do: no flip.
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are taken as tightly packed, whatever alignment other code has left set.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return tex;
}

// Loads a picture from textures/ with its mipmaps. Any failure is logged and gives white_, which
// TextureFor then stores like a real texture.
unsigned GLRenderer::LoadTextureFile(const std::string& name) {
    unsigned tex = white_;
    std::string file = name;
    // A name without a dot gets an extension: "road" becomes "road.png", while "road.jpg" stays as
    // it is.
    if (file.find('.') == std::string::npos) file += ".png";
    // Keeps the path below textures/: parent steps and absolute names are refused before any file
    // is opened.
    if (file.find("..") != std::string::npos || file.front() == '/') {
        Log::Error("Texture \"" + name + "\": not a file name under textures/");
    } else {
        std::string path = Resources::ContentFile("textures/" + file);
        // Still gives Read a definite path to try when the content lookup finds none.
        if (path.empty()) path = Resources::ContentRoot() + "/" + "textures/" + file;
        int w = 0, h = 0, n = 0;
        std::string bytes, readError;
        unsigned char* pixels = nullptr;
        if (!FileReader::Read(path, bytes, &readError))
            Log::Error("Texture \"" + name + "\": " + readError);
        else if (!(pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                                  &w, &h, &n, 4)))  // stb's global flip flag is left alone
            Log::Error("Texture \"" + name + "\": cannot load " + path + " (" + stbi_failure_reason() + ")");
        if (pixels) {
            // Images run top-down, GL textures bottom-up: flip so v = 0 is the bottom of the picture.
            size_t row = static_cast<size_t>(w) * 4;
            // Rows are 4 bytes per pixel because the decoder was asked for four channels, whatever
            // the file holds. In a picture 3 rows high, row 0 is copied to row 2, row 1 stays and
            // row 2 goes to row 0.
            std::vector<unsigned char> flipped(row * static_cast<size_t>(h));
            for (int y = 0; y < h; ++y)
                std::memcpy(flipped.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            stbi_image_free(pixels);
        }
    }
    return tex;  // a failed name keeps white, so it is reported once
}

// Deletes the off-screen targets and zeroes their ids, so calling it twice does no harm. The
// recorded size also becomes 0, which no wanted size (at least 1) can match, so EnsureTargets
// builds anew when it needs a target.
void GLRenderer::ReleaseTargets() {
    for (unsigned* fbo : {&msaaFbo_, &sceneFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (unsigned* rb : {&msaaColor_, &msaaDepth_, &sceneColor_, &sceneDepth_})
        if (*rb) glDeleteRenderbuffers(1, rb);
    msaaFbo_ = msaaColor_ = msaaDepth_ = sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    targetW_ = targetH_ = targetSamples_ = 0;
}

namespace {
// A framebuffer of a colour and a depth renderbuffer; false when the driver cannot make it.
bool MakeTarget(int samples, int w, int h, unsigned& fbo, unsigned& color, unsigned& depth) {
    // The names are created before anything can fail and stay in the caller's fields, so after a
    // false result the caller must release them, as EnsureTargets does through ReleaseTargets.
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // A sample count of 0 gives ordinary storage, which lets one function serve both targets.
    // Colour and depth must use the same count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}
}  // namespace

// Decides which off-screen targets this frame needs and rebuilds them only when size, samples or
// kind have changed. A plain full-size picture needs none and is drawn straight to the window.
void GLRenderer::EnsureTargets() {
    // A 1920 x 1080 window at scale 0.6 gives 1152 x 648. Rounding may also bring a scale just
    // under 1 back to the full size, and then the picture does not count as scaled.
    sceneW_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale_)));
    sceneH_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale_)));
    bool scaled = sceneW_ != width_ || sceneH_ != height_;
    // A multisampled picture is resolved into a plain target of its own size first where the
    // window cannot take it directly: GL ES resolves only into the very same format, and no GL
    // resolves into another size.
    bool wantScene = scaled || (msaa_ > 0 && es_);
    if (msaa_ == 0 && !wantScene) { if (msaaFbo_ || sceneFbo_) ReleaseTargets(); return; }
    // The usual case in a steady frame: what exists already fits. The two comparisons with 0 check
    // that exactly the wanted targets are there.
    if (targetW_ == sceneW_ && targetH_ == sceneH_ && targetSamples_ == msaa_ && (sceneFbo_ != 0) == wantScene &&
        (msaaFbo_ != 0) == (msaa_ > 0))
        return;
    ReleaseTargets();
    if (msaa_ > 0 && !MakeTarget(msaa_, sceneW_, sceneH_, msaaFbo_, msaaColor_, msaaDepth_)) {
        Log::Warning("Renderer: multisampled target incomplete; drawing without multisampling");
        ReleaseTargets();
        // Stays at 0 until SetQuality asks again, so the failing allocation is not repeated every
        // frame. Without samples, the plain target is needed only for scaling.
        msaa_ = 0;
        wantScene = scaled;
    }
    if (wantScene && !MakeTarget(0, sceneW_, sceneH_, sceneFbo_, sceneColor_, sceneDepth_)) {
        Log::Warning("Renderer: scaled 3D target incomplete; drawing the 3D view at the window's size");
        ReleaseTargets();
        // Falls back to the window's size for this frame and the following ones, until
        // SetRenderScale is called again. sceneW_ and sceneH_ must follow, as the viewport and the
        // statistics use them.
        scale_ = 1.0f;
        sceneW_ = width_;
        sceneH_ = height_;
        return;
    }
    targetW_ = sceneW_;
    targetH_ = sceneH_;
    targetSamples_ = msaa_;
}

void GLRenderer::SetRenderScale(float scale) { scale_ = std::clamp(scale, 0.25f, 1.0f); }

// Allocates the depth texture when the wanted size differs from the allocated one. With shadows
// off it still keeps a 1 x 1 map, so the lit program's shadow sampler has a texture of the right
// kind bound.
void GLRenderer::EnsureShadowMap() {
    int size = shadowSize_ > 0 ? shadowSize_ : 1;
    if (shadowAllocated_ == size) return;
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup returns the result of comparing a reference depth with the stored one, not the
    // depth itself: it passes where the reference is no farther than the stored surface. Linear
    // filtering can then blend neighbouring results, which softens the edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;  // depth only; glDrawBuffers is the form GL ES 3.0 has too
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowAllocated_ = size;
}

// Points the mesh's per-instance attributes at one place in the shared buffer. OpenGL 3.3 and ES
// 3.0 have no draw call that takes a first instance, so the start of a run goes into the pointers
// instead.
void GLRenderer::BindInstances(const GpuMesh& mesh, size_t byteOffset) {
    glBindVertexArray(mesh.vao);
    // Must come before the pointer calls, which record whichever buffer is bound now; MeshFor may
    // have left a mesh's vertex buffer there.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto at = [byteOffset](size_t member) { return reinterpret_cast<void*>(byteOffset + member); };
    // A matrix takes four attribute slots, one per column, each a vec4 further on.
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal0)));
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal1)));
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal2)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, shading)));
}

// Adds one instance per item in the list's present order and returns the byte where they start.
// Sort the list before calling this: DrawRuns finds item i at that byte plus i * sizeof(Instance).
size_t GLRenderer::AppendInstances(const std::vector<DrawItem>& items) {
    size_t first = instances_.size() * sizeof(Instance);
    for (const DrawItem& d : items) {
        Instance in;
        in.model = d.model;
        // Normals need the inverse transpose to stay perpendicular under uneven scale: a mesh
        // stretched by 2 along x has its normals' x halved.
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
        in.normal0 = n[0];
        in.normal1 = n[1];
        in.normal2 = n[2];
        in.color = d.color;
        in.shading = d.shading;
        instances_.push_back(in);
    }
    return first;
}

// Draws neighbouring items that share mesh, sidedness and, when textured, texture with one
// instanced call each. Meshes A A B A become three draws, since items are never reordered here.
// The instances must already be uploaded in the same order, starting at firstByte.
void GLRenderer::DrawRuns(const std::vector<DrawItem>& items, size_t firstByte, bool textured, RenderStats& stats) {
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh && items[j].twoSided == items[i].twoSided &&
               (!textured || items[j].texture == items[i].texture))
            ++j;
        const GpuMesh& m = MeshFor(items[i].mesh);
        BindInstances(m, firstByte + i * sizeof(Instance));
        if (textured) {
            // Binds to the active texture unit, which DrawCamera leaves at 0. The lit program must
            // be in use, because texturedLoc_ belongs to it.
            unsigned tex = TextureFor(items[i].texture);
            glBindTexture(GL_TEXTURE_2D, tex);
            glUniform1f(texturedLoc_, tex != white_ ? 1.0f : 0.0f);
        }
        bool twoSided = items[i].twoSided;
        if (twoSided) glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        if (twoSided) glEnable(GL_CULL_FACE);
        ++stats.drawCalls;
        // Three instances of a 36 index mesh count as 3 * 12 = 36 triangles.
        stats.triangles += static_cast<int>(j - i) * (m.indexCount / 3);
        i = j;
    }
}

// Renders the casters' depth as seen from the light. It leaves its own framebuffer, viewport and
// program bound, so DrawCamera sets those again afterwards.
void GLRenderer::ShadowPass(const glm::mat4& lightViewProj, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadow_.id);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that surfaces
    // do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(shadow_.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    std::vector<DrawItem>& casters = culler_.casters;
    // Textures play no part here, so ordering by mesh alone gives the longest runs.
    std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    size_t first = AppendInstances(casters);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Only this pass's instances are in the buffer yet; the camera's follow after it.
    size_t bytes = instances_.size() * sizeof(Instance);
    // Grows to twice the need: 10000 bytes allocate 20000, so a slowly rising number of casters
    // does not reallocate each frame.
    if (bytes > instanceCapacity_) { instanceCapacity_ = bytes * 2; glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW); }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    DrawRuns(casters, first, false, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the whole frame: prepares the targets, runs the cameras in the order given, then copies
// the result to the window and fills in the statistics. The targets come first because
// EnsureTargets also settles sceneW_, sceneH_ and msaa_ for everything below.
void GLRenderer::Draw(const FrameView& view, RenderStats& stats) {
    EnsureTargets();
    EnsureShadowMap();
    unsigned target = SceneTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, sceneW_, sceneH_);
    // glClear obeys the scissor and the write masks, so these are reset in case other code left
    // them narrowed.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Without a camera nothing below would clear the target, and old contents would show.
    if (view.cameras->empty()) {
        glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool first = true;
    for (Camera* cam : *view.cameras) {
        DrawCamera(*cam, view, first, stats);
        first = false;
    }
    // Resolve the samples at the 3D size, then bring the picture to the window's size.
    if (msaaFbo_) {
        // GL resolves samples only between rectangles of equal size. When there is no scene
        // target, sceneFbo_ is 0 and this resolves straight into the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (sceneFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          sceneW_ == width_ ? GL_NEAREST : GL_LINEAR);
    }
    // Whatever is drawn after the 3D view goes to the window at its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    stats.shadows = shadowSize_ > 0 && view.light && view.light->shadows;
    stats.msaaSamples = msaa_;
    stats.sceneWidth = sceneW_;
    stats.sceneHeight = sceneH_;
    glBindVertexArray(0);
    glUseProgram(0);
}

// Draws one camera's view. The order matters: culling fills the lists, the shadow pass runs before
// the target is cleared and lit, and blended things come after everything that writes depth.
void GLRenderer::DrawCamera(const Camera& cam, const FrameView& view, bool firstCamera, RenderStats& stats) {
    unsigned target = SceneTarget();
    // Taken from the window rather than the scaled target, so rounding the target's size does not
    // change the projection.
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    glm::mat4 viewM = cam.ViewMatrix();
    glm::mat4 proj = cam.ProjectionMatrix(aspect);
    glm::mat4 viewProj = proj * viewM;
    glm::vec3 camPos = cam.transform()->position();
    glm::vec3 camFwd = cam.transform()->forward();
    Frustum frustum(viewProj);

    const Light* light = view.light;
    // A scene without a light gets a fixed slanting one with some ambient, so meshes remain
    // visible; fog and shadows are off then.
    glm::vec3 lightDir = light ? glm::normalize(light->transform()->forward()) : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 lightColor = light ? Rgb(light->color) * light->intensity : glm::vec3(0.9f);
    glm::vec3 ambient = light ? Rgb(light->ambientColor) : glm::vec3(0.35f);
    // An end no greater than the start means no fog. The culling distance and the sky below use
    // the same test.
    glm::vec2 fogRange = (light && light->fog) ? glm::vec2(light->fogStart, light->fogEnd) : glm::vec2(0.0f);
    glm::vec3 fogColor = light ? Rgb(light->fogColor) : glm::vec3(0.0f);
    bool shadows = shadowSize_ > 0 && light && light->shadows;

    // Sort out what this camera sees; nothing past the fog's end shows anything but fog.
    float shadowRange = light ? std::max(5.0f, light->shadowDistance) : 80.0f;
    // The shadowed area is centred ahead of the camera, where it is seen. With a range of 100 the
    // centre lies 40 ahead and the map reaches 60 to each side of it, so along a level view across
    // the light it covers from 20 behind the camera to 100 in front.
    glm::vec3 focus = camPos + camFwd * (shadowRange * 0.4f);
    CullView cv;
    cv.viewProj = viewProj;
    cv.eye = camPos;
    cv.forward = camFwd;
    cv.maxDistance = fogRange.y > fogRange.x ? fogRange.y : 0.0f;
    cv.shadows = shadows;
    cv.shadowFocus = focus;
    cv.shadowRange = shadowRange;
    // Fills the culler's lists for this camera: opaque and transparent for the passes here,
    // casters for ShadowPass. They are sorted in place later.
    culler_.Collect(*view.renderers, view.staticGrid, cv);
    std::vector<DrawItem>& opaque = culler_.opaque;
    std::vector<DrawItem>& transparent = culler_.transparent;
    stats.renderersTested += culler_.renderersTested;
    stats.cellsTested += culler_.cellsTested;

    // Starts the shared instance list anew for each camera; casters go in first, then opaque, then
    // transparent.
    instances_.clear();
    glm::mat4 lightViewProj(1.0f);
    if (shadows) {
        // A view matrix cannot be built when up is parallel to the viewing direction, so a nearly
        // vertical light uses z instead of y.
        glm::vec3 up = std::abs(lightDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        float half = shadowRange * 0.6f;
        glm::mat4 lv = glm::lookAtLH(focus - lightDir * (shadowRange * 2.0f), focus, up);
        // Move the shadow map only in whole texels, so shadow edges stand still while the camera drives.
        float texelWorld = 2.0f * half / static_cast<float>(shadowSize_);
        // The world origin serves as a fixed reference: when its light-space position falls on a
        // whole texel, the texel grid keeps its place in the world as the focus moves.
        glm::vec4 origin = lv * glm::vec4(0, 0, 0, 1);
        // With a range of 100 and a map of 2048, a texel is 120 / 2048, about 0.0586. An origin at
        // x = 10.00 is 170.67 texels, rounds to 171 and is moved to about 10.02.
        glm::vec2 snapped = glm::round(glm::vec2(origin) / texelWorld) * texelWorld;
        lv = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lv;
        // The light's eye sits two ranges back from the focus and the far plane is at four, so
        // depth reaches about equally far on both sides of the focus.
        glm::mat4 lp = glm::orthoLH_NO(-half, half, -half, half, 0.1f, shadowRange * 4.0f);
        lightViewProj = lp * lv;
        ShadowPass(lightViewProj, stats);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, sceneW_, sceneH_);
    }
    // Map light clip space to 0..1 happens in the shader; pass the matrix as is.

    if (firstCamera || cam.clearColor) {
        const Color& bg = cam.backgroundColor;
        glm::vec3 clear = Rgb(bg);
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Depth left by an earlier camera belongs to another view and would hide this camera's
        // meshes.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Set in full for each camera, because the shadow, sky and particle passes change parts of
    // this state.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(lit_.id);
    glUniformMatrix4fv(lit_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit_.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(lit_.U("uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform3fv(lit_.U("uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(lit_.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(lit_.U("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform3fv(lit_.U("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform2fv(lit_.U("uFogRange"), 1, glm::value_ptr(fogRange));
    glUniform1f(lit_.U("uShadowOn"), shadows ? 1.0f : 0.0f);
    // With shadows off the size may be 0, and the bound avoids dividing by it.
    float texel = 1.0f / static_cast<float>(std::max(1, shadowSize_));
    glUniform2f(lit_.U("uShadowTexel"), texel, texel);
    // The shadow map goes to unit 1, the one Init gave uShadowMap. Unit 0 is made active again
    // because DrawRuns and TextureFor bind mesh textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);

    // Opaque meshes grouped by mesh and texture, front to back inside a group; transparent ones
    // strictly back to front (runs only where neighbours share mesh and texture).
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        // Drawing near ones first lets the depth test reject hidden pixels before they are shaded.
        return a.distance < b.distance;
    });
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    // With 100 casters already in the list and 50 opaque items, the opaque ones start at instance
    // 100 and the transparent ones at 150. Both lists must be sorted by now.
    size_t opaqueFirst = AppendInstances(opaque);
    size_t transparentFirst = AppendInstances(transparent);
    size_t bytes = instances_.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Fresh storage of the same size lets the shadow draws finish reading the old one without
        // the upload waiting for them. The whole list is sent again, casters included, because the
        // offsets count from its beginning.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    DrawRuns(opaque, opaqueFirst, true, stats);
    // The sky after the opaque meshes: it is shaded only where none of them covers it.
    if ((firstCamera || cam.clearColor) && fogRange.y > fogRange.x) {
        // Only drawn with fog: the horizon takes the fog's colour, so distant meshes fade into the
        // sky. The light's direction is negated to point towards the sun.
        DrawSky(viewProj, camPos, cam.backgroundColor, fogColor, -lightDir, lightColor);
        // DrawSky switched programs, and DrawRuns sets a uniform of the lit one.
        glUseProgram(lit_.id);
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but do not write their own, so
    // they cannot cut holes into what is drawn behind or after them.
    glDepthMask(GL_FALSE);
    DrawRuns(transparent, transparentFirst, true, stats);
    stats.meshes += static_cast<int>(opaque.size() + transparent.size());
    stats.transparent += static_cast<int>(transparent.size());

    DrawParticles(view, viewProj, cam, fogRange, fogColor, stats);
    // Needed before the next camera: glClear leaves the depth buffer unchanged while depth writes
    // are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Covers the view with one triangle; the inverse matrix lets the shader get from a screen position
// back to a world direction. It changes program, blending and culling, and afterwards restores
// only culling and depth writes.
void GLRenderer::DrawSky(const glm::mat4& viewProj, const glm::vec3& camPos, const Color& zenith, const glm::vec3& horizon,
                         const glm::vec3& sunDir, const glm::vec3& sunColor) {
    glUseProgram(sky_.id);
    glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(sky_.U("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.U("uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform3f(sky_.U("uZenith"), zenith.r, zenith.g, zenith.b);
    glUniform3fv(sky_.U("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(sky_.U("uSunDir"), 1, glm::value_ptr(sunDir));
    // Intensity can lift the light's colour above 1, so it is capped for the sky.
    glm::vec3 sun = glm::min(sunColor, glm::vec3(1.0f));
    glUniform3fv(sky_.U("uSunColor"), 1, glm::value_ptr(sun));
    // At the far plane (depth 1, as cleared): drawn where the depth buffer is still clear.
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal is essential: the sky's depth equals the cleared value, and a strict
    // comparison would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Builds the quads of all active systems on the CPU and draws them with a single call. It relies
// on DrawCamera having enabled blending and turned depth writes off.
void GLRenderer::DrawParticles(const FrameView& view, const glm::mat4& viewProj, const Camera& cam,
                               const glm::vec2& fogRange, const glm::vec3& fogColor, RenderStats& stats) {
    particleData_.clear();
    size_t capacity = 0;  // reserve for every system's limit, so a growing cloud does not reallocate
    // A particle takes 6 corners of 10 floats, so a system limited to 100 particles reserves 6000.
    // Negative limits count as none.
    for (ParticleSystem* ps : *view.particles) capacity += static_cast<size_t>(std::max(0, ps->maxParticles)) * 60;
    particleData_.reserve(capacity);
    // Two triangles per particle, with the shared corners repeated because there is no index
    // buffer.
    static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (ParticleSystem* ps : *view.particles) {
        if (!ps->isActiveAndEnabled()) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Color c = ps->ColorOf(p);
            float size = ps->SizeOf(p);
            for (const auto& k : corners) {
                particleData_.insert(particleData_.end(),
                                     {p.position.x, p.position.y, p.position.z, k[0], k[1], size, c.r, c.g, c.b, c.a});
            }
        }
    }
    // Returns before any GL state is touched.
    if (particleData_.empty()) return;
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // The vertices carry only centre, corner and size; these axes supply the camera's orientation,
    // so the data does not hold finished corner positions.
    glm::vec3 right = cam.transform()->right(), up = cam.transform()->up(), pos = cam.transform()->position();
    glUniform3fv(particle_.U("uCameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particle_.U("uCameraUp"), 1, glm::value_ptr(up));
    glUniform3fv(particle_.U("uCameraPos"), 1, glm::value_ptr(pos));
    glUniform3fv(particle_.U("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform2fv(particle_.U("uFogRange"), 1, glm::value_ptr(fogRange));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)), particleData_.data(),
                 GL_STREAM_DRAW);
    // Ten floats make a vertex and sixty a particle: 6000 floats are 600 vertices and 100
    // particles.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleData_.size() / 10));
    stats.particles += static_cast<int>(particleData_.size() / 60);
    ++stats.drawCalls;
    glBindVertexArray(0);
}

// Copies the window's back buffer at full size into rgba, top row first. Call it after Draw and
// before the buffers are swapped, since a swap leaves the back buffer's contents undefined.
bool GLRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = width_;
    height = height_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; images run top-down.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 change places, then 1 and
    // 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    return glGetError() == GL_NO_ERROR;
}
