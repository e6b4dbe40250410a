// Images kept by path (exact, case-sensitive) within a byte budget: when an image would take
// the total over the budget, the whole cache is emptied first. An image costs width x height x 4.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graphics/IImage.h"

namespace QvGraphics {

class ImageCache {
public:
    using Loader = std::function<std::shared_ptr<IImage>(const std::u16string& path)>;
    static constexpr std::uint64_t DEFAULT_BUDGET = 64000000;

    explicit ImageCache(Loader loader, std::uint64_t budget = DEFAULT_BUDGET)
        : loader_(std::move(loader)), budget_(budget) {}

    // The cached image for `path`, loading and inserting it when absent; empty when loading
    // fails (nothing is cached then). An image larger than the whole budget is still kept.
    std::shared_ptr<IImage> load(const std::u16string& path);
    void clear();
    std::size_t size() const { return images_.size(); }
    std::uint64_t getTotal() const { return total_; }

private:
    Loader loader_;
    std::uint64_t budget_;
    std::uint64_t total_ = 0;
    std::map<std::u16string, std::shared_ptr<IImage>> images_;
};

} // namespace QvGraphics
