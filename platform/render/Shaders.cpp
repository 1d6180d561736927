/*
 * Holds the GLSL text for lit meshes, the shadow map, particles and the GUI as pairs of vertex and
 * fragment stages, and completes it for desktop or ES. The bodies carry no version line, so
 * WithPrelude has to supply it before they are compiled. The outputs of a vertex stage must match
 * its fragment stage's inputs by name and type, and the attribute locations fixed here must match
 * the vertex layouts that feed them.
 */
#include "platform/render/Shaders.h"

namespace Shaders {

// The normal matrix comes ready-made with the instance, so no inverse is worked out per vertex.
// uLightDir points away from the light, which is why it is negated or subtracted wherever the
// direction towards the light is needed. Glossiness sets both the sharpness and the strength of
// the highlight: 0.5 gives an exponent of 52 at half strength, and 0 gives no highlight. vLight
// and vSpecular carry real values only with shadows off; the fragment stage then uses them instead
// of lighting each pixel, so both stages must keep the same formula.
const ShaderSource kLitVertex{"lit.vert", false, R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
// Per instance: the model matrix, the normal matrix (three columns), colour, shading values.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iShading;   // lit (0 or 1), glossiness, tiling u, tiling v
layout(location = 12) in vec4 aColor;     // vertex colour (white for meshes without)

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;        // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowOn;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vLightPos;
out vec4 vColor;
out vec2 vShading;
out vec3 vLight;               // without shadows: ambient and sun on this vertex
out vec3 vSpecular;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUV = aUV * iShading.zw;
    vLightPos = uLightViewProj * world;
    vColor = iColor * aColor;
    vShading = iShading.xy;
    // Without shadows the light is worked out per vertex: the game's faces are flat, so the sun
    // on a face is the same at its corners as inside it, and the pixels are spared the work.
    vLight = vec3(1.0);
    vSpecular = vec3(0.0);
    if (uShadowOn < 0.5) {
        vec3 n = normalize(vNormal);
        float gloss = iShading.y;
        vec3 halfway = normalize(normalize(uCameraPos - vWorld) - uLightDir);
        float specular = pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, gloss)) * gloss;
        vLight = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
        vSpecular = uLightColor * specular;
    }
    gl_Position = uViewProj * world;
}
)"};

const ShaderSource kLitFragment{"lit.frag", true, R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vLightPos;
in vec4 vColor;
in vec2 vShading;              // lit (1) or unlit (0), glossiness
in vec3 vLight;
in vec3 vSpecular;

uniform sampler2D uTexture;
uniform float uTextured;       // 0: the run's texture is plain white, so it is not sampled
uniform vec3 uCameraPos;
uniform vec3 uLightDir;        // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end (metres); end <= start: no fog

layout(location = 0) out vec4 fragColor;

float Shadow(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    float bias = max(0.0015 * (1.0 - dot(n, -uLightDir)), 0.0004);
    float sum = 0.0;
    for (int y = -1; y <= 1; y += 2) {
        for (int x = -1; x <= 1; x += 2) {
            vec2 offset = vec2(float(x), float(y)) * 0.75 * uShadowTexel;
            sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
        }
    }
    return sum * 0.25;
}

void main() {
    vec4 base = vColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUV);
    vec3 color = base.rgb;
    if (uShadowOn < 0.5) {
        color = mix(base.rgb, base.rgb * vLight + vSpecular, vShading.x);  // unlit: vShading.x = 0
    } else if (vShading.x > 0.5) {
        vec3 n = normalize(vNormal);
        float gloss = vShading.y;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 toEye = normalize(uCameraPos - vWorld);
        vec3 halfway = normalize(toEye - uLightDir);
        float specular = pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, gloss)) * gloss;
        float lightAmount = Shadow(n);
        color = base.rgb * (uAmbient + uLightColor * diffuse * lightAmount) + uLightColor * specular * lightAmount;
    }
    if (uFogRange.y > uFogRange.x) {
        float d = length(uCameraPos - vWorld);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, base.a);
}
)"};

// Reads the model matrix from the same locations as the lit shader and multiplies in the same
// order, so the depths drawn here can be compared with the lit pass's vLightPos.
const ShaderSource kShadowVertex{"shadow.vert", false, R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)"};

// The colour carries no information: the lit pass looks the shadow map up through a depth
// comparison, so depth is what counts.
const ShaderSource kShadowFragment{"shadow.frag", true, R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)"};

// Builds a square facing the camera from its right and up axes. The size is the full width:
// corners run from -1 to 1 and are halved, so size 2 reaches 1 either side of the centre. Distance
// is taken from the centre, which gives the whole particle one fog value.
const ShaderSource kParticleVertex{"particle.vert", false, R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;     // -1..1
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;

out vec2 vCorner;
out vec4 vColor;
out float vDistance;

void main() {
    vec3 world = aCentre + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aSize);
    vCorner = aCorner;
    vColor = aColor;
    vDistance = length(uCameraPos - aCentre);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)"};

// Rounds the square into a soft disc: full alpha out to 0.55 of the radius, half at 0.775 and none
// from 1 on, so the corners are discarded. Fog changes the colour but not the alpha.
const ShaderSource kParticleFragment{"particle.frag", true, R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;

uniform vec3 uFogColor;
uniform vec2 uFogRange;

layout(location = 0) out vec4 fragColor;

void main() {
    float r = length(vCorner);
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.002) discard;
    vec3 color = vColor.rgb;
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, alpha);
}
)"};

const ShaderSource kGuiVertex{"gui.vert", false, R"(
layout(location = 0) in vec2 aPosition;   // UI points, origin top-left
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)"};

// The texture is sampled for every GUI pixel, so plain coloured shapes need a white texel to keep
// their colour.
const ShaderSource kGuiFragment{"gui.frag", true, R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
)"};

// The list is kept by hand: a new source must be added here to be included. The sky pair is
// defined in SkyShaders.cpp.
const std::vector<const ShaderSource*>& All() {
    static const std::vector<const ShaderSource*> all = {&kLitVertex,   &kLitFragment,    &kShadowVertex,
                                                         &kShadowFragment, &kParticleVertex, &kParticleFragment,
                                                         &kGuiVertex,   &kGuiFragment,
                                                         &kSkyVertex,   &kSkyFragment};
    return all;
}

std::string WithPrelude(const ShaderSource& s, bool es) {
    // GLSL wants the version line before anything else. ES fragment shaders have no default float
    // precision, and uniforms used in both stages, such as uCameraPos, must have the same
    // precision in each, so both stages get highp.
    std::string out = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         : "#version 330 core\n";
    // ES gives shadow samplers no default precision, and the lit fragment shader would not compile
    // without one.
    if (es && s.fragment) out += "precision highp sampler2DShadow;\n";
    // Restarts the numbering, so line numbers in compile errors count from the body and do not
    // shift with the prelude's length.
    out += "#line 1\n";
    out += s.body;
    return out;
}

}  // namespace Shaders
