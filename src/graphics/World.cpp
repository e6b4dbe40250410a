// Actors of a world: creation over a model clone, and the drawing order.
#include "graphics/World.h"

#include <algorithm>

#include "graphics/Actor.h"

namespace QvGraphics {

std::shared_ptr<IActor> World::createActor(const std::shared_ptr<IModel>& model) {
    if (!model) return nullptr;
    auto clone = model->clone();
    if (!clone) return nullptr;
    auto actor = std::make_shared<Actor>(std::move(clone));
    actors_.push_back(actor);
    return actor;
}

std::vector<std::shared_ptr<IActor>> World::getActors() {
    std::vector<std::shared_ptr<IActor>> living;
    living.reserve(actors_.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < actors_.size(); ++i) {
        auto actor = actors_[i].lock();
        if (!actor || actor->isReleased()) continue;
        if (kept != i) actors_[kept] = std::move(actors_[i]);
        ++kept;
        living.push_back(std::move(actor));
    }
    actors_.resize(kept);
    // Stable, so that equal priorities draw in a fixed order from frame to frame.
    std::stable_sort(living.begin(), living.end(),
                     [](const auto& a, const auto& b) { return a->getPriority() < b->getPriority(); });
    return living;
}

} // namespace QvGraphics
