// Things kept by path (exact: letter case counts) within a byte budget. The cache never drops a
// single entry: when a new one would take the total over the budget, everything goes first, and
// one larger than the whole budget is still kept, on its own. Images and models share the rule.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace QvGraphics {

template <typename T>
class BudgetCache {
public:
    explicit BudgetCache(std::uint64_t budget) : budget_(budget) {}

    // The cached entry for `path`, or what `load(path)` gives, which is then cached at
    // `cost(entry)` bytes. Empty when it does not load (nothing is cached then).
    template <typename Load, typename Cost>
    std::shared_ptr<T> get(const std::u16string& path, Load&& load, Cost&& cost) {
        if (auto found = entries_.find(path); found != entries_.end()) return found->second;
        std::shared_ptr<T> entry = load(path);
        if (!entry) return nullptr;
        const std::uint64_t size = cost(*entry);
        if (used_ + size > budget_) clear();
        entries_.emplace(path, entry);
        used_ += size;
        return entry;
    }

    void clear() {
        entries_.clear();
        used_ = 0;
    }
    std::uint64_t getUsed() const { return used_; }
    std::size_t getCount() const { return entries_.size(); }

private:
    std::uint64_t budget_;
    std::uint64_t used_ = 0;
    std::map<std::u16string, std::shared_ptr<T>> entries_;
};

} // namespace QvGraphics
