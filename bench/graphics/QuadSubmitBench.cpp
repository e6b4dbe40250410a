// Ways of handing image quads to OpenGL, below the renderer: four 16-byte corners per quad
// over a fixed list of six indices (what the 2D renderer does; argument 2 set: strips of four
// split by a restart index instead), one record per quad expanded to a strip of four corners
// by the vertex program (instanced), and the same records read by the vertex program from a
// texture buffer. Each frame writes the quads from positions, uploads them, draws and reads one
// pixel back; argument 0 is the quad count, 1 the quad size in pixels (0: nothing rasterised).
// CPU time of this thread, where a software device does its vertex work.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "GlWindow.h"

namespace {

// The target size in pixels, used for the window, for uTarget in every vertex program and for the
// checksum's full read-back; positions wrap at 608 and 448 so that a 32-pixel quad ends at most at
// 607 + 32 = 639 and 447 + 32 = 479.
constexpr int kWidth = 640, kHeight = 480;
// Quads per draw: the renderer's batch limit.
constexpr int kBatch = 10000;

// The one fragment stage that all three programs link with: the texture on unit 0 times the vertex
// colour.
constexpr char kFragment[] = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D tBase;
out vec4 oColor;
void main() { oColor = texture(tBase, vTexCoord) * vColor; }
)";

// The renderer's vertex stage for texel-numbered corners.
constexpr char kCornerVertex[] = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
uniform vec2 uTarget;
uniform vec2 uTexDivisor;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    gl_Position = vec4((aPosition + 0.5) / uTarget * 2.0 - 1.0, 0.0, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord / uTexDivisor;
}
)";

// One record per quad: corners top left, top right, bottom right, bottom left, the texel
// rectangle and the colour; the strip visits them as 0, 1, 3, 2.
constexpr char kInstanceVertex[] = R"(#version 330 core
layout(location = 0) in vec4 aCorners01;
layout(location = 1) in vec4 aCorners23;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTexRect;
uniform vec2 uTarget;
uniform vec2 uTexDivisor;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    int right = gl_VertexID & 1, bottom = gl_VertexID >> 1;
    vec2 top = right == 1 ? aCorners01.zw : aCorners01.xy;
    vec2 low = right == 1 ? aCorners23.xy : aCorners23.zw;
    vec2 p = bottom == 1 ? low : top;
    gl_Position = vec4((p + 0.5) / uTarget * 2.0 - 1.0, 0.0, 1.0);
    vColor = aColor;
    vTexCoord = vec2(right == 1 ? aTexRect.z : aTexRect.x, bottom == 1 ? aTexRect.w : aTexRect.y) / uTexDivisor;
}
)";

// The same records read by the vertex program itself: the quads' corners are numbered 4q + k
// through the renderer's fixed indices, and corner k of quad q is fetched from a texture
// buffer of three texels per quad (corners 0 and 1, corners 2 and 3, colour and texel rectangle).
constexpr char kPulledVertex[] = R"(#version 330 core
uniform usamplerBuffer tQuads;
uniform vec2 uTarget;
uniform vec2 uTexDivisor;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
    int quad = gl_VertexID >> 2, k = gl_VertexID & 3;
    uvec4 pair = texelFetch(tQuads, quad * 3 + (k >> 1));
    uvec4 rest = texelFetch(tQuads, quad * 3 + 2);
    vec2 p = uintBitsToFloat((k & 1) == 1 ? pair.zw : pair.xy);
    gl_Position = vec4((p + 0.5) / uTarget * 2.0 - 1.0, 0.0, 1.0);
    // Colour bytes blue, green, red, alpha from the lowest.
    vColor = vec4((uvec4(rest.x) >> uvec4(16u, 8u, 0u, 24u)) & 0xFFu) / 255.0;
    bool right = k == 1 || k == 2, bottom = k >= 2;
    vTexCoord = vec2(float(right ? rest.z & 0xFFFFu : rest.y & 0xFFFFu),
                     float(bottom ? rest.z >> 16 : rest.y >> 16)) / uTexDivisor;
}
)";

// One corner of the indexed path; the attribute pointers in BM_QuadsIndexedGl read it with stride
// 16, the colour at offset 8 and u, v at offset 12, so the field order and size must stay as they
// are.
struct Corner {
    float x, y;
    std::uint32_t color;
    std::uint16_t u, v;
};
static_assert(sizeof(Corner) == 16);

// One quad of the instanced path: corner floats at bytes 0 to 31, colour at 32 and texel rectangle
// at 36, matching the offsets and the 44-byte stride given in BM_QuadsInstancedGl.
struct QuadRecord {
    float corners[8];
    std::uint32_t color;
    std::uint16_t u0, v0, u1, v1;
};
static_assert(sizeof(QuadRecord) == 44);

// Compile status is not checked here; a stage that fails to compile makes the link fail, which
// program reports.
GLuint stage(GLenum type, const char* text) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

// Returns 0 when linking fails, and callers then skip. On success the program is left current,
// which the glUniform calls need; a divisor of 32 maps texel numbers 0 and 32 to 0.0 and 1.0, and
// (p + 0.5) / 640 * 2 - 1 puts x = 0 at -0.9984.
GLuint program(const char* vertex) {
    GLuint p = glCreateProgram();
    GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    // Leaving the program in use is why no benchmark calls glUseProgram before drawing.
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "uTarget"), float(kWidth), float(kHeight));
    glUniform2f(glGetUniformLocation(p, "uTexDivisor"), 32.0f, 32.0f);
    glUniform1i(glGetUniformLocation(p, "tBase"), 0);
    return p;
}

// The GL objects both ways share: a 32 x 32 white texture, a vertex array, a stream buffer.
struct Scene {
    // indices and prog are filled in by the benchmark after construction; the destructor deletes
    // them only when nonzero.
    GLuint texture = 0, array = 0, buffer = 0, indices = 0, prog = 0;
    std::vector<int> xs, ys;

    // The texture on unit 0, the vertex array and the stream buffer stay bound for the whole
    // benchmark, so the draw lambdas upload into `buffer` without binding it, and the element
    // buffer bound later is recorded in this vertex array. Base positions: quad 20 starts at (740
    // % 608, 1060 % 448) = (132, 164).
    explicit Scene(int quads) {
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        std::vector<std::uint32_t> white(32 * 32, 0xFFFFFFFF);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, white.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int i = 0; i < quads; ++i) {
            xs.push_back((i * 37) % 608);
            ys.push_back((i * 53) % 448);
        }
    }
    // Each benchmark declares its Scene after its GlWindow, so this runs first, while the context
    // still exists.
    ~Scene() {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(1, &buffer);
        if (indices) glDeleteBuffers(1, &indices);
        glDeleteTextures(1, &texture);
        if (prog) glDeleteProgram(prog);
    }
    // A sum over the pixels of one frame, so both ways can be seen to draw the same.
    template <class Draw> void checksum(benchmark::State& state, Draw draw) {
        // Runs after the timed loop. Each pixel's lowest byte is weighted by its position (i % 997
        // + 1), so a quad drawn in the wrong place changes the sum and not only one that covers a
        // different area.
        draw();
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) sum += double(pixels[i] & 0xFF) * double(i % 997 + 1);
        state.counters["checksum"] = sum;
    }
    // Reading one pixel into memory makes the device finish the frame's draws, so their work falls
    // inside the measured iteration.
    void endFrame() {
        std::uint32_t pixel;
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
};

void BM_QuadsIndexedGl(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, false);
    if (!gl.engine()) return;
    // Argument 0 is the quad count, 1 the side in pixels, 2 whether strips are used.
    const int quads = int(state.range(0)), size = int(state.range(1));
    const bool strips = state.range(2) != 0;
    Scene scene(quads);
    scene.prog = program(kCornerVertex);
    if (!scene.prog) return state.SkipWithError("program failed");
    glGenBuffers(1, &scene.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.indices);
    std::vector<std::uint16_t> list;
    // Built once for kBatch quads and reused by every batch. The 16-bit indices reach 4 * 10000 -
    // 1 = 39999, below 0xFFFF, which strips keep for the restart. Strips visit corners 0, 1, 3, 2
    // (top left, top right, bottom left, bottom right); lists make triangles 0-1-2 and 0-2-3.
    for (int q = 0; q < kBatch; ++q) {
        const auto v = std::uint16_t(q * 4);
        if (strips) {
            for (std::uint16_t i : {v, std::uint16_t(v + 1), std::uint16_t(v + 3), std::uint16_t(v + 2), std::uint16_t(0xFFFF)})
                list.push_back(i);
        } else {
            for (std::uint16_t i : {v, std::uint16_t(v + 1), std::uint16_t(v + 2), v, std::uint16_t(v + 2), std::uint16_t(v + 3)})
                list.push_back(i);
        }
    }
    if (strips) {
        glEnable(GL_PRIMITIVE_RESTART);
        glPrimitiveRestartIndex(0xFFFF);
    }
    // Two bytes per 16-bit index.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * 2), list.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(2);
    // GL_BGRA as the size reads the four normalised bytes in the order that matches Corner::color.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(3);
    // u and v are passed as plain numbers, 0 or 32, and divided by uTexDivisor in the vertex
    // stage.
    glVertexAttribPointer(3, 2, GL_UNSIGNED_SHORT, GL_FALSE, 16, reinterpret_cast<void*>(12));
    std::vector<Corner> corners(std::size_t(kBatch) * 4);
    auto draw = [&](int frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        // 50000 quads become five draws of 10000, the batch limit and the size of `corners`.
        for (int first = 0; first < quads; first += kBatch) {
            const int n = std::min(kBatch, quads - first);
            Corner* c = corners.data();
            for (int i = first; i < first + n; ++i, c += 4) {
                // The frame moves x by 1 and y by 2 and wraps again. With size 0, r == x and b ==
                // y, so every quad has zero area and nothing is rasterised.
                const float x = float((scene.xs[std::size_t(i)] + frame) % 608), y = float((scene.ys[std::size_t(i)] + frame * 2) % 448);
                const float r = x + float(size), b = y + float(size);
                c[0] = {x, y, 0xFFFFFFFF, 0, 0};
                c[1] = {r, y, 0xFFFFFFFF, 32, 0};
                c[2] = {r, b, 0xFFFFFFFF, 32, 32};
                c[3] = {x, b, 0xFFFFFFFF, 0, 32};
            }
            // Uploading with glBufferData each batch gives the buffer new storage, so this batch's
            // data does not wait on the previous draw.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * 4 * sizeof(Corner)), corners.data(), GL_STREAM_DRAW);
            // Each strip quad takes four indices and a restart, and the last restart is left out:
            // n = 10000 draws 49999 indices, against 60000 for the triangle list.
            if (strips) glDrawRangeElements(GL_TRIANGLE_STRIP, 0, GLuint(n * 4 - 1), n * 5 - 1, GL_UNSIGNED_SHORT, nullptr);
            else glDrawRangeElements(GL_TRIANGLES, 0, GLuint(n * 4 - 1), n * 6, GL_UNSIGNED_SHORT, nullptr);
        }
    };
    // The timed frames start at 1, and the checksum draws frame 1 again, which matches the first
    // timed frame.
    int frame = 0;
    for (auto _ : state) {
        draw(++frame);
        scene.endFrame();
    }
    scene.checksum(state, [&] { draw(1); });
    glDisable(GL_PRIMITIVE_RESTART);
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_QuadsIndexedGl)->Args({10000, 32, 0})->Args({50000, 0, 0})->Args({10000, 32, 1})->Args({50000, 0, 1})->Unit(benchmark::kMillisecond);

void BM_QuadsInstancedGl(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, false);
    if (!gl.engine()) return;
    const int quads = int(state.range(0)), size = int(state.range(1));
    Scene scene(quads);
    scene.prog = program(kInstanceVertex);
    if (!scene.prog) return state.SkipWithError("program failed");
    // 44 bytes per record, with no padding to 48.
    constexpr GLsizei stride = sizeof(QuadRecord);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride, reinterpret_cast<void*>(36));
    // A divisor of 1 makes each attribute advance once per instance, so all four strip vertices
    // read the same record and gl_VertexID picks the corner; vertex 2 has right 0 and bottom 1,
    // which gives aCorners23.zw, the bottom left.
    for (GLuint a : {0u, 1u, 2u, 3u}) glVertexAttribDivisor(a, 1);
    std::vector<QuadRecord> records(kBatch);
    auto draw = [&](int frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int first = 0; first < quads; first += kBatch) {
            const int n = std::min(kBatch, quads - first);
            QuadRecord* q = records.data();
            for (int i = first; i < first + n; ++i, ++q) {
                const float x = float((scene.xs[std::size_t(i)] + frame) % 608), y = float((scene.ys[std::size_t(i)] + frame * 2) % 448);
                const float r = x + float(size), b = y + float(size);
                *q = {{x, y, r, y, r, b, x, b}, 0xFFFFFFFF, 0, 0, 32, 32};
            }
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * sizeof(QuadRecord)), records.data(), GL_STREAM_DRAW);
            // Four strip vertices per instance and n instances in one call per batch.
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
        }
    };
    int frame = 0;
    for (auto _ : state) {
        draw(++frame);
        scene.endFrame();
    }
    scene.checksum(state, [&] { draw(1); });
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_QuadsInstancedGl)->Args({10000, 32})->Args({50000, 0})->Unit(benchmark::kMillisecond);

void BM_QuadsPulledGl(benchmark::State& state) {
    QvGraphicsBench::GlWindow gl(state, kWidth, kHeight, false);
    if (!gl.engine()) return;
    const int quads = int(state.range(0)), size = int(state.range(1));
    Scene scene(quads);
    scene.prog = program(kPulledVertex);
    if (!scene.prog) return state.SkipWithError("program failed");
    // The quad records are read through texture unit 1; unit 0 keeps the white texture.
    glUniform1i(glGetUniformLocation(scene.prog, "tQuads"), 1);
    glGenBuffers(1, &scene.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.indices);
    std::vector<std::uint16_t> list;
    for (int q = 0; q < kBatch; ++q) {
        const auto v = std::uint16_t(q * 4);
        for (std::uint16_t i : {v, std::uint16_t(v + 1), std::uint16_t(v + 2), v, std::uint16_t(v + 2), std::uint16_t(v + 3)})
            list.push_back(i);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * 2), list.data(), GL_STATIC_DRAW);
    GLuint quadTexture = 0;
    glGenTextures(1, &quadTexture);
    glActiveTexture(GL_TEXTURE1);
    // No vertex attribute is enabled on this path: the vertex program gets everything from
    // gl_VertexID and this buffer texture.
    glBindTexture(GL_TEXTURE_BUFFER, quadTexture);
    // The texture follows the buffer's storage as it is replaced each draw.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, scene.buffer);
    glActiveTexture(GL_TEXTURE0);
    std::vector<QuadRecord> records(kBatch);
    static_assert(sizeof(QuadRecord) <= 48);
    // Twelve 32-bit words per quad, three RGBA32UI texels: corners 0 and 1, corners 2 and 3, then
    // colour, the texel rectangle's top left and its bottom right.
    std::vector<std::uint32_t> texels(std::size_t(kBatch) * 12);
    auto draw = [&](int frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int first = 0; first < quads; first += kBatch) {
            const int n = std::min(kBatch, quads - first);
            std::uint32_t* t = texels.data();
            // The corner floats are copied as raw bits, which uintBitsToFloat restores. Corner k
            // comes from texel k >> 1 and from its zw half when k is odd, so k = 3 reads words 6
            // and 7, (x, b).
            for (int i = first; i < first + n; ++i, t += 12) {
                const float x = float((scene.xs[std::size_t(i)] + frame) % 608), y = float((scene.ys[std::size_t(i)] + frame * 2) % 448);
                const float r = x + float(size), b = y + float(size);
                const float corners[8] = {x, y, r, y, r, b, x, b};
                std::memcpy(t, corners, sizeof(corners));
                t[8] = 0xFFFFFFFF;
                // Texel x in the low 16 bits and y in the high 16, as the vertex program unpacks
                // them from rest.y and rest.z.
                t[9] = 0u | (0u << 16);
                t[10] = 32u | (32u << 16);
            }
            // 48 bytes per quad, the size of the three texels that each quad's index points into.
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * 48), texels.data(), GL_STREAM_DRAW);
            // The same six-index triangle list as the indexed path; the index only numbers the
            // corner, as 4q + k.
            glDrawRangeElements(GL_TRIANGLES, 0, GLuint(n * 4 - 1), n * 6, GL_UNSIGNED_SHORT, nullptr);
        }
    };
    int frame = 0;
    for (auto _ : state) {
        draw(++frame);
        scene.endFrame();
    }
    scene.checksum(state, [&] { draw(1); });
    glDeleteTextures(1, &quadTexture);
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_QuadsPulledGl)->Args({10000, 32})->Args({50000, 0})->Unit(benchmark::kMillisecond);

} // namespace
