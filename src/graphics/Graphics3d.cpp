// The 3D factories and the model cache of the process.
#include "graphics/Graphics3d.h"

#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/IModelLoader.h"
#include "graphics/Model.h"
#include "graphics/World.h"

namespace QvGraphics {

namespace {

// A context left without a screen canvas by a failed start counts as not ready.
bool ready() { return getContext() && getScreenCanvas(); }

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
    // Model textures are loaded through loadTexture, so they take its 24/32-bit rule and its alpha
    // filling.
    return Model::create(*engine, *data, dir, loadTexture);
}

std::shared_ptr<IModel> loadModel(const std::u16string& path) {
    // The folder is everything before the last slash or backslash: "data/m/a.x" gives "data/m",
    // and a bare "a.x" gives an empty folder.
    const std::size_t cut = path.find_last_of(u"\\/");
    const std::u16string dir = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut);
    // An empty result from loadModelData makes createModel return empty.
    return createModel(loadModelData(path), dir);
}

ModelCache& getModelCache() {
    static ModelCache cache;
    return cache;
}

std::shared_ptr<IModel> loadCachedModel(const std::u16string& path) {
    if (!ready()) return nullptr;
    // loadModel is handed to the cache as its loader, keyed by the unmodified path.
    return getModelCache().get(path, loadModel);
}

} // namespace QvGraphics
