// The 2D transform's matrix operations.
#include "graphics/Transform2D.h"

#include <cmath>

namespace QvGraphics {

void Transform2D::reset() {
    m_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void Transform2D::translate(float x, float y) {
    multiply({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1});
}

void Transform2D::scale(float x, float y) {
    multiply({x, 0, 0, 0, 0, y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
}

void Transform2D::rotate(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // Row vectors: (x, y) * [[c, s], [-s, c]] = (x c - y s, x s + y c).
    multiply({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void Transform2D::multiply(const std::array<float, 16>& x) {
    std::array<float, 16> r{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m_[row * 4 + k] * x[k * 4 + col];
            r[row * 4 + col] = sum;
        }
    m_ = r;
}

} // namespace QvGraphics
