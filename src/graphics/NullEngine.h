// A do-nothing engine for testing the logic above the device: resources live in memory,
// draws are recorded instead of rasterised, programs accept any parameter and remember it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "graphics/IEngine.h"

namespace QvGraphics {

// State setters check their ranges and keep the value for the matching getter. Draws and counters
// are public so tests can read or reset them.
class NullEngine : public IEngine {
public:
    // One record per successful draw call.
    struct Draw {
        int type;
        std::uint32_t primitives;
        // A vertex number for drawPrimitive, an index number for drawIndexedPrimitive.
        std::uint32_t start;
        int blend;
        // The target set at draw time; empty means the back buffer.
        std::shared_ptr<ITarget> target;
        std::vector<std::uint8_t> vertices; // the vertex buffer's bytes at the time of the draw
        bool indexed;
        int format; // the vertex buffer's format
        // The value last passed to setExactSampling.
        bool exactSampling = false;
    };

    // `language` is what the caps report as shader language; `paddedTextures` rounds texture
    // allocations up to powers of two, as some devices do.
    explicit NullEngine(std::uint16_t width = 640, std::uint16_t height = 480, std::string language = "GLSL",
                        bool paddedTextures = false);

    std::shared_ptr<ITexture> createTexture(std::uint16_t width, std::uint16_t height, int format) override;
    std::shared_ptr<ITarget> createTarget(std::uint16_t width, std::uint16_t height, int format) override;
    std::shared_ptr<IVertexBuffer> createVertexBuffer(int format, int storage) override;
    std::shared_ptr<IIndexBuffer> createIndexBuffer(int format, int storage) override;
    std::shared_ptr<IShader> createShader(const char* source, std::size_t length) override;
    std::shared_ptr<IEngineCaps> getCaps() override;
    std::uint16_t getBackBufferWidth() const override { return width_; }
    std::uint16_t getBackBufferHeight() const override { return height_; }
    bool setScreenMode(int mode) override;
    int getScreenMode() const override { return screenMode_; }
    bool setBlendMode(int mode) override;
    int getBlendMode() const override { return blend_; }
    bool setCullMode(int mode) override;
    int getCullMode() const override { return cull_; }
    bool setTarget(const std::shared_ptr<ITarget>& target) override;
    std::uint16_t getTargetWidth() const override;
    std::uint16_t getTargetHeight() const override;
    // A null buffer is accepted; draws then return false.
    bool setVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) override { vertices_ = buffer; return true; }
    std::shared_ptr<IVertexBuffer> getVertexBuffer() const override { return vertices_; }
    bool setIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) override { indices_ = buffer; return true; }
    std::shared_ptr<IIndexBuffer> getIndexBuffer() const override { return indices_; }
    // Only counts; the colour is discarded.
    bool clear(Color color) override { ++clears; return true; }
    bool clearDepth(float z) override { return true; }
    bool beginScene() override;
    bool endScene() override { ++scenesEnded; return true; }
    bool drawPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startVertex) override;
    bool drawIndexedPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startIndex) override;
    bool present() override { ++presents; return true; }
    // Has no effect beyond being copied into later Draw records.
    bool setExactSampling(bool on) override {
        exactSampling_ = on;
        return true;
    }

    // What happened, for tests.
    std::vector<Draw> draws;
    // Counts successful createShader calls only.
    int shadersCreated = 0;
    int scenesBegun = 0;
    int scenesEnded = 0;
    int presents = 0;
    int clears = 0;
    int screenSwitches = 0; // pending switches performed by beginScene
    // While true, createShader returns empty.
    bool failShaders = false;

private:
    std::uint16_t width_;
    std::uint16_t height_;
    std::string language_;
    bool padded_;
    std::shared_ptr<IEngineCaps> caps_;
    bool exactSampling_ = false;
    // Starts in WINDOW, so setScreenMode(WINDOW) marks no reset.
    int screenMode_ = WINDOW;
    // Set by setScreenMode on a change, cleared by beginScene.
    bool resetPending_ = false;
    int blend_ = NONE;
    int cull_ = CULL_NONE;
    std::shared_ptr<ITarget> target_;
    std::shared_ptr<IVertexBuffer> vertices_;
    std::shared_ptr<IIndexBuffer> indices_;
};

// The parameters a NullEngine program was given, readable by tests.
class NullShader : public IShader {
public:
    // This and every array or vector setter accept any name and store nothing.
    bool setValue(Name name, const void* bytes, std::size_t size) override { return known(name); }
    // Bools go into ints as 0 or 1, sharing the map with setInt, so a name set by both keeps the
    // last value.
    bool setBool(Name name, bool value) override { ints[key(name)] = value; return true; }
    bool setBoolArray(Name name, const bool*, std::uint32_t) override { return known(name); }
    bool setInt(Name name, int value) override { ints[key(name)] = value; return true; }
    bool setIntArray(Name name, const int*, std::uint32_t) override { return known(name); }
    bool setFloat(Name name, float value) override { floats[key(name)] = value; return true; }
    bool setFloatArray(Name name, const float*, std::uint32_t) override { return known(name); }
    bool setVector4(Name name, float, float, float, float) override { return known(name); }
    bool setVector3(Name name, const Vector3&) override { return known(name); }
    bool setVector2(Name name, const Vector2&) override { return known(name); }
    bool setVector4Array(Name name, const Vector4*, std::uint32_t) override { return known(name); }
    bool setVector3Array(Name name, const Vector3*, std::uint32_t) override { return known(name); }
    bool setVector2Array(Name name, const Vector2*, std::uint32_t) override { return known(name); }
    bool setColor(Name name, Color color) override { colors[key(name)] = color; return true; }
    bool setColorArray(Name name, const Color*, std::uint32_t) override { return known(name); }
    bool setMatrix(Name name, const Matrix4& m) override { matrices[key(name)] = m; return true; }
    bool setMatrixArray(Name name, const Matrix4*, std::uint32_t) override { return known(name); }
    // The stored shared_ptr keeps the texture alive as long as this shader does.
    bool setTexture(Name name, const std::shared_ptr<ITexture>& texture) override { textures[key(name)] = texture; return true; }
    // Counts begins; end and commit do nothing.
    bool begin() override { ++begun; return true; }
    bool end() override { return true; }
    bool commit() override { return true; }

    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Matrix4> matrices;
    std::map<std::string, std::shared_ptr<ITexture>> textures;
    int begun = 0;

private:
    // Builds the map key from the name's characters.
    static std::string key(Name name) { return std::string(name.begin(), name.end()); }
    static bool known(Name) { return true; }
};

} // namespace QvGraphics
