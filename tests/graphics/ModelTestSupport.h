// Helpers of the model tests: model text or files held in memory, and the models written for
// these tests (tests/graphics/models) built on an engine.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Model.h"
#include "graphics/ModelLoader.h"
#include "graphics/StaticFileData.h"

namespace QvGraphicsTest {

using namespace QvGraphics;
using MemoryFileData = Quorvantis::StaticFileData;

inline std::shared_ptr<IFileData> fileData(const std::string& text) {
    return std::make_shared<MemoryFileData>(u"model.mqo", std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::uint8_t> readDiskFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string modelPath(const std::string& name) { return QV_SOURCE_DIR "/tests/graphics/models/" + name; }

// One of the test models, built on `engine` with textures from `textures` (may be empty).
inline std::shared_ptr<Model> testModel(IEngine& engine, const std::string& name,
                                        const Model::TextureLoader& textures = nullptr) {
    auto data = ModelLoader().load(std::make_shared<MemoryFileData>(
        std::u16string(name.begin(), name.end()), readDiskFile(modelPath(name))));
    if (!data) return nullptr;
    return Model::create(engine, *data, u"models", textures);
}

} // namespace QvGraphicsTest
