// GLSL programs: compiling one text as both stages, finding parameters by name, writing them
// with the conversions an effect framework would make, and the pass states.
#include "graphics/gl/GlShader.h"

#include "graphics/gl/GlTexture.h"

#include <SDL2/SDL_log.h>

#include <algorithm>

#include <cstring>
#include <string_view>

namespace QvGraphics::Gl {

namespace {

// Attribute names bound to the locations the engine's vertex layouts use.
constexpr const char* kAttributes[] = {"aPosition", "aNormal", "aColor", "aTexCoord", "aBlendWeights", "aBlendIndices"};

// `#pragma qv_pass` lines name the pass states the program wants.
GlShader::PassState readPassStates(std::string_view text) {
    GlShader::PassState pass;
    constexpr std::string_view marker = "#pragma qv_pass";
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
        std::size_t end = text.find('\n', at);
        // The view starts just after the marker and stops before the newline: with the marker at
        // 10 (15 characters) and the newline at 40, this is substr(25, 15), characters 25 to 39.
        std::string_view line = text.substr(at + marker.size(), end == std::string_view::npos ? text.npos : end - at - marker.size());
        pass.depthTest |= line.find("depth_test") != line.npos;
        pass.depthWrite |= line.find("depth_write") != line.npos;
        pass.cullNone |= line.find("cull_none") != line.npos;
        pass.cullCcw |= line.find("cull_ccw") != line.npos;
        pass.blendAlpha |= line.find("blend_alpha") != line.npos;
        pass.clip3d |= line.find("clip_3d") != line.npos;
    }
    return pass;
}

// 3D programs write clip coordinates with y up and depth 0 to w. Targets here are stored top
// row first (y = -1 is the top row) and depth runs -w to w: the program's main runs under
// another name and this one carries its result over, so every 3D program is converted in
// exactly one place and lands where its matrices say, the right way up.
constexpr const char* kClip3dHead = "#define main qvProgramMain\n#line 1\n";
// The tail remaps each 3D vertex: y is negated, and z becomes 2z - w, so with w = 1 a depth of 0
// lands at -1 and a depth of 1 stays at 1.
constexpr const char* kClip3dTail = R"(
#undef main
void main() {
    qvProgramMain();
    gl_Position = vec4(gl_Position.x, -gl_Position.y, 2.0 * gl_Position.z - gl_Position.w, gl_Position.w);
}
)";

GLuint compileStage(GLenum stage, const char* define, const char* source, std::size_t length, bool clip3d) {
    const std::string prefix = std::string("#version 330 core\n#define ") + define + " 1\n" +
                               (clip3d ? kClip3dHead : "#line 1\n");
    const std::string suffix = clip3d ? kClip3dTail : "";
    const char* texts[3] = {prefix.c_str(), source, suffix.c_str()};
    // Passing explicit lengths means the source need not end in a NUL; exactly `length` bytes are
    // compiled.
    const GLint lengths[3] = {GLint(prefix.size()), GLint(length), GLint(suffix.size())};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, texts, lengths);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The log is cut at 2047 characters, so the buffer always ends in a NUL for the
        // printf-style call.
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%s failed to compile:\n%s", define, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Components per element and whether the uniform is integer-valued; 0 components for types
// these setters cannot write.
int components(GLenum type, bool& integer, bool& matrix) {
    // Both flags are cleared first, so a type that returns 0 also leaves them false.
    integer = false;
    matrix = false;
    switch (type) {
    case GL_FLOAT: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    // Only mat4 is a writable matrix type; any other matrix type falls to the default and is
    // refused by the setters.
    case GL_FLOAT_MAT4: matrix = true; return 16;
    // Booleans are written with the integer calls, one int per component.
    case GL_INT: case GL_BOOL: integer = true; return 1;
    case GL_INT_VEC2: case GL_BOOL_VEC2: integer = true; return 2;
    case GL_INT_VEC3: case GL_BOOL_VEC3: integer = true; return 3;
    case GL_INT_VEC4: case GL_BOOL_VEC4: integer = true; return 4;
    default: return 0;
    }
}

// Only 2D samplers receive a texture unit; other sampler types get none, so setTexture refuses
// them.
bool isSampler(GLenum type) {
    return type == GL_SAMPLER_2D;
}

} // namespace

// One text is compiled twice, once per stage; clip3d affects only the vertex stage, because the
// fragment stage has no gl_Position to convert.
GLuint compileProgram(const char* source, std::size_t length, bool clip3d) {
    if (!source) return 0;
    GLuint vs = compileStage(GL_VERTEX_SHADER, "QV_VERTEX_SHADER", source, length, clip3d);
    if (vs == 0) return 0;
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, "QV_FRAGMENT_SHADER", source, length, false);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations must be bound before linking to take effect: each name gets its index in
    // kAttributes, for example aTexCoord gets location 3.
    for (GLuint i = 0; i < std::size(kAttributes); ++i) glBindAttribLocation(program, i, kAttributes[i]);
    glLinkProgram(program);
    // The shaders can be deleted once linked; GL keeps them until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "program failed to link:\n%s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::shared_ptr<GlShader> GlShader::create(std::shared_ptr<GlDevice> device, const char* source, std::size_t length) {
    if (!device || !source) return nullptr;
    // The pass states are read before compiling, because clip3d changes what the vertex stage is
    // built from.
    const PassState pass = readPassStates(std::string_view(source, length));
    const GLuint program = compileProgram(source, length, pass.clip3d);
    if (program == 0) return nullptr;
    std::shared_ptr<GlShader> shader(new GlShader(std::move(device), program, pass));
    shader->introspect();
    return shader;
}

GlShader::GlShader(std::shared_ptr<GlDevice> device, GLuint program, PassState pass)
    : device_(std::move(device)), program_(program), pass_(pass) {}

GlShader::~GlShader() {
    // With the device no longer usable, no GL call is made.
    if (!device_->usable()) return;
    // The program is switched through the device so its cached current program never names a
    // deleted one.
    if (device_->program == program_) device_->useProgram(0);
    glDeleteProgram(program_);
}

void GlShader::introspect() {
    GLint count = 0;
    // Sampler unit assignments are uniform writes, and in GL 3.3 those need the program current,
    // so it is made current here and the previous one restored afterwards.
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    const GLuint previous = device_->program;
    device_->useProgram(program_);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        // Names longer than 255 characters are cut short; the location lookup for the cut name
        // then fails and the uniform is skipped.
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, GLuint(i), sizeof(name) - 1, &length, &size, &type, name);
        std::string n(name, std::size_t(length));
        // Arrays are reported as "name[0]"; trimming gives the base name, so "uBones[0]" is stored
        // and found as "uBones".
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        const GLint location = glGetUniformLocation(program_, n.c_str());
        // A negative location means no plain uniform can be written by that name, so it is left
        // out of the table.
        if (location < 0) continue;
        Uniform u{n, location, type, size, -1, nullptr};
        // Units are handed out 0 to 14 in the order GL reports samplers; from the sixteenth
        // sampler on, unit stays -1 and setTexture fails for it.
        if (isSampler(type) && unit < 15) {
            u.unit = unit++;
            glUniform1i(location, u.unit);
        }
        uniforms_.push_back(std::move(u));
    }
    device_->useProgram(previous);
}

GlShader::Uniform* GlShader::find(Name name) {
    for (auto& u : uniforms_) {
        if (u.name.size() != name.size()) continue;
        bool same = true;
        // Matching compares each narrow character widened to char16_t with the wide name; lengths
        // must already be equal.
        for (std::size_t i = 0; i < name.size() && same; ++i) same = char16_t(u.name[i]) == name[i];
        if (same) return &u;
    }
    return nullptr;
}

bool GlShader::store(Name name, const float* data, std::uint32_t groupSize, std::uint32_t groups) {
    Uniform* u = find(name);
    if (!u || !data || !device_->usable()) return false;
    bool integer = false, matrix = false;
    const int comps = components(u->type, integer, matrix);
    if (comps == 0) return false;
    // Packs the input into whole elements of the uniform's type, padding with zeros.
    const std::uint32_t total = groupSize * groups;
    std::uint32_t elements = groupSize == 1 ? (total + std::uint32_t(comps) - 1) / std::uint32_t(comps) : groups;
    // Writes never exceed the uniform's array length; with a zero count or zero groups nothing is
    // written and false is returned.
    elements = std::min<std::uint32_t>(elements, std::uint32_t(u->size));
    if (elements == 0) return false;
    std::vector<float> packed(std::size_t(elements) * std::size_t(comps), 0.0f);
    for (std::uint32_t e = 0; e < elements; ++e) {
        for (int c = 0; c < comps; ++c) {
            std::uint32_t from;
            if (groupSize == 1) from = e * std::uint32_t(comps) + std::uint32_t(c);
            else if (std::uint32_t(c) < groupSize) from = e * groupSize + std::uint32_t(c);
            else continue;
            // The bound check stops packed input from being read past its end; missing components
            // stay zero.
            if (from < total) packed[std::size_t(e) * std::size_t(comps) + std::size_t(c)] = data[from];
        }
    }
    // The program is made current only for the upload, and the previous program is restored, so a
    // set between another shader's begin and end does not disturb it.
    const GLuint previous = device_->program;
    device_->useProgram(program_);
    const GLsizei n = GLsizei(elements);
    if (matrix) {
        // Row-vector matrices: transposing on upload lets programs write `v * m`.
        glUniformMatrix4fv(u->location, n, GL_TRUE, packed.data());
    } else if (integer) {
        // Float-to-int conversion truncates toward zero, so 2.7 is written to an integer uniform
        // as 2.
        std::vector<GLint> ints(packed.begin(), packed.end());
        switch (comps) {
        case 1: glUniform1iv(u->location, n, ints.data()); break;
        case 2: glUniform2iv(u->location, n, ints.data()); break;
        case 3: glUniform3iv(u->location, n, ints.data()); break;
        default: glUniform4iv(u->location, n, ints.data()); break;
        }
    } else {
        switch (comps) {
        case 1: glUniform1fv(u->location, n, packed.data()); break;
        case 2: glUniform2fv(u->location, n, packed.data()); break;
        case 3: glUniform3fv(u->location, n, packed.data()); break;
        default: glUniform4fv(u->location, n, packed.data()); break;
        }
    }
    device_->useProgram(previous);
    return true;
}

// The per-batch parameters are scalars; this path writes them without allocating.
bool GlShader::storeScalar(Name name, float f, int i) {
    Uniform* u = find(name);
    if (!u || !device_->usable()) return false;
    bool integer = false, matrix = false;
    const int comps = components(u->type, integer, matrix);
    // A non-scalar uniform takes the float as its first component through store, the rest zero, so
    // setInt(5) on a vec2 writes (5, 0).
    if (comps != 1) return store(name, &f, 1, 1);
    const GLuint previous = device_->program;
    device_->useProgram(program_);
    // Integer and boolean uniforms take i and float uniforms take f, so both forms are supplied by
    // every caller.
    if (integer) glUniform1i(u->location, i);
    else glUniform1f(u->location, f);
    device_->useProgram(previous);
    return true;
}

bool GlShader::setValue(Name name, const void* bytes, std::size_t size) {
    Uniform* u = find(name);
    if (!u || !bytes) return false;
    bool integer = false, matrix = false;
    if (components(u->type, integer, matrix) == 0) return false;
    // Only whole 4-byte words count; trailing bytes are ignored, and fewer than 4 bytes gives n =
    // 0, which store rejects.
    const std::size_t n = size / 4;
    std::vector<float> values(n);
    // For integer uniforms the bytes are read as int32 and go through float, as store takes only
    // floats.
    if (integer) {
        std::vector<std::int32_t> ints(n);
        std::memcpy(ints.data(), bytes, n * 4);
        for (std::size_t i = 0; i < n; ++i) values[i] = float(ints[i]);
    } else {
        std::memcpy(values.data(), bytes, n * 4);
    }
    return store(name, values.data(), 1, std::uint32_t(n));
}

bool GlShader::setBool(Name name, bool value) { return storeScalar(name, value ? 1.0f : 0.0f, value ? 1 : 0); }
bool GlShader::setInt(Name name, int value) { return storeScalar(name, float(value), value); }
// An integer uniform set with setFloat receives the value truncated toward zero.
bool GlShader::setFloat(Name name, float value) { return storeScalar(name, value, int(value)); }

bool GlShader::setBoolArray(Name name, const bool* values, std::uint32_t count) {
    if (!values) return false;
    // Each bool widens to 0.0 or 1.0 and goes through the packed path.
    std::vector<float> f(values, values + count);
    return store(name, f.data(), 1, count);
}

bool GlShader::setIntArray(Name name, const int* values, std::uint32_t count) {
    if (!values) return false;
    std::vector<float> f(values, values + count);
    return store(name, f.data(), 1, count);
}

bool GlShader::setFloatArray(Name name, const float* values, std::uint32_t count) { return store(name, values, 1, count); }

bool GlShader::setVector4(Name name, float x, float y, float z, float w) {
    // As one group of four, a float uniform keeps only x and a vec2 keeps x and y.
    const float v[4] = {x, y, z, w};
    return store(name, v, 4, 1);
}

// Padding with w = 1 (and z = 0 for two components) makes a vec4 uniform receive a point.
bool GlShader::setVector3(Name name, const Vector3& v) { return setVector4(name, v.x, v.y, v.z, 1.0f); }
bool GlShader::setVector2(Name name, const Vector2& v) { return setVector4(name, v.x, v.y, 0.0f, 1.0f); }

bool GlShader::setVector4Array(Name name, const Vector4* values, std::uint32_t count) {
    if (!values) return false;
    // The array is read as count consecutive groups of four floats starting at values[0].x.
    return store(name, &values[0].x, 4, count);
}

bool GlShader::setVector3Array(Name name, const Vector3* values, std::uint32_t count) {
    if (!values) return false;
    std::vector<float> f;
    f.reserve(std::size_t(count) * 4);
    // Each element is padded to four floats like setVector3, so one path serves vec2, vec3 and
    // vec4 uniforms.
    for (std::uint32_t i = 0; i < count; ++i) f.insert(f.end(), {values[i].x, values[i].y, values[i].z, 1.0f});
    return store(name, f.data(), 4, count);
}

bool GlShader::setVector2Array(Name name, const Vector2* values, std::uint32_t count) {
    if (!values) return false;
    std::vector<float> f;
    f.reserve(std::size_t(count) * 4);
    for (std::uint32_t i = 0; i < count; ++i) f.insert(f.end(), {values[i].x, values[i].y, 0.0f, 1.0f});
    return store(name, f.data(), 4, count);
}

bool GlShader::setColor(Name name, Color color) { return setColorArray(name, &color, 1); }

bool GlShader::setColorArray(Name name, const Color* colors, std::uint32_t count) {
    if (!colors) return false;
    std::vector<float> f;
    f.reserve(std::size_t(count) * 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Color c = colors[i];
        // Channels are scaled to 0..1: 255 becomes 1.0 and 128 about 0.502.
        f.insert(f.end(), {colorR(c) / 255.0f, colorG(c) / 255.0f, colorB(c) / 255.0f, colorA(c) / 255.0f});
    }
    return store(name, f.data(), 4, count);
}

// The 16 floats are read row by row; store uploads them transposed.
bool GlShader::setMatrix(Name name, const Matrix4& m) { return store(name, &m.m[0][0], 16, 1); }

bool GlShader::setMatrixArray(Name name, const Matrix4* m, std::uint32_t count) {
    if (!m) return false;
    return store(name, &m[0].m[0][0], 16, count);
}

bool GlShader::setTexture(Name name, const std::shared_ptr<ITexture>& texture) {
    Uniform* u = find(name);
    // Only sampler uniforms that received a unit can take a texture; the uniform keeps shared
    // ownership of it.
    if (!u || u->unit < 0) return false;
    u->texture = texture;
    // Outside begin and end the texture is only recorded, and it is bound at the next begin.
    if (begun_ && device_->usable()) bindTextures();
    return true;
}

void GlShader::bindTextures() {
    if (!device_->usable()) return;
    for (const auto& u : uniforms_) {
        if (u.unit < 0) continue;
        // A null texture, or one not created by this engine, leaves its unit bound to texture 0.
        const auto* texture = dynamic_cast<const GlTexture*>(u.texture.get());
        glActiveTexture(GL_TEXTURE0 + GLenum(u.unit));
        glBindTexture(GL_TEXTURE_2D, texture ? texture->getName() : 0);
    }
}

bool GlShader::begin() {
    if (!device_->usable()) return false;
    device_->useProgram(program_);
    // The device is told whether this pass uses depth at all, before depth testing and depth
    // writes are set from the flags.
    device_->useDepth(pass_.depthTest || pass_.depthWrite);
    if (pass_.depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(pass_.depthWrite ? GL_TRUE : GL_FALSE);
    // Without cullNone or cullCcw, the cull state the engine last applied stays in force.
    if (pass_.cullNone) glDisable(GL_CULL_FACE);
    else if (pass_.cullCcw) device_->applyCull(CULL_CCW);
    if (pass_.blendAlpha) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // passBlends marks the device blend state as this pass's until end restores it.
        device_->passBlends = true;
    }
    // Textures are bound last, after the program is current, so every sampler unit holds this
    // pass's texture.
    bindTextures();
    begun_ = true;
    return true;
}

bool GlShader::end() {
    if (!device_->usable()) return false;
    begun_ = false;
    // The engine's own states come back, so later draws never inherit this pass's.
    device_->applyCull();
    if (pass_.blendAlpha) {
        device_->applyBlend();
        device_->passBlends = false;
    }
    return true;
}

bool GlShader::commit() {
    // Between begin and end, commit rebinds every sampler's texture; outside that span it does
    // nothing, and it always returns true.
    if (begun_ && device_->usable()) bindTextures();
    return true;
}

} // namespace QvGraphics::Gl
