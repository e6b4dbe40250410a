// The 3D factories and the model cache of the process.
#include "graphics/Graphics3d.h"

#include <cstring>

#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/IImageLoader.h"
#include "graphics/IModelLoader.h"
#include "graphics/Model.h"
#include "graphics/World.h"

namespace QvGraphics {

namespace {

bool ready() { return getContext() && getScreenCanvas(); }

// A texture holding the decoded image file at `path`; empty when any step fails.
std::shared_ptr<ITexture> loadTextureFile(const std::u16string& path) {
    auto files = getFileLoader();
    auto images = getImageLoader();
    auto engine = getEngine();
    if (!files || !images || !engine) return nullptr;
    auto file = files->load(path);
    auto image = file ? images->load(file) : nullptr;
    if (!image || (image->getBitsPerPixel() != 24 && image->getBitsPerPixel() != 32)) return nullptr;
    auto texture = engine->createTexture(image->getWidth(), image->getHeight(), FORMAT_ARGB);
    if (!texture) return nullptr;
    auto pixels = texture->lock();
    if (!pixels) return nullptr;
    const bool opaque = image->getBitsPerPixel() == 24 || !image->hasAlpha();
    const std::uint32_t step = std::uint32_t(image->getBitsPerPixel() / 8);
    for (std::uint32_t y = 0; y < image->getHeight(); ++y) {
        const std::uint8_t* from = image->rowAt(y);
        std::uint8_t* to = pixels->rowAt(y);
        for (std::uint32_t x = 0; x < image->getWidth(); ++x, from += step, to += 4) {
            std::memcpy(to, from, 3);
            to[3] = opaque ? 0xFF : from[3];
        }
    }
    texture->unlock();
    return texture;
}

} // namespace

std::shared_ptr<IWorld> createWorld() {
    if (!ready()) return nullptr;
    return std::make_shared<World>();
}

std::shared_ptr<IModelData> loadModelData(const std::u16string& path) {
    auto files = getFileLoader();
    auto models = getModelLoader();
    if (!ready() || !files || !models) return nullptr;
    auto file = files->load(path);
    return file ? models->load(file) : nullptr;
}

std::shared_ptr<IModel> createModel(const std::shared_ptr<IModelData>& data, const std::u16string& dir) {
    auto engine = getEngine();
    if (!ready() || !engine || !data) return nullptr;
    return Model::create(*engine, *data, dir, loadTextureFile);
}

std::shared_ptr<IModel> loadModel(const std::u16string& path) {
    const std::size_t cut = path.find_last_of(u"\\/");
    const std::u16string dir = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
    return createModel(loadModelData(path), dir);
}

ModelCache& getModelCache() {
    static ModelCache cache;
    return cache;
}

std::shared_ptr<IModel> loadCachedModel(const std::u16string& path) {
    if (!ready()) return nullptr;
    return getModelCache().get(path, loadModel);
}

} // namespace QvGraphics
