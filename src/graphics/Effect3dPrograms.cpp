// GLSL texts of the 3D effects. Both share the transform and the light; the fog program adds
// a per-vertex fog factor and blends towards the fog colour per pixel. The vertex stage writes
// clip coordinates with y up and depth 0 to w, as the projection matrices produce them; the
// clip_3d pass state lets the engine carry them into its own clip space.
#include "graphics/BasicEffect3d.h"

namespace QvGraphics {

namespace {

// `fog` selects the fog parts of the text.
std::string program(bool fog) {
    std::string text = R"(
#pragma qv_pass depth_test depth_write cull_ccw blend_alpha clip_3d
#ifdef QV_VERTEX_SHADER
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTexCoord;
uniform mat4 matWorld;
uniform mat4 matView;
uniform mat4 matProjection;
uniform vec4 dif;
// The direction the light travels in world space: from the upper right, on the side of a
// camera looking down +z.
uniform vec3 lightDir = vec3(-1.0, -1.0, 1.0);
uniform vec4 lightColor = vec4(1.0, 1.0, 1.0, 1.0);
out vec4 vColor;
out vec2 vTexCoord;
)";
    if (fog) text += R"(
uniform float fogNear = 40.0;
uniform float fogFar = 100.0;
out float vFog;
)";
    text += R"(
// Degenerate triangles have no normal; they get the unlit half brightness instead of NaN.
vec3 safeNormalize(vec3 v) {
    float l = length(v);
    return l > 0.0 ? v / l : vec3(0.0);
}
void main() {
    vec4 clip = vec4(aPosition, 1.0) * matWorld * matView * matProjection;
    gl_Position = clip;
    // The world matrix itself, not its inverse transpose: scaling tilts normals.
    vec3 n = safeNormalize(aNormal * mat3(matWorld));
    vec3 l = normalize(-lightDir);
    float halfLambert = max(dot(n, l), 0.0) * 0.5 + 0.5;
    vec4 lit = lightColor * halfLambert;
    lit.a = 1.0;
    vColor = dif * lit;
    vTexCoord = aTexCoord;
)";
    if (fog) text += R"(
    // clip.w is the depth along the viewing direction. Near equal to far gives a hard edge at
    // that distance instead of a division by zero.
    float range = fogFar - fogNear;
    float f = range != 0.0 ? (fogFar - clip.w) / range : (clip.w <= fogNear ? 1.0 : 0.0);
    vFog = clamp(f, 0.0, 1.0);
)";
    text += R"(
}
#endif
#ifdef QV_FRAGMENT_SHADER
in vec4 vColor;
in vec2 vTexCoord;
uniform int nTextured;
uniform sampler2D tBase;
out vec4 oColor;
)";
    if (fog) text += R"(
in float vFog;
uniform vec4 fogColor = vec4(1.0, 1.0, 1.0, 1.0);
)";
    text += R"(
void main() {
    vec4 c = (nTextured != 0) ? vColor * texture(tBase, vTexCoord) : vColor;
)";
    if (fog) text += "    c = mix(fogColor, c, vFog);\n";
    text += R"(
    oColor = c;
}
#endif
)";
    return text;
}

} // namespace

const std::string& BasicEffect3d::basicProgram() {
    static const std::string text = program(false);
    return text;
}

const std::string& BasicEffect3d::fogProgram() {
    static const std::string text = program(true);
    return text;
}

} // namespace QvGraphics
