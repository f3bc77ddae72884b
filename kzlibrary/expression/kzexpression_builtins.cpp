#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/expression/kzexpression_internal.h"
#include "kzlibrary/math/kzmath.h"

int32_t KZExpression_RoundToInt(double x) {
    const double rounded = std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5);
    // The negated test also sends NaN to the out-of-range value.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

namespace {

using Op = KZEXPRESSION_BUILTIN;

int32_t ToInt(double x) { return KZExpression_RoundToInt(x); }

// ceil, floor and truncation share the rounding's out-of-range answer.
int32_t WholeToInt(double whole) {
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

// Remainder with the sign of the dividend; a zero divisor gives 0, and
// INT_MIN % -1 (which traps) is its true value 0.
int32_t Remainder(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

int64_t ShiftCount(double b) {
    const int32_t count = ToInt(b);
    return count < 0 ? 0 : (count > 63 ? 63 : count);
}
int32_t ShiftLeft(double a, double b) {
    return static_cast<int32_t>(static_cast<uint64_t>(static_cast<int64_t>(ToInt(a))) << ShiftCount(b));
}
int32_t ShiftRight(double a, double b) { return static_cast<int32_t>(static_cast<int64_t>(ToInt(a)) >> ShiftCount(b)); }

double Load(const double* variable) { return variable ? *variable : 0.0; }
double Store(double* variable, double value) {
    if (variable) *variable = value;
    return value;
}

// A branch's record starts 32 bytes before its argument slots; its next
// offset sits at 20. The linker checked both jump targets.
void Jump(double* arguments, bool first) {
    uint32_t offsets[2];
    std::memcpy(offsets, &arguments[1], sizeof(offsets));
    const int16_t next = static_cast<int16_t>(offsets[first ? 0 : 1] & 0xFFFFu);
    std::memcpy(reinterpret_cast<unsigned char*>(arguments) - 32 + 20, &next, sizeof(next));
}

#define KZ_EXPR(name) void name(double* r, int32_t n, double* a, double* v)

KZ_EXPR(LoadVariable) { *r = Load(v); }
KZ_EXPR(First) { *r = a[0]; }
KZ_EXPR(Second) { *r = a[1]; }
KZ_EXPR(BranchIfNonZero) {
    const bool taken = ToInt(a[0]) != 0;
    *r = taken ? 1.0 : 0.0;
    Jump(a, taken);
}
KZ_EXPR(BranchIfZero) {
    const bool taken = ToInt(a[0]) == 0;
    *r = taken ? 1.0 : 0.0;
    Jump(a, taken);
}
KZ_EXPR(Add) { *r = a[0] + a[1]; }
KZ_EXPR(Sub) { *r = a[0] - a[1]; }
KZ_EXPR(Mul) { *r = a[0] * a[1]; }
KZ_EXPR(Div) { *r = a[0] / a[1]; }
KZ_EXPR(Mod) { *r = Remainder(ToInt(a[0]), ToInt(a[1])); }
KZ_EXPR(Lsh) { *r = ShiftLeft(a[0], a[1]); }
KZ_EXPR(Rsh) { *r = ShiftRight(a[0], a[1]); }
KZ_EXPR(CmpEq) { *r = a[0] == a[1] ? 1.0 : 0.0; }
KZ_EXPR(CmpNe) { *r = a[0] != a[1] ? 1.0 : 0.0; }
KZ_EXPR(CmpLt) { *r = a[0] < a[1] ? 1.0 : 0.0; }
KZ_EXPR(CmpLe) { *r = a[0] <= a[1] ? 1.0 : 0.0; }
KZ_EXPR(CmpGt) { *r = a[0] > a[1] ? 1.0 : 0.0; }
KZ_EXPR(CmpGe) { *r = a[0] >= a[1] ? 1.0 : 0.0; }
KZ_EXPR(And) { *r = ToInt(a[0]) & ToInt(a[1]); }
KZ_EXPR(Or) { *r = ToInt(a[0]) | ToInt(a[1]); }
KZ_EXPR(Xor) { *r = ToInt(a[0]) ^ ToInt(a[1]); }
KZ_EXPR(Not) { *r = ToInt(a[0]) == 0 ? 1.0 : 0.0; }
KZ_EXPR(Minus) { *r = -a[0]; }
KZ_EXPR(Complement) { *r = ~ToInt(a[0]); }
KZ_EXPR(Question) { *r = ToInt(a[0]) != 0 ? a[1] : a[2]; }
KZ_EXPR(LogicalAnd) { *r = (ToInt(a[0]) != 0 && ToInt(a[1]) != 0) ? 1.0 : 0.0; }
KZ_EXPR(LogicalOr) { *r = (ToInt(a[0]) != 0 || ToInt(a[1]) != 0) ? 1.0 : 0.0; }
KZ_EXPR(Assign) { *r = Store(v, a[0]); }
KZ_EXPR(AddAssign) { *r = Store(v, Load(v) + a[0]); }
KZ_EXPR(SubAssign) { *r = Store(v, Load(v) - a[0]); }
KZ_EXPR(MulAssign) { *r = Store(v, Load(v) * a[0]); }
KZ_EXPR(DivAssign) { *r = Store(v, Load(v) / a[0]); }
KZ_EXPR(ModAssign) { *r = Store(v, Remainder(ToInt(Load(v)), ToInt(a[0]))); }
KZ_EXPR(AndAssign) { *r = Store(v, ToInt(Load(v)) & ToInt(a[0])); }
KZ_EXPR(OrAssign) { *r = Store(v, ToInt(Load(v)) | ToInt(a[0])); }
KZ_EXPR(XorAssign) { *r = Store(v, ToInt(Load(v)) ^ ToInt(a[0])); }
KZ_EXPR(LshAssign) { *r = Store(v, ShiftLeft(Load(v), a[0])); }
KZ_EXPR(RshAssign) { *r = Store(v, ShiftRight(Load(v), a[0])); }
KZ_EXPR(PostInc) {
    *r = Load(v);
    Store(v, *r + 1.0);
}
KZ_EXPR(PostDec) {
    *r = Load(v);
    Store(v, *r - 1.0);
}
KZ_EXPR(PreInc) { *r = Store(v, Load(v) + 1.0); }
KZ_EXPR(PreDec) { *r = Store(v, Load(v) - 1.0); }

float Single(double x) { return static_cast<float>(x); }

// The fast sine and cosine take quarter turns: radians x 2/pi.
float SineCosine(double radians, float* cosine) {
    return KZMath_SinCosQuarterTurns(Single(radians) * 0.63661975f, cosine);
}

// sRGB transfer curves through the fast power.
double LinearToGamma(double a) {
    if (a > 0.0031308) return KZMath_Pow(Single(a), 0.41666666f) * 1.055f - 0.055f;
    return a * 12.92;
}
double GammaToLinear(double a) {
    if (a > 0.04045) return KZMath_Pow(Single((a + 0.055) / 1.055), 2.4f);
    return a / 12.92;
}

// The argument that `before` puts first among all of them.
template <class Before>
double Extreme(const double* arguments, int32_t count, Before before) {
    double extreme = arguments[0];
    for (int32_t i = 1; i < count; ++i) extreme = before(arguments[i], extreme) ? arguments[i] : extreme;
    return extreme;
}

double Saturate(double a) {
    if (!(a > 0.0)) return 0.0;
    return a > 1.0 ? 1.0 : a;
}

KZ_EXPR(Abs) { *r = std::fabs(a[0]); }
KZ_EXPR(Acos) { *r = KZMath_AcosTurns(Single(a[0])) * 6.2831855f; }
KZ_EXPR(Asin) { *r = KZMath_AsinTurns(Single(a[0])) * 6.2831855f; }
KZ_EXPR(Atan) { *r = KZMath_Atan2(Single(a[0]), 1.0f); }
KZ_EXPR(Atan2) { *r = KZMath_Atan2(Single(a[0]), Single(a[1])); }
KZ_EXPR(Ceil) { *r = WholeToInt(std::ceil(a[0])); }
KZ_EXPR(Floor) { *r = WholeToInt(std::floor(a[0])); }
KZ_EXPR(Int) { *r = WholeToInt(std::trunc(a[0])); }
KZ_EXPR(Round) { *r = ToInt(a[0]); }
KZ_EXPR(Clamp) { *r = std::min(std::max(a[0], a[1]), a[2]); }
KZ_EXPR(SaturateFunction) { *r = Saturate(a[0]); }
KZ_EXPR(Cos) {
    float cosine;
    SineCosine(a[0], &cosine);
    *r = cosine;
}
KZ_EXPR(Sin) {
    float cosine;
    *r = SineCosine(a[0], &cosine);
}
KZ_EXPR(Tan) {
    float cosine;
    const float sine = SineCosine(a[0], &cosine);
    *r = sine / cosine;
}
KZ_EXPR(Degrees) { *r = a[0] * (180.0 / 3.14159265358979323846); }
KZ_EXPR(Radians) { *r = a[0] * 3.14159265358979323846 * 0.0055555556900799274; }
KZ_EXPR(Frac) { *r = a[0] - std::floor(a[0]); }
KZ_EXPR(Lerp) { *r = (a[1] - a[0]) * a[2] + a[0]; }
KZ_EXPR(Log2) { *r = KZMath_Log2(Single(a[0])); }
KZ_EXPR(LogE) { *r = KZMath_Log2(Single(a[0])) * 0.6931472f; }
KZ_EXPR(Log10) { *r = KZMath_Log2(Single(a[0])) * 0.30103f; }
KZ_EXPR(Pow2) { *r = KZMath_Exp2(Single(a[0])); }
KZ_EXPR(PowE) { *r = KZMath_Exp2(Single(a[0]) * 1.442695f); }
KZ_EXPR(Pow10) { *r = KZMath_Exp2(Single(a[0]) * 3.321928f); }
KZ_EXPR(Pow) { *r = KZMath_Pow(Single(a[0]), Single(a[1])); }
KZ_EXPR(Sqr) { *r = a[0] * a[0]; }
KZ_EXPR(Sqrt) { *r = std::sqrt(Single(a[0])); }
KZ_EXPR(SmoothStep) {
    const double t = Saturate((a[2] - a[0]) / (a[1] - a[0]));
    *r = t * t * (3.0 - 2.0 * t);
}
KZ_EXPR(EnGamma) { *r = LinearToGamma(a[0]); }
KZ_EXPR(DeGamma) { *r = GammaToLinear(a[0]); }
KZ_EXPR(Min) { *r = Extreme(a, n, std::less<double>()); }
KZ_EXPR(Max) { *r = Extreme(a, n, std::greater<double>()); }

#undef KZ_EXPR

struct Row {
    string_crc hash;
    Op builtin;
};

constexpr Row Named(const char* name, KZEXPRESSION_FUNCTION function, int32_t least, bool branch = false) {
    return Row{KZStringCrcConst(name), Op{function, least, branch}};
}

// Operators come before functions when a hash is looked up.
const Row kOperators[] = {
    Named("loadvariable", LoadVariable, 0),
    Named("break", First, 1),
    Named("continue", First, 1),
    Named("plus", First, 1),
    Named("comma", Second, 2),
    Named("bneqz", BranchIfNonZero, 2, true),
    Named("beqz", BranchIfZero, 2, true),
    Named("add", Add, 2),
    Named("sub", Sub, 2),
    Named("mul", Mul, 2),
    Named("div", Div, 2),
    Named("mod", Mod, 2),
    Named("lsh", Lsh, 2),
    Named("rsh", Rsh, 2),
    Named("cmpeq", CmpEq, 2),
    Named("cmpne", CmpNe, 2),
    Named("cmplt", CmpLt, 2),
    Named("cmple", CmpLe, 2),
    Named("cmpgt", CmpGt, 2),
    Named("cmpge", CmpGe, 2),
    Named("and", And, 2),
    Named("or", Or, 2),
    Named("xor", Xor, 2),
    Named("not", Not, 1),
    Named("minus", Minus, 1),
    Named("complement", Complement, 1),
    Named("question", Question, 3),
    Named("land", LogicalAnd, 2),
    Named("lor", LogicalOr, 2),
    Named("assign", Assign, 1),
    Named("addassign", AddAssign, 1),
    Named("subassign", SubAssign, 1),
    Named("mulassign", MulAssign, 1),
    Named("divassign", DivAssign, 1),
    Named("modassign", ModAssign, 1),
    Named("andassign", AndAssign, 1),
    Named("orassign", OrAssign, 1),
    Named("xorassign", XorAssign, 1),
    Named("lshassign", LshAssign, 1),
    Named("rshassign", RshAssign, 1),
    Named("postinc", PostInc, 0),
    Named("postdec", PostDec, 0),
    Named("preinc", PreInc, 0),
    Named("predec", PreDec, 0),
};
static_assert(sizeof(kOperators) / sizeof(kOperators[0]) == 44);

const Row kFunctions[] = {
    Named("abs", Abs, 1),
    Named("acos", Acos, 1),
    Named("asin", Asin, 1),
    Named("atan", Atan, 1),
    Named("atan2", Atan2, 2),
    Named("ceil", Ceil, 1),
    Named("floor", Floor, 1),
    Named("int", Int, 1),
    Named("round", Round, 1),
    Named("clamp", Clamp, 3),
    Named("saturate", SaturateFunction, 1),
    Named("cos", Cos, 1),
    Named("sin", Sin, 1),
    Named("tan", Tan, 1),
    Named("degrees", Degrees, 1),
    Named("radians", Radians, 1),
    Named("frac", Frac, 1),
    Named("lerp", Lerp, 3),
    Named("log2", Log2, 1),
    Named("loge", LogE, 1),
    Named("log10", Log10, 1),
    Named("pow2", Pow2, 1),
    Named("powe", PowE, 1),
    Named("pow10", Pow10, 1),
    Named("pow", Pow, 2),
    Named("sqr", Sqr, 1),
    Named("sqrt", Sqrt, 1),
    Named("smoothstep", SmoothStep, 3),
    Named("engamma", EnGamma, 1),
    Named("degamma", DeGamma, 1),
    Named("min", Min, 1),
    Named("max", Max, 1),
};

static_assert(KZStringCrcConst("loadvariable") == 0x0364621Au);
static_assert(KZStringCrcConst("predec") == 0xB6E5D400u);

const Op* Find(const Row* rows, size_t count, string_crc name) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].hash == name) return &rows[i].builtin;
    return nullptr;
}

}  // namespace

const KZEXPRESSION_BUILTIN* KZExpression_FindBuiltin(string_crc name) {
    if (const Op* op = Find(kOperators, std::size(kOperators), name)) return op;
    return Find(kFunctions, std::size(kFunctions), name);
}
