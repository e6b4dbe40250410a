// A 2D transform as a 4 x 4 float matrix (row-major) applied to row vectors (x, y, z, 1) * M.
// Each operation multiplies on the right, so operations act on a point in the order called:
// translate then rotate moves the point first and then turns it about the origin.
#pragma once

#include <array>

namespace QvGraphics {

class Transform2D {
public:
    Transform2D() { reset(); }

    // The identity.
    void reset();
    void set(const Transform2D& other) { m_ = other.m_; }
    void translate(float x, float y);
    // diag(x, y, 0, 1).
    void scale(float x, float y);
    // Rz(angle): clockwise on screen, where y points down.
    void rotate(float angle);
    // M = M * other.
    void transform(const Transform2D& other) { multiply(other.m_); }

    // (x, y, 0, 1) * M, keeping x and y.
    void apply(float& x, float& y) const {
        const float tx = x * m_[0] + y * m_[4] + m_[12];
        const float ty = x * m_[1] + y * m_[5] + m_[13];
        x = tx;
        y = ty;
    }
    const std::array<float, 16>& matrix() const { return m_; }

private:
    void multiply(const std::array<float, 16>& x);

    std::array<float, 16> m_;
};

} // namespace QvGraphics
