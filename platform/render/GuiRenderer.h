// Draws the GUI pass (ImGui draw lists: the UI toolkit and the developer overlay) with the
// renderer's own GL code, so it runs on desktop GL 3.3 and GL ES 3.0 alike and can be rebuilt
// when a phone drops the GL context.
#pragma once

#include <string>

struct ImDrawData;

class GuiRenderer {
public:
    GuiRenderer() = default;
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    /// Builds the shader, buffers and font texture; needs a current GL context and a built font atlas.
    bool Init(std::string& error);
    /// Frees the GL objects (`contextAlive` false: the context is gone, only forget the names).
    void Release(bool contextAlive);
    /// Draws the lists over the back buffer; `pixelW` x `pixelH` is the drawable size.
    void Render(const ImDrawData* data, int pixelW, int pixelH);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
};
