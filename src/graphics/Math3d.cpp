// 3D vector and matrix arithmetic in the row-vector, left-handed convention.
#include "graphics/Math3d.h"

#include <cmath>

namespace QvGraphics {

// Vector helpers and 4x4 matrices for row vectors: a product a * b applies a first, then b, and
// the builders put rotation in the upper 3x3 and translation in row four. lookAtLH and
// perspectiveFovLH make the view and projection, transformCoord applies a matrix and then divides
// by w, and boxCorners with anyCornerInView test whether a bounding box may be visible.
Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 normalize(const Vector3& v) {
    const float length = std::sqrt(dot(v, v));
    // The negated test also catches a NaN length, giving the zero vector instead of NaNs.
    if (!(length > 0.0f)) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

Matrix4 identityMatrix() {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// Row-by-column product; with row vectors, p x (a * b) equals (p x a) x b.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Matrix4 rotationX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

Matrix4 rotationY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

Matrix4 rotationZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

Matrix4 scaling(float x, float y, float z) {
    return {{{x, 0, 0, 0}, {0, y, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}

Matrix4 translation(float x, float y, float z) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

// The axes are forward z, right x from up × z, and y from z × x, which is already unit length
// because z and x are orthogonal unit vectors; the fourth row moves eye to the origin. An up
// parallel to the view direction makes x the zero vector.
Matrix4 lookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 z = normalize(at - eye);
    const Vector3 x = normalize(cross(up, z));
    const Vector3 y = cross(z, x);
    return {{{x.x, y.x, z.x, 0},
             {x.y, y.y, z.y, 0},
             {x.z, y.z, z.z, 0},
             {-dot(x, eye), -dot(y, eye), -dot(z, eye), 1}}};
}

// Example: fov pi/2 gives h = 1 and aspect 2 gives w = 0.5; zn 1 and zf 11 give q = 1.1, and
// because the output w is the input z, depth (1.1 z - 1.1) / z is 0 at z = 1 and 1 at z = 11.
Matrix4 perspectiveFovLH(float fov, float aspect, float zn, float zf) {
    const float h = 1.0f / std::tan(fov / 2.0f);
    const float w = h / aspect;
    const float q = zf / (zf - zn);
    return {{{w, 0, 0, 0}, {0, h, 0, 0}, {0, 0, q, 1}, {0, 0, -zn * q, 0}}};
}

Vector3 transformCoord(const Vector3& p, const Matrix4& m) {
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return {x / w, y / w, z / w};
}

// Corner k takes hi on x when bit 0 of k is set, on y for bit 1 and on z for bit 2.
Box3d boxCorners(const Vector3& lo, const Vector3& hi) {
    return {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
             {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}}};
}

// Only corners are tested, so a box that encloses the view volume with all its corners outside
// returns false.
bool anyCornerInView(const Box3d& corners, const Matrix4& viewProjection) {
    for (const auto& corner : corners) {
        const Vector3 p = transformCoord(corner, viewProjection);
        // A corner at w = 0 gives infinities or NaN, which fail these comparisons.
        if (std::fabs(p.x) <= 1.0f && std::fabs(p.y) <= 1.0f && std::fabs(p.z) <= 1.0f) return true;
    }
    return false;
}

} // namespace QvGraphics
