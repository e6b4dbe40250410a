// A GLSL program with parameters set by name, standing in for an effect with one technique
// and one pass. Samplers get fixed texture units at link time; textures bind at begin.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/IShader.h"
#include "graphics/gl/GlDevice.h"
#include "graphics/gl/IGlCallback.h"

namespace QvGraphics::Gl {

// Compiles a text holding both stages (see IEngine::createShader) and links it with the
// engine's attribute locations; 0 on failure (the log goes to SDL's log).
GLuint compileProgram(const char* source, std::size_t length, bool clip3d = false);

class GlShader : public IShader, public IGlCallback {
public:
    // Empty when a stage fails to compile or the program fails to link (the log goes to SDL's log).
    static std::shared_ptr<GlShader> create(std::shared_ptr<GlDevice> device, const char* source, std::size_t length);
    ~GlShader() override;

    bool setValue(Name name, const void* bytes, std::size_t size) override;
    bool setBool(Name name, bool value) override;
    bool setBoolArray(Name name, const bool* values, std::uint32_t count) override;
    bool setInt(Name name, int value) override;
    bool setIntArray(Name name, const int* values, std::uint32_t count) override;
    bool setFloat(Name name, float value) override;
    bool setFloatArray(Name name, const float* values, std::uint32_t count) override;
    bool setVector4(Name name, float x, float y, float z, float w) override;
    bool setVector3(Name name, const Vector3& v) override;
    bool setVector2(Name name, const Vector2& v) override;
    bool setVector4Array(Name name, const Vector4* values, std::uint32_t count) override;
    bool setVector3Array(Name name, const Vector3* values, std::uint32_t count) override;
    bool setVector2Array(Name name, const Vector2* values, std::uint32_t count) override;
    bool setColor(Name name, Color color) override;
    bool setColorArray(Name name, const Color* colors, std::uint32_t count) override;
    bool setMatrix(Name name, const Matrix4& m) override;
    bool setMatrixArray(Name name, const Matrix4* m, std::uint32_t count) override;
    bool setTexture(Name name, const std::shared_ptr<ITexture>& texture) override;
    bool begin() override;
    bool end() override;
    bool commit() override;
    // Nothing to rebuild: programs survive everything an OpenGL context goes through.
    void onLostDevice() override {}
    void onResetDevice() override {}

    GLuint getProgram() const { return program_; }

    // The states a program's pass sets at begin, named by `#pragma qv_pass` lines.
    struct PassState {
        bool depthTest = false;
        bool depthWrite = false;
        bool cullNone = false;
        bool cullCcw = false;   // cull triangles counter-clockwise on the target
        bool blendAlpha = false; // source alpha over one minus source alpha, alpha included
        bool clip3d = false;    // the vertex stage writes y-up, depth 0..w clip coordinates
    };

private:
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        GLint size;     // array length
        int unit;       // texture unit for samplers, -1 otherwise
        std::shared_ptr<ITexture> texture;
    };
    GlShader(std::shared_ptr<GlDevice> device, GLuint program, PassState pass);
    void introspect();
    Uniform* find(Name name);
    // Writes `groups` groups of `groupSize` floats (groupSize 1: packed) into the uniform,
    // converting to its type.
    bool store(Name name, const float* data, std::uint32_t groupSize, std::uint32_t groups);
    bool storeScalar(Name name, float f, int i);
    void bindTextures();

    std::shared_ptr<GlDevice> device_;
    GLuint program_;
    PassState pass_;
    std::vector<Uniform> uniforms_;
    bool begun_ = false;
};

} // namespace QvGraphics::Gl
