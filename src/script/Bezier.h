// The curve behind Math.Bezier: two or more control points in single precision, evaluated at
// any parameter by de Casteljau's construction (values outside 0 to 1 extrapolate).
#pragma once

#include <optional>
#include <vector>

namespace Quorvantis {

class Bezier {
public:
    struct Point {
        float x = 0;
        float y = 0;
    };

    // No curve for fewer than two points.
    static std::optional<Bezier> create(std::vector<Point> points);

    size_t size() const { return m_points.size(); }
    const std::vector<Point>& points() const { return m_points; }
    // The point of the curve at t; uses the working copy, so it allocates nothing.
    Point get(float t);

private:
    explicit Bezier(std::vector<Point> points);

    std::vector<Point> m_points;
    std::vector<Point> m_work;
};

} // namespace Quorvantis
