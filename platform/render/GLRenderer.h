// OpenGL 3.3 core and OpenGL ES 3.0 drawing of the scene: shadow map, opaque pass, transparent pass (back to
// front), particles, optional multisampled target resolved into the window.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SceneCuller.h"

class GLRenderer : public RenderBackend {
public:
    GLRenderer() = default;
    ~GLRenderer() override;
    /// Compiles the shaders and creates the shared objects; needs a current GL 3.3 context.
    bool Init(std::string& error);

    void Resize(int width, int height) override;
    void SetQuality(int shadowMapSize, int msaaSamples) override;
    void Draw(const FrameView& view, RenderStats& stats) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    int maxSamples() const override { return maxSamples_; }
    /// Share of the window's size the 3D view is drawn at (0.25..1), scaled up to the window after.
    void SetRenderScale(float scale) override;
    void Abandon() override { abandoned_ = true; }
    bool es() const { return es_; }

private:
    struct Program {
        unsigned id = 0;
        std::map<std::string, int, std::less<>> uniforms;
        int U(const char* name);
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    /// What one instance of a mesh hands the shaders (attributes 3..11).
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;
        glm::vec4 color;
        glm::vec4 shading;  // lit, glossiness, tiling u, tiling v
    };

    bool BuildProgram(Program& p, const struct ShaderSource& vs, const struct ShaderSource& fs, std::string& error);
    /// The upload of a mesh handle (made on first use).
    const GpuMesh& MeshFor(uint32_t handle);
    /// The GL texture of a texture handle (loaded on first use; white when it cannot be).
    unsigned TextureFor(uint32_t handle);
    unsigned LoadTextureFile(const std::string& name);
    void EnsureTargets();
    /// Where the cameras draw: the multisampled target, the scaled target or the window.
    unsigned SceneTarget() const { return msaaFbo_ ? msaaFbo_ : sceneFbo_; }
    void ReleaseTargets();
    void EnsureShadowMap();
    void DrawCamera(const Camera& cam, const FrameView& view, bool firstCamera, RenderStats& stats);
    void ShadowPass(const glm::mat4& lightViewProj, RenderStats& stats);
    /// Uploads the items' instance data; returns the byte offset of the first one in the buffer.
    size_t AppendInstances(const std::vector<DrawItem>& items);
    /// Draws items in runs of the same mesh and texture, one instanced call per run.
    void DrawRuns(const std::vector<DrawItem>& items, size_t firstByte, bool textured, RenderStats& stats);
    void BindInstances(const GpuMesh& mesh, size_t byteOffset);
    void DrawParticles(const FrameView& view, const glm::mat4& viewProj, const Camera& cam,
                       const glm::vec2& fogRange, const glm::vec3& fogColor, RenderStats& stats);

    /// The gradient sky with the sun behind the opaque meshes, where the frame has a light with fog.
    void DrawSky(const glm::mat4& viewProj, const glm::vec3& camPos, const Color& zenith, const glm::vec3& horizon,
                 const glm::vec3& sunDir, const glm::vec3& sunColor);

    Program lit_, shadow_, particle_, sky_;
    int texturedLoc_ = -1;  // lit shader: whether the run's texture is sampled at all
    unsigned skyVao_ = 0;
    std::vector<GpuMesh> meshes_;    // by mesh handle; vao 0 = not uploaded yet
    std::vector<unsigned> textures_; // by texture handle; 0 = not loaded yet
    SceneCuller culler_;
    unsigned white_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleData_;

    int width_ = 1, height_ = 1;
    int msaa_ = 0, maxSamples_ = 0;
    bool es_ = false;                 // a GL ES context (phones, or --gles)
    bool abandoned_ = false;          // the context died first: nothing to free
    float scale_ = 1.0f;
    int sceneW_ = 1, sceneH_ = 1;     // the 3D view's size in pixels
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // plain target at the 3D size
    int targetW_ = 0, targetH_ = 0, targetSamples_ = 0;

    int shadowSize_ = 0, shadowAllocated_ = -1;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;

    std::vector<Instance> instances_;
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;  // bytes allocated in instanceVbo_
};
