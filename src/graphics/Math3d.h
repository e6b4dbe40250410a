// 3D vector and matrix arithmetic of the 3D side: left-handed coordinates, row vectors
// (a point p becomes p x M, translation in the fourth row), depth 0 to 1 after projection.
#pragma once

#include <array>

#include "graphics/IShader.h"

namespace QvGraphics {

// The eight corners of an axis-aligned box (or of that box carried into another space): the
// bounding box of a model.
using Box3d = std::array<Vector3, 8>;

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
// The zero vector stays zero.
Vector3 normalize(const Vector3& v);

Matrix4 identityMatrix();
Matrix4 operator*(const Matrix4& a, const Matrix4& b);
Matrix4 rotationX(float angle);
Matrix4 rotationY(float angle);
Matrix4 rotationZ(float angle);
Matrix4 scaling(float x, float y, float z);
Matrix4 translation(float x, float y, float z);
// Left-handed look-at: the camera at `eye` looks towards `at`.
Matrix4 lookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
// Left-handed perspective with vertical field of view `fov` (radians); depth 0 at `zn`, 1 at `zf`.
Matrix4 perspectiveFovLH(float fov, float aspect, float zn, float zf);
// (p, 1) x m, divided by the resulting w.
Vector3 transformCoord(const Vector3& p, const Matrix4& m);

// The corners of the box spanning `low` to `high`.
Box3d boxCorners(const Vector3& low, const Vector3& high);
// Whether any corner, carried by `viewProjection` and divided by w, lies inside the view
// volume -1..1 on all three axes (bounds included).
bool anyCornerInView(const Box3d& corners, const Matrix4& viewProjection);

} // namespace QvGraphics
