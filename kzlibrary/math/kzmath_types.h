// Vector, quaternion, plane and matrix records of the math kernel.
//
// Matrices are used with row vectors: a point p maps to p * M; rows 0-2 hold
// the images of the x, y and z axes and row 3 the translation.
#pragma once

// Four floats in one 16-byte block. As a quaternion, w is the scalar part; as
// a plane (nx, ny, nz, d), the points p with n . p + d = 0.
struct alignas(16) KZVECTOR4 {
    float x, y, z, w;
};
using KZQUAT = KZVECTOR4;
using KZPLANE = KZVECTOR4;

struct alignas(16) KZMATRIX {
    float m[4][4];
};
