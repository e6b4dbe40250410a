// Images kept by path within a byte budget (the rule is BudgetCache's). An image costs
// width x height x 4.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/BudgetCache.h"
#include "graphics/IImage.h"

namespace QvGraphics {

class ImageCache {
public:
    using Loader = std::function<std::shared_ptr<IImage>(const std::u16string& path)>;
    static constexpr std::uint64_t DEFAULT_BUDGET = 64000000;

    explicit ImageCache(Loader loader, std::uint64_t budget = DEFAULT_BUDGET)
        : loader_(std::move(loader)), cache_(budget) {}

    // The cached image for `path`, loading and inserting it when absent; empty when loading
    // fails (nothing is cached then). An image larger than the whole budget is still kept.
    std::shared_ptr<IImage> load(const std::u16string& path);
    void clear() { cache_.clear(); }
    std::size_t size() const { return cache_.getCount(); }
    std::uint64_t getTotal() const { return cache_.getUsed(); }

private:
    Loader loader_;
    BudgetCache<IImage> cache_;
};

} // namespace QvGraphics
