// The sky behind the scene: a gradient from the fog colour at the horizon up to the sky colour
// overhead, with the sun as a disc and a glow around it. Drawn as one triangle over the screen at
// the far plane, so everything else covers it.
#include "platform/render/Shaders.h"

namespace Shaders {

const ShaderSource kSkyVertex{"sky.vert", false, R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)"};

const ShaderSource kSkyFragment{"sky.frag", true, R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;       // overhead
uniform vec3 uHorizon;      // at the horizon and below it: the fog colour, so culled far things vanish into it
uniform vec3 uSunDir;       // towards the sun
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, pow(up, 0.55));
    float toSun = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(toSun, 64.0) * 0.35 + smoothstep(0.9985, 0.9993, toSun));
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)"};

}  // namespace Shaders
