// Surface description of a mesh renderer: colour with alpha, optional texture, shading model.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Reflection.h"

/// How a material is shaded. `Lit` and `Unlit` have a main colour; `TextureOnly` draws its texture
/// as it is and has no colour property (colour changes on it are ignored).
ENGINE_ENUM(MaterialShader, Lit = 0, Unlit, TextureOnly)

/// A renderer's own material. Alpha below 1 (or `transparent`) puts the mesh in the transparent
/// pass, drawn back to front after the opaque meshes, so fading the alpha fades the object out.
struct Material {
    RECORD_CLASS(Material);

    std::string name;                             // for messages ("Garbage_Can (Lit)"); may be empty
    Color color;                                  // main colour, 0..1 per channel
    std::string texture;                          // file under content/textures/ ("" = none)
    glm::vec2 tiling{1.0f, 1.0f};                 // texture repeats across each face
    MaterialShader shader = MaterialShader::Lit;
    bool transparent = false;                     // force the transparent pass even at alpha 1
    float glossiness = 0.2f;                      // 0 = matte, 1 = shiny highlight
    bool castShadows = true;

    /// True when the material has a main colour (every shader but TextureOnly).
    bool HasColor() const { return shader != MaterialShader::TextureOnly; }
    /// Whether the mesh is drawn in the transparent pass.
    bool IsTransparent() const { return transparent || (HasColor() && color.a < 0.999f); }
    /// The name for messages: `name`, else the shader's name.
    std::string DisplayName() const {
        return name.empty() ? DescribeEnum(shader).NameOf(static_cast<int64_t>(shader)) : name;
    }
    /// Sets the main colour; ignored when the material has none.
    void SetColor(const Color& c) { if (HasColor()) color = c; }
};
