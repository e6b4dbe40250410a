// Module-level 3D factories over the current graphics context: worlds, model data and models
// loaded through the context's file and model loaders, and the process-wide model cache.
// Every factory returns empty without a context and a screen canvas.
#pragma once

#include <memory>
#include <string>

#include "graphics/IModel.h"
#include "graphics/IModelData.h"
#include "graphics/IWorld.h"
#include "graphics/ModelCache.h"

namespace QvGraphics {

std::shared_ptr<IWorld> createWorld();
std::shared_ptr<IModelData> loadModelData(const std::u16string& path);
// The model at `path`, its textures looked up in the model's folder.
std::shared_ptr<IModel> loadModel(const std::u16string& path);
// Device buffers and textures (relative to `dir`) for `data`.
std::shared_ptr<IModel> createModel(const std::shared_ptr<IModelData>& data, const std::u16string& dir);
// loadModel through the process-wide cache (64,000,000-byte budget); the cache is emptied when
// graphics stops, as its buffers and textures belong to the engine that made them.
std::shared_ptr<IModel> loadCachedModel(const std::u16string& path);
ModelCache& getModelCache();

} // namespace QvGraphics
