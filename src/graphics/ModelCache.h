// Models by path, kept for reuse while their total size stays within a budget. The cache never
// drops a single entry: when a new model would go over the budget, everything goes first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graphics/IModel.h"

namespace QvGraphics {

class ModelCache {
public:
    static constexpr std::uint64_t DEFAULT_BUDGET = 64'000'000;
    using Loader = std::function<std::shared_ptr<IModel>(const std::u16string& path)>;

    explicit ModelCache(std::uint64_t budget = DEFAULT_BUDGET) : budget_(budget) {}

    // The cached model for exactly this path (letter case counts), or the one `load` gives,
    // which is then cached. Empty when it does not load (nothing is cached then).
    std::shared_ptr<IModel> get(const std::u16string& path, const Loader& load);
    void clear();
    std::uint64_t getUsed() const { return used_; }
    std::size_t getCount() const { return models_.size(); }

    // What a model counts against the budget: its buffers and every texture of its materials
    // at 4 bytes a texel.
    static std::uint64_t sizeOf(const IModel& model);

private:
    std::uint64_t budget_;
    std::uint64_t used_ = 0;
    std::map<std::u16string, std::shared_ptr<IModel>> models_;
};

} // namespace QvGraphics
