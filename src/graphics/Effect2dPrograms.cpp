// GLSL texts of the 2D effects. Every effect shares the vertex stage; each is compiled twice,
// with QV_TEXTURED defined for batches with a texture and without it for untextured ones. Vertices arrive with pixel centres on integer
// coordinates, so +0.5 puts them on this API's centres and images land texel for pixel.
#include "graphics/Effect2d.h"

namespace QvGraphics {

namespace {

// The vertex stage every 2D program shares: target pixels (centres on integer coordinates) to
// clip space, with y = -1 the top row of every target.
const std::string& effect2dVertexStage() {
    static const std::string text = R"(
#pragma qv_pass cull_none
#ifdef QV_VERTEX_SHADER
in vec2 aPosition;
in vec4 aColor;
in vec2 aTexCoord;
uniform int nTargetWidth;
uniform int nTargetHeight;
// 1 for coordinates from 0 to 1; the texture's allocated size for texel numbers.
uniform float fTexDivisorU;
uniform float fTexDivisorV;
out vec4 vColor;
out vec2 vTexCoord;
// Target pixels to clip space; y = -1 is the top row of every target.
float convertX(float x) { return ((x + 0.5) / float(nTargetWidth)) * 2.0 - 1.0; }
float convertY(float y) { return ((y + 0.5) / float(nTargetHeight)) * 2.0 - 1.0; }
void main() {
    gl_Position = vec4(convertX(aPosition.x), convertY(aPosition.y), 0.0, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord / vec2(fTexDivisorU, fTexDivisorV);
}
#endif
)";
    return text;
}

const char* const kPixelStageHead = R"(
#ifdef QV_FRAGMENT_SHADER
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D tBase;
out vec4 oColor;
vec4 untextured();
vec4 textured();
#ifdef QV_TEXTURED
void main() { oColor = textured(); }
#else
void main() { oColor = untextured(); }
#endif
const vec3 kLuma = vec3(0.298912, 0.586611, 0.114478);
)";

const char* const kEnd = "\n#endif\n";

std::string program(const char* pixelStage) {
    return effect2dVertexStage() + kPixelStageHead + pixelStage + kEnd;
}

} // namespace

const std::string& basicEffect2dProgram() {
    static const std::string text = program(R"(
vec4 untextured() { return vColor; }
vec4 textured() { return texture(tBase, vTexCoord) * vColor; }
)");
    return text;
}

const std::string& grayEffect2dProgram() {
    static const std::string text = program(R"(
vec4 gray(vec4 c) { return vec4(vec3(dot(c.rgb, kLuma)), c.a); }
vec4 untextured() { return gray(vColor); }
vec4 textured() { return gray(texture(tBase, vTexCoord) * vColor); }
)");
    return text;
}

const std::string& negaEffect2dProgram() {
    static const std::string text = program(R"(
vec4 nega(vec4 c) { return vec4(vec3(1.0) - c.rgb, c.a); }
vec4 untextured() { return nega(vColor); }
vec4 textured() { return nega(texture(tBase, vTexCoord) * vColor); }
)");
    return text;
}

const std::string& alphamapEffect2dProgram() {
    static const std::string text = program(R"(
uniform sampler2D tAlphamap;
uniform float fPower;
vec4 untextured() { return vec4(0.0); }
vec4 textured() {
    vec4 c = texture(tBase, vTexCoord) * vColor;
    // The power moves the mask from all hidden (0) through the red channel (0.5) to all shown (1).
    float offset = mix(-1.0, 1.0, fPower);
    c.a *= clamp(texture(tAlphamap, vTexCoord).r + offset, 0.0, 1.0);
    return c;
}
)");
    return text;
}

const std::string& sepiaEffect2dProgram() {
    static const std::string text = program(R"(
vec4 sepia(vec4 c) { float y = dot(c.rgb, kLuma); return vec4(y * vec3(0.941176, 0.784313, 0.568627), c.a); }
vec4 untextured() { return sepia(vColor); }
vec4 textured() { return sepia(texture(tBase, vTexCoord) * vColor); }
)");
    return text;
}

const std::string& fillEffect2dProgram() {
    static const std::string text = program(R"(
vec4 untextured() { return vColor; }
vec4 textured() { return vec4(vColor.rgb, texture(tBase, vTexCoord).a * vColor.a); }
)");
    return text;
}

} // namespace QvGraphics
