// Test doubles for the model side: files held in memory, a loader over them, and an image
// loader for a trivial format (width and height as 16-bit numbers, then BGRA rows), so that
// models and their textures load without the image codec.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/IFileLoader.h"
#include "graphics/IImageLoader.h"
#include "graphics/ModelLoader.h"
#include "graphics/Types.h"

namespace QvGraphicsTest {

using namespace QvGraphics;

class MemoryFileData : public IFileData {
public:
    MemoryFileData(std::u16string path, std::vector<std::uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()); }
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override {
        if (!buffer || offset >= bytes_.size()) return 0;
        const std::uint32_t n = std::min<std::uint32_t>(length, std::uint32_t(bytes_.size()) - offset);
        std::memcpy(buffer, bytes_.data() + offset, n);
        return n;
    }

private:
    std::u16string path_;
    std::vector<std::uint8_t> bytes_;
};

inline std::shared_ptr<IFileData> fileData(const std::string& text) {
    return std::make_shared<MemoryFileData>(u"model.mqo", std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::uint8_t> readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The models written for these tests, under tests/graphics/models.
inline std::string modelPath(const std::string& name) { return QV_SOURCE_DIR "/tests/graphics/models/" + name; }

class MemoryFileLoader : public IFileLoader {
public:
    std::shared_ptr<IFileData> load(const std::u16string& path) override {
        ++loads;
        auto found = files.find(path);
        if (found == files.end()) return nullptr;
        return std::make_shared<MemoryFileData>(path, found->second);
    }
    std::map<std::u16string, std::vector<std::uint8_t>> files;
    int loads = 0;
};

// Width and height (16-bit little-endian), then width x height BGRA pixels, top row first.
inline std::vector<std::uint8_t> stubImage(std::uint16_t w, std::uint16_t h, const std::vector<Color>& pixels) {
    std::vector<std::uint8_t> bytes(4 + pixels.size() * 4);
    std::memcpy(&bytes[0], &w, 2);
    std::memcpy(&bytes[2], &h, 2);
    std::memcpy(&bytes[4], pixels.data(), pixels.size() * 4);
    return bytes;
}

class StubImageData : public IImageData {
public:
    StubImageData(std::uint16_t w, std::uint16_t h, std::vector<std::uint8_t> bits) : w_(w), h_(h), bits_(std::move(bits)) {}
    std::uint16_t getWidth() const override { return w_; }
    std::uint16_t getHeight() const override { return h_; }
    int getBitsPerPixel() const override { return 32; }
    bool hasAlpha() const override { return true; }
    std::uint32_t getPitch() const override { return std::uint32_t(w_) * 4; }
    const std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) const override { return rowAt(y) + x * 4; }
    const std::uint8_t* rowAt(std::uint32_t y) const override { return bits_.data() + y * getPitch(); }
    const std::uint8_t* getBits() const override { return bits_.data(); }

private:
    std::uint16_t w_, h_;
    std::vector<std::uint8_t> bits_;
};

class StubImageLoader : public IImageLoader {
public:
    std::shared_ptr<IImageData> load(const std::shared_ptr<IFileData>& data) override {
        if (!data || data->getSize() < 4) return nullptr;
        std::uint16_t size[2];
        data->read(size, 0, 4);
        const std::uint32_t bytes = std::uint32_t(size[0]) * size[1] * 4;
        if (bytes == 0 || data->getSize() != 4 + bytes) return nullptr;
        std::vector<std::uint8_t> bits(bytes);
        data->read(bits.data(), 4, bytes);
        return std::make_shared<StubImageData>(size[0], size[1], std::move(bits));
    }
};

// An 8 x 8 image whose quadrants are red (top left), green (top right), blue (bottom left)
// and white (bottom right), all opaque.
inline std::vector<std::uint8_t> quadrantsImage() {
    std::vector<Color> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(y < 4 ? (x < 4 ? 0xFFFF0000 : 0xFF00FF00) : (x < 4 ? 0xFF0000FF : 0xFFFFFFFF));
    return stubImage(8, 8, pixels);
}

} // namespace QvGraphicsTest

#include "graphics/Model.h"

namespace QvGraphicsTest {

// One of the test models, built on `engine` with textures from `textures` (may be empty).
inline std::shared_ptr<Model> testModel(IEngine& engine, const std::string& name,
                                        const Model::TextureLoader& textures = nullptr) {
    auto data = ModelLoader().load(std::make_shared<MemoryFileData>(
        std::u16string(name.begin(), name.end()), readDiskFile(modelPath(name))));
    if (!data) return nullptr;
    return Model::create(engine, *data, u"models", textures);
}

} // namespace QvGraphicsTest
