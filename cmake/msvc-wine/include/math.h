/* The UCRT's math.h: Wine's, whose classification macros (isnan and the
 * rest) become, in C++, the function templates of the UCRT's own, which
 * libc++ takes in as std::isnan and so on. */
#include_next <math.h>

#if defined(MSVC_WINE_OLD_HEADERS) && defined(__cplusplus) && defined(isnan)
#undef fpclassify
#undef isfinite
#undef isinf
#undef isnan
#undef isnormal
#undef isgreater
#undef isgreaterequal
#undef isless
#undef islessequal
#undef islessgreater
#undef isunordered
extern "C++" {
// Each wrapper passes x on in its own type T, so a float is classed as a float: 1e-40f gives
// FP_SUBNORMAL here, though the same value widened to double would be FP_NORMAL. The builtin
// returns whichever of its first five arguments fits x, so their order must stay NaN, infinite,
// normal, subnormal, zero.
template <class T> inline int fpclassify(T x) throw()
{
    return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL,
                                FP_ZERO, x);
}
template <class T> inline bool isfinite(T x) throw()
{
    return __builtin_isfinite(x);
}
template <class T> inline bool isinf(T x) throw()
{
    return __builtin_isinf(x);
}
template <class T> inline bool isnan(T x) throw()
{
    return __builtin_isnan(x);
}
// False for zero and subnormals as well as for infinities and NaN.
template <class T> inline bool isnormal(T x) throw()
{
    return __builtin_isnormal(x);
}
// Two type parameters let the operands differ, as in a float against a double. Unlike x > y, a
// quiet NaN on either side gives false without raising the invalid floating-point exception; the
// comparisons below keep to this too.
template <class T, class U> inline bool isgreater(T x, U y) throw()
{
    return __builtin_isgreater(x, y);
}
template <class T, class U> inline bool isgreaterequal(T x, U y) throw()
{
    return __builtin_isgreaterequal(x, y);
}
template <class T, class U> inline bool isless(T x, U y) throw()
{
    return __builtin_isless(x, y);
}
template <class T, class U> inline bool islessequal(T x, U y) throw()
{
    return __builtin_islessequal(x, y);
}
// Not the same as x != y, which is true when an operand is NaN; this is false then.
template <class T, class U> inline bool islessgreater(T x, U y) throw()
{
    return __builtin_islessgreater(x, y);
}
template <class T, class U> inline bool isunordered(T x, U y) throw()
{
    return __builtin_isunordered(x, y);
}
}
#endif

/* The long double functions, which the UCRT's math.h defines inline: long
 * double is double here. */
#if defined(MSVC_WINE_OLD_HEADERS) && !defined(MSVC_WINE_LONG_DOUBLE_MATH)
#define MSVC_WINE_LONG_DOUBLE_MATH
// modf stores through a double *, a type distinct from long double * even at equal size, hence the
// local. Both parts keep the sign of x: -3.25 stores -3.0 and returns -0.25.
static __inline long double __cdecl modfl(long double x, long double *i)
{
    double whole;
    const double part = modf((double)x, &whole);
    *i = whole;
    return part;
}
static __inline int __cdecl ilogbl(long double x)
{
    return ilogb((double)x);
}
// Rounds by the current rounding mode, so 2.5 gives 2 under the default one; llroundl below takes
// halves away from zero and gives 3.
static __inline __int64 __cdecl llrintl(long double x)
{
    return llrint((double)x);
}
static __inline __int64 __cdecl llroundl(long double x)
{
    return llround((double)x);
}
// clang-format off
#define MSVC_WINE_L(f, params, args) \
    static __inline long double __cdecl f##l params { return f args; }
// MSVC_WINE_L1(acos) defines acosl(long double x), returning acos((double)x). The parentheses
// carry a whole parameter or argument list, commas included, as one macro argument.
#define MSVC_WINE_L1(f) MSVC_WINE_L(f, (long double x), ((double)x))
#define MSVC_WINE_L2(f) \
    MSVC_WINE_L(f, (long double x, long double y), ((double)x, (double)y))
// Each use expands to a complete function definition, so no semicolon follows. Functions that also
// take an int or a pointer spell out their lists through MSVC_WINE_L.
MSVC_WINE_L1(acos) MSVC_WINE_L1(acosh) MSVC_WINE_L1(asin) MSVC_WINE_L1(asinh)
MSVC_WINE_L1(atan) MSVC_WINE_L1(atanh) MSVC_WINE_L1(cbrt) MSVC_WINE_L1(ceil)
MSVC_WINE_L1(cos) MSVC_WINE_L1(cosh) MSVC_WINE_L1(erf) MSVC_WINE_L1(exp)
MSVC_WINE_L1(exp2) MSVC_WINE_L1(expm1) MSVC_WINE_L1(fabs) MSVC_WINE_L1(floor)
MSVC_WINE_L1(lgamma) MSVC_WINE_L1(log) MSVC_WINE_L1(log10) MSVC_WINE_L1(log1p)
MSVC_WINE_L1(log2) MSVC_WINE_L1(logb) MSVC_WINE_L1(nearbyint)
MSVC_WINE_L1(rint) MSVC_WINE_L1(round) MSVC_WINE_L1(sin) MSVC_WINE_L1(sinh)
MSVC_WINE_L1(sqrt) MSVC_WINE_L1(tan) MSVC_WINE_L1(tanh) MSVC_WINE_L1(tgamma)
MSVC_WINE_L1(trunc)
MSVC_WINE_L2(atan2) MSVC_WINE_L2(copysign) MSVC_WINE_L2(fdim)
MSVC_WINE_L2(fmax) MSVC_WINE_L2(fmin) MSVC_WINE_L2(fmod) MSVC_WINE_L2(hypot)
MSVC_WINE_L2(nextafter) MSVC_WINE_L2(pow) MSVC_WINE_L2(remainder)
MSVC_WINE_L(frexp, (long double x, int *e), ((double)x, e))
MSVC_WINE_L(ldexp, (long double x, int e), ((double)x, e))
MSVC_WINE_L(scalbn, (long double x, int e), ((double)x, e))
MSVC_WINE_L(remquo, (long double x, long double y, int *q),
            ((double)x, (double)y, q))
// clang-format on
#undef MSVC_WINE_L
#undef MSVC_WINE_L1
#undef MSVC_WINE_L2
#endif
