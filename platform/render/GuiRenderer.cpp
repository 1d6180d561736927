/*
 * Draws ImGui's finished draw lists into the window with its own shader program, vertex array,
 * buffers and font texture. Init builds all of these and stores the font texture's name in ImGui's
 * atlas; Render then finds that name in the draw commands and binds it. Release deletes the
 * objects, or only forgets them when the context is gone, and the zeroed program name turns Render
 * into a no-op until Init runs again. The font atlas belongs to the current ImGui context, so that
 * context has to exist before Init.
 */
#include "platform/render/GuiRenderer.h"

#include <cstdint>

#include "platform/render/GLApi.h"
#include <imgui.h>

#include "platform/render/Shaders.h"

namespace {

// Returns 0 on failure, which GL never uses as a shader name, and puts the shader's name and the
// driver's log in `error`. On success the caller owns the shader and has to delete it.
unsigned CompileStage(GLenum stage, const ShaderSource& src, std::string& error) {
    std::string text = Shaders::WithPrelude(src, !GLApi::IsDesktop());
    const char* p = text.c_str();
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader ") + src.name + ": " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Points the three attributes at `firstVertex` in the buffer bound to GL_ARRAY_BUFFER, so the
// right buffer and vertex array must be bound first. Shifting the byte offsets gives a draw its
// own base vertex without glDrawElementsBaseVertex, which ES 3.0 lacks. With 20-byte vertices,
// first vertex 100 starts at byte 2000.
void PointAttributes(size_t firstVertex) {
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    auto at = [firstVertex](size_t member) { return reinterpret_cast<void*>(firstVertex * sizeof(ImDrawVert) + member); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    // Normalised, so the four colour bytes reach the shader as 0..1 (255 becomes 1.0).
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

}  // namespace

// After Release(false) the names are all zero, so this makes no GL calls; otherwise the context
// must still be current here.
GuiRenderer::~GuiRenderer() { Release(true); }

// Can be called again, since it first releases what an earlier call made. After a lost context,
// call Release(false) before it, or the old names would be deleted in the new context.
bool GuiRenderer::Init(std::string& error) {
    Release(true);
    unsigned vs = CompileStage(GL_VERTEX_SHADER, Shaders::kGuiVertex, error);
    if (!vs) return false;
    unsigned fs = CompileStage(GL_FRAGMENT_SHADER, Shaders::kGuiFragment, error);
    if (!fs) { glDeleteShader(vs); return false; }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("GUI program: ") + log;
        Release(true);
        return false;
    }
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    uTexture_ = glGetUniformLocation(program_, "uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this index buffer binding, so it must be bound while the array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (unsigned a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    PointAttributes(0);
    glBindVertexArray(0);

    // The font atlas (built by GuiFonts) becomes a texture the draw lists point at.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL name travels as ImGui's opaque texture id, and Render casts it back before binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));
    io.BackendRendererName = "vardello-gl";
    // Lists longer than 16-bit indices reach are drawn in parts, each from its own first vertex.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void GuiRenderer::Release(bool contextAlive) {
    if (contextAlive) {
        if (program_) glDeleteProgram(program_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (font_) glDeleteTextures(1, &font_);
    }
    // Zeroed in both cases, so a second Release does nothing to GL and Render returns early.
    program_ = vao_ = vbo_ = ibo_ = font_ = 0;
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void GuiRenderer::Render(const ImDrawData* data, int pixelW, int pixelH) {
    // The size checks also keep the scale divisions below from dividing by zero.
    if (!program_ || !data || data->CmdListsCount == 0 || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
    // UI points to drawable pixels (the same on every display today, but a phone may differ).
    float sx = static_cast<float>(pixelW) / data->DisplaySize.x;
    float sy = static_cast<float>(pixelH) / data->DisplaySize.y;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixelW, pixelH);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);

    float l = data->DisplayPos.x, r = l + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = t + data->DisplaySize.y;
    // Column-major orthographic projection with y pointing down: y = t lands on +1, the top of the
    // window, and y = b on -1.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0,
                                  0, 2.0f / (t - b), 0, 0,
                                  0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program_);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        // Offsets count from the start of each list's own upload. The vertex array still holds the
        // last offset used, by the previous list or frame, so it is reset along with this tracker.
        unsigned pointedAt = 0;
        PointAttributes(0);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset value is a marker, not a function that can be called, so it is
                // skipped.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles come in UI points and share the origin of DisplayPos, so it is
            // subtracted before scaling. At scale 2 with origin 0, x from 10 to 110 becomes 20 to
            // 220.
            float x0 = (cmd.ClipRect.x - l) * sx, y0 = (cmd.ClipRect.y - t) * sy;
            float x1 = (cmd.ClipRect.z - l) * sx, y1 = (cmd.ClipRect.w - t) * sy;
            // Empty rectangles show nothing, and a negative width or height would be a GL error in
            // glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom, so the lower edge is flipped: in a 1080
            // pixel high window, y from 100 to 300 starts at row 780 with height 200.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(pixelH) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            if (cmd.VtxOffset != pointedAt) { PointAttributes(cmd.VtxOffset); pointedAt = cmd.VtxOffset; }
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
    // Scissor and depth mask also limit glClear, so leaving them set would affect later clears.
    // Depth test and face culling stay off; a pass that needs them has to enable them.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}
