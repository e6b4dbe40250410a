// Opens files for the graphics loaders through the file manager, so that images, fonts,
// models and videos come from directories, archives and the linked data block alike.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/IFileLoader.h"
#include "io/IFileManager.h"

namespace Quorvantis {

// Files smaller than this are copied into memory whole; larger ones keep their stream open.
inline constexpr std::uint32_t STATIC_FILE_DATA_LIMIT = 1024000;

class GraphicsFileLoader : public QvGraphics::IFileLoader {
public:
    // Without a manager, the process-wide file manager is asked at each load.
    explicit GraphicsFileLoader(std::shared_ptr<QvIO::IFileManager> manager = {}) : manager_(std::move(manager)) {}

    std::shared_ptr<QvGraphics::IFileData> load(const std::u16string& path) override;

private:
    std::shared_ptr<QvIO::IFileManager> manager_;
};

} // namespace Quorvantis
