#include "kzlibrary/math/kzeffectmath.h"

#include <cmath>

#include "kzlibrary/math/kzmatrix.h"

namespace {

KZVECTOR4 RowTimesRotation(const float* row, const KZMATRIX& b, float w) {
    KZVECTOR4 r;
    float* o = &r.x;
    for (int c = 0; c < 4; ++c) o[c] = row[0] * b.m[0][c] + row[1] * b.m[1][c] + row[2] * b.m[2][c];
    r.w += w;
    return r;
}
void SetRow(KZMATRIX* m, int row, const KZVECTOR4& v) {
    m->m[row][0] = v.x, m->m[row][1] = v.y, m->m[row][2] = v.z, m->m[row][3] = v.w;
}
KZVECTOR4 Row(const KZMATRIX& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}; }

// The 3-row product a x b (rotations), row 3 given.
KZMATRIX Rotations(const KZMATRIX& a, const KZMATRIX& b, const KZVECTOR4& row3) {
    KZMATRIX out;
    for (int r = 0; r < 3; ++r) SetRow(&out, r, RowTimesRotation(a.m[r], b, 0.0f));
    SetRow(&out, 3, row3);
    return out;
}

KZVECTOR4 Cross(const KZVECTOR4& a, const KZVECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
KZVECTOR4 Scaled(const KZVECTOR4& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
float Length(const KZVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
KZVECTOR4 NormalizeGuarded(const KZVECTOR4& v) {
    float length = Length(v);
    return length > 0.0f ? Scaled(v, 1.0f / length) : KZVECTOR4{0, 0, 0, 0};
}
KZVECTOR4 NormalizeUnguarded(const KZVECTOR4& v) { return Scaled(v, 1.0f / Length(v)); }

constexpr KZVECTOR4 kUnitW = {0, 0, 0, 1};

// Frame with the columns R, d, U (rows hold their components).
KZMATRIX ColumnFrame(const KZVECTOR4& d, const KZVECTOR4& u) {
    KZVECTOR4 r = NormalizeGuarded(Cross(d, u));
    KZVECTOR4 up = Cross(r, d);
    KZMATRIX m;
    const KZVECTOR4 columns[3] = {r, d, up};
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = columns[c].x;
        m.m[1][c] = columns[c].y;
        m.m[2][c] = columns[c].z;
        m.m[3][c] = 0.0f;
    }
    for (int r2 = 0; r2 < 3; ++r2) m.m[r2][3] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

}  // namespace

void KZEffectMath_RotateLeft(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) { *out = Rotations(a, b, Row(a, 3)); }
void KZEffectMath_RotateRight(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) { *out = Rotations(a, b, Row(b, 3)); }

void KZEffectMath_AffineTimesRotation(KZMATRIX* out, const KZMATRIX& a, const KZMATRIX& b) {
    *out = Rotations(a, b, RowTimesRotation(a.m[3], b, 1.0f));
}

void KZEffectMath_TransposeRotation(KZMATRIX* out, const KZMATRIX& a) {
    KZMATRIX t = a;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = a.m[c][r];
    *out = t;
}

void KZEffectMath_TransformPoint(KZVECTOR4* out, const KZVECTOR4& v, const KZMATRIX& b) {
    *out = RowTimesRotation(&v.x, b, 1.0f);
}

void KZEffectMath_Bezier(const KZVECTOR4& p0, const KZVECTOR4& p1, const KZVECTOR4& p2, const KZVECTOR4& p3, float t,
                         KZVECTOR4* out) {
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    float s = 1.0f - t;
    float w0 = s * s * s, w1 = 3.0f * t * s * s, w2 = 3.0f * t * t * s, w3 = t * t * t;
    *out = {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
            w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z, 1.0f};
}

void KZEffectMath_PreMultiplyPair(KZMATRIX* a, KZMATRIX* b, const KZMATRIX& c, const KZMATRIX& d) {
    KZMATRIX new_a = Rotations(c, *a, Row(*a, 3));
    KZMATRIX new_b = Rotations(d, *b, Row(*b, 3));
    *a = new_a;
    *b = new_b;
}

void KZEffectMath_MultiplyPair(KZMATRIX* p, KZMATRIX* q, const KZMATRIX& a, const KZMATRIX& b, const KZMATRIX& m) {
    KZMATRIX pa, qb;
    KZMatrix_Multiply(&pa, a, m);
    KZMatrix_Multiply(&qb, b, m);
    *p = pa;
    *q = qb;
}

void KZEffectMath_TripleProduct(const KZMATRIX& m, const KZMATRIX& a, const KZMATRIX& b, KZMATRIX* out) {
    KZMATRIX at;
    KZEffectMath_TransposeRotation(&at, a);
    KZMATRIX result = Rotations(Rotations(Rotations(at, m, kUnitW), a, kUnitW), b, Row(m, 3));
    *out = result;
}

void KZEffectMath_TransformTwo(const KZMATRIX& m, const KZVECTOR4& a, const KZVECTOR4& b, KZVECTOR4* out_a,
                               KZVECTOR4* out_b) {
    KZVECTOR4 ta, tb;
    float* o[2] = {&ta.x, &tb.x};
    const KZVECTOR4* in[2] = {&a, &b};
    for (int p = 0; p < 2; ++p)
        for (int c = 0; c < 4; ++c)
            o[p][c] = in[p]->x * m.m[0][c] + in[p]->y * m.m[1][c] + in[p]->z * m.m[2][c] + m.m[3][c];
    *out_a = ta;
    *out_b = tb;
}

void KZEffectMath_FrameFromDirection(KZMATRIX* out, const KZVECTOR4& d, const KZVECTOR4& u) { *out = ColumnFrame(d, u); }

void KZEffectMath_AlignFrames(KZMATRIX* out, const KZVECTOR4& d1, const KZVECTOR4& d2, const KZVECTOR4& u2,
                              const KZVECTOR4& u1) {
    KZMATRIX first = ColumnFrame(NormalizeUnguarded(d1), u1);
    KZVECTOR4 n2 = NormalizeUnguarded(d2);
    KZVECTOR4 r2 = NormalizeGuarded(Cross(n2, u2));
    KZVECTOR4 up2 = Cross(r2, n2);
    KZMATRIX second;
    SetRow(&second, 0, r2);
    SetRow(&second, 1, n2);
    SetRow(&second, 2, up2);
    SetRow(&second, 3, kUnitW);
    KZMATRIX product;
    KZMatrix_Multiply(&product, first, second);
    *out = product;
}

void KZEffectMath_BasisFromAxes(KZVECTOR4 rows[4], const KZVECTOR4& d, const KZVECTOR4& u, unsigned flags) {
    KZVECTOR4 c = NormalizeUnguarded(d);
    KZVECTOR4 b = NormalizeGuarded(Cross(c, u));
    KZVECTOR4 a = Cross(b, c);
    const KZVECTOR4* vectors[3] = {&b, &c, &a};
    for (int i = 0; i < 3; ++i) {
        unsigned field = flags >> (3 * i);
        rows[field & 3] = (field & 4) ? Scaled(*vectors[i], -1.0f) : *vectors[i];
    }
    rows[3] = kUnitW;
}
