// Models by path, kept for reuse while their total size stays within a budget (the rule is
// BudgetCache's).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "graphics/BudgetCache.h"
#include "graphics/IModel.h"

namespace QvGraphics {

class ModelCache {
public:
    static constexpr std::uint64_t DEFAULT_BUDGET = 64'000'000;
    using Loader = std::function<std::shared_ptr<IModel>(const std::u16string& path)>;

    explicit ModelCache(std::uint64_t budget = DEFAULT_BUDGET) : cache_(budget) {}

    // The cached model for exactly this path (letter case counts), or the one `load` gives,
    // which is then cached. Empty when it does not load (nothing is cached then).
    std::shared_ptr<IModel> get(const std::u16string& path, const Loader& load);
    void clear() { cache_.clear(); }
    std::uint64_t getUsed() const { return cache_.getUsed(); }
    std::size_t getCount() const { return cache_.getCount(); }

    // What a model counts against the budget: its buffers and every texture of its materials
    // at 4 bytes a texel.
    static std::uint64_t sizeOf(const IModel& model);

private:
    BudgetCache<IModel> cache_;
};

} // namespace QvGraphics
