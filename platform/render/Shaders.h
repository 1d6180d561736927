// The renderer's GLSL sources. Each is written once without a #version line and compiled with
// the desktop prelude (GLSL 3.30 core) here, or the GLSL ES 3.00 prelude on phones.
#pragma once

#include <string>
#include <vector>

struct ShaderSource {
    const char* name;       // "lit.vert", ...
    bool fragment;          // false: vertex stage
    const char* body;
};

namespace Shaders {
extern const ShaderSource kLitVertex, kLitFragment;
extern const ShaderSource kShadowVertex, kShadowFragment;
extern const ShaderSource kParticleVertex, kParticleFragment;
extern const ShaderSource kGuiVertex, kGuiFragment;
extern const ShaderSource kSkyVertex, kSkyFragment;
/// Every source, for the validator.
const std::vector<const ShaderSource*>& All();
/// The source with the version and precision prelude of desktop GL 3.3 or GLSL ES 3.00.
std::string WithPrelude(const ShaderSource& s, bool es);
}  // namespace Shaders
