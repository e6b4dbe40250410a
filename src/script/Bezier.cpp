// de Casteljau's construction on a working copy of the control points: each pass replaces
// point j by the point at t between it and point j + 1, until point 0 is the result.
#include "script/Bezier.h"

#include <utility>

namespace Quorvantis {

std::optional<Bezier> Bezier::create(std::vector<Point> points)
{
    if (points.size() < 2)
        return std::nullopt;
    return Bezier(std::move(points));
}

Bezier::Bezier(std::vector<Point> points) : m_points(std::move(points)), m_work(m_points) {}

Bezier::Point Bezier::get(float t)
{
    m_work = m_points;
    const size_t n = m_work.size();
    for (size_t i = 1; i < n; ++i) {
        for (size_t j = 0; j < n - i; ++j) {
            Point& p = m_work[j];
            const Point& q = m_work[j + 1];
            p.x = p.x + t * (q.x - p.x);
            p.y = p.y + t * (q.y - p.y);
        }
    }
    return m_work[0];
}

} // namespace Quorvantis
