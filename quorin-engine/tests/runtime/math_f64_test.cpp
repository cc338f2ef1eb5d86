// Double-level math kernels checked bit for bit against CPython 3.11 on this
// platform (expected values computed once with python3 and written here).
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/math_f64.hpp"

namespace quorin {
namespace {

using S = MathStatus;
// Used both as an argument and as an expected result. Infinity has one bit pattern per sign, so
// same_bits can compare it directly, unlike a NaN.
constexpr double kInf = std::numeric_limits<double>::infinity();
// A NaN compares unequal to itself and has many bit patterns, so the tests below ask std::isnan
// about a result instead of comparing it with this constant.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Compares the stored bytes, so the check is stricter than ==: 0.0 and -0.0 are equal under == but
// differ here in the sign bit. There is no tolerance either, and a result one unit off in the last
// place fails. Expected NaNs must not go through it, since two NaNs may differ in their payload
// bits.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One call of a one-argument function with its required outcome. Arguments and results are written
// as hex floats because these name a double exactly; the decimal notes beside the rows are for
// reading and take no part in the checks.
struct F64Case {
    // Looked up by math_f64_by_name at run time, so a misspelt name shows up as a failing test and
    // not as a compile error.
    const char* name;
    double x;
    MathStatus status;
    // Compared when status is Ok. In a row that expects another status it is a placeholder, as the
    // 0.0 beside gamma(199.9) with Overflow is.
    double expected;
};

// Values from CPython's math module; gamma and lgamma are Python's own Lanczos
// code, the rest its calls of the C library.
const F64Case kCpythonCases[] = {
    {"gamma", 0x1.0000000000000p-1, S::Ok, 0x1.c5bf891b4ef6ap+0},         // 0.5 -> 1.7724538509055159
    {"gamma", 0x1.8000000000000p+0, S::Ok, 0x1.c5bf891b4ef6bp-1},         // 1.5 -> 0.886226925452758
    {"gamma", 0x1.4000000000000p+1, S::Ok, 0x1.544fa6d47b391p+0},         // 2.5 -> 1.3293403881791372
    {"gamma", 0x1.d99999999999ap+1, S::Ok, 0x1.0aebf5759a453p+2},         // 3.7 -> 4.170651783796603
    {"gamma", 0x1.4333333333333p+3, S::Ok, 0x1.bc1a30179e72ep+18},        // 10.1 -> 454760.7514415857
    {"gamma", 0x1.8000000000000p+4, S::Ok, 0x1.5e5c335f8a4ccp+74},        // 24.0 -> 2.585201673888497e+22
    {"gamma", 0x1.e000000000000p+4, S::Ok, 0x1.be6518687a786p+102},       // 30.0 -> 8.841761993739703e+30
    {"gamma", 0x1.9200000000000p+6, S::Ok, 0x1.5b98374db8c0cp+521},       // 100.5 -> 9.320963104082718e+156
    {"gamma", 0x1.1900000000000p+7, S::Ok, 0x1.5d2232bafc8e8p+797},       // 140.5 -> 1.1367323214599712e+240
    {"gamma", 0x1.2c9999999999ap+7, S::Ok, 0x1.bd343d178a854p+867},       // 150.3 -> 1.7112969992195767e+261
    {"gamma", 0x1.5700000000000p+7, S::Ok, 0x1.0e1863dcad78ap+1023},      // 171.5 -> 9.483367566824801e+307
    {"gamma", 0x1.5733333333333p+7, S::Ok, 0x1.c3adadc5107b0p+1023},      // 171.6 -> 1.5858969096672563e+308
    {"gamma", -0x1.0000000000000p-1, S::Ok, -0x1.c5bf891b4ef6bp+1},       // -0.5 -> -3.544907701811032
    {"gamma", -0x1.8000000000000p+0, S::Ok, 0x1.2e7fb0bcdf4f1p+1},        // -1.5 -> 2.3632718012073544
    {"gamma", -0x1.4000000000000p+1, S::Ok, -0x1.e3ff812e32181p-1},       // -2.5 -> -0.9453087204829417
    {"gamma", -0x1.499999999999ap+3, S::Ok, -0x1.1a855ea0eea18p-21},      // -10.3 -> -5.262363239535608e-07
    {"gamma", -0x1.2d66666666666p+7, S::Ok, -0x1.05b7b6a5f7681p-876},     // -150.7 -> -2.0291624318251016e-264
    {"gamma", -0x1.5500000000000p+7, S::Ok, -0x1.7d2374dfcda79p-1022},    // -170.5 -> -3.312739521538607e-308
    {"gamma", -0x1.9100000000000p+7, S::Ok, -0x0.0p+0},                   // -200.5 -> -0.0
    {"gamma", 0x1.2e3b40a0e9b4fp-70, S::Ok, 0x1.b1ae4d6e2ef51p+69},       // 1e-21 -> 1.0000000000000001e+21
    {"gamma", -0x1.2e3b40a0e9b4fp-70, S::Ok, -0x1.b1ae4d6e2ef51p+69},     // -1e-21 -> -1.0000000000000001e+21
    {"gamma", 0x1.b7cdfd9d7bdbbp-34, S::Ok, 0x1.2a05f1ffb61ddp+33},       // 1e-10 -> 9999999999.422785
    {"gamma", 0x1.4000006b5fca7p+2, S::Ok, 0x1.800003ca4f1acp+4},         // 5.0000001 -> 24.00000361468271
    {"gamma", 0x1.3f5c28f5c28f6p+2, S::Ok, 0x1.7a4397a09480ap+4},         // 4.99 -> 23.64150202490422
    {"gamma", 0x1.0624dd2f1a9fcp-10, S::Ok, 0x1.f3b63e2d41241p+9},        // 0.001 -> 999.4237724845954
    {"gamma", 0x1.a1945b9800000p+2, S::Ok, 0x1.2cecda7af5b09p+8},         // 6.52468004077673 -> 300.9252087449864
    {"gamma", 0x1.8fccccccccccdp+7, S::Overflow, 0.0},                    // 199.9
    {"gamma", -0x1.8fccccccccccdp+7, S::Ok, 0x0.0p+0},                    // -199.9 -> 0.0
    {"lgamma", 0x1.0000000000000p-1, S::Ok, 0x1.250d048e7a1c0p-1},        // 0.5 -> 0.5723649429247004
    {"lgamma", 0x1.8000000000000p+0, S::Ok, -0x1.eeb95b094c1a0p-4},       // 1.5 -> -0.12078223763524543
    {"lgamma", 0x1.4000000000000p+1, S::Ok, 0x1.2383e809a67f0p-2},        // 2.5 -> 0.2846828704729196
    {"lgamma", 0x1.8000000000000p+1, S::Ok, 0x1.62e42fefa39ecp-1},        // 3.0 -> 0.693147180559945
    {"lgamma", 0x1.4333333333333p+3, S::Ok, 0x1.a0e17fc1463fep+3},        // 10.1 -> 13.027526738633238
    {"lgamma", 0x1.9200000000000p+6, S::Ok, 0x1.696f7f9481308p+8},        // 100.5 -> 361.4355404677776
    {"lgamma", 0x1.2a05f20000000p+33, S::Ok, 0x1.9a43710f467c1p+37},      // 10000000000.0 -> 220258509288.81058
    {"lgamma", 0x1.7e43c8800759cp+996, S::Ok, 0x1.017f38e7a1ab5p+1006},   // 1e+300 -> 6.897755278982137e+302
    {"lgamma", 0x1.6c8e5ca239029p+1014, S::Ok, 0x1.f3fc83052cbf5p+1023},  // 2.5e+305 -> 1.7555118602376454e+308
    {"lgamma", -0x1.0000000000000p-1, S::Ok, 0x1.43f89a3f0edd4p+0},       // -0.5 -> 1.265512123484645
    {"lgamma", -0x1.8000000000000p+0, S::Ok, 0x1.b858151820f88p-1},       // -1.5 -> 0.8600470153764812
    {"lgamma", -0x1.4000000000000p+1, S::Ok, -0x1.ccbf9f5ed0f60p-5},      // -2.5 -> -0.05624371649767457
    {"lgamma", -0x1.499999999999ap+3, S::Ok, -0x1.cea3f76b8a358p+3},      // -10.3 -> -14.45751544002421
    {"lgamma", -0x1.86a0800000000p+16, S::Ok, -0x1.00aa7d5692684p+20},    // -100000.5 -> -1051303.8336357186
    {"lgamma", 0x1.2e3b40a0e9b4fp-70, S::Ok, 0x1.82d59465dffacp+5},       // 1e-21 -> 48.35428695287496
    {"lgamma", -0x1.2e3b40a0e9b4fp-70, S::Ok, 0x1.82d59465dffacp+5},      // -1e-21 -> 48.35428695287496
    {"lgamma", 0x1.b7cdfd9d7bdbbp-34, S::Ok, 0x1.7069e2aa26ae4p+4},       // 1e-10 -> 23.025850929882736
    {"lgamma", 0x1.399999999999ap+2, S::Ok, 0x1.83a7c0a499106p+1},        // 4.9 -> 3.0285569003773416
    {"lgamma", 0x1.4000000000000p+2, S::Ok, 0x1.96ca77c922cf7p+1},        // 5.0 -> 3.178053830347945
    {"lgamma", 0x1.0624dd2f1a9fcp-10, S::Ok, 0x1.ba0f3807161adp+2},       // 0.001 -> 6.907178885383854
    {"lgamma", 0x1.56e1fc2f8f359p-997, S::Ok, 0x1.5963447f87fb5p+9},      // 1e-300 -> 690.7755278982137
    {"lgamma", 0x1.e000000000000p+2, S::Ok, 0x1.e233060e41f80p+2},        // 7.5 -> 7.534364236758734
    {"erf", 0x0.0p+0, S::Ok, 0x0.0p+0},                                   // 0.0 -> 0.0
    {"erf", 0x1.999999999999ap-4, S::Ok, 0x1.cca5ea24fb334p-4},           // 0.1 -> 0.1124629160182849
    {"erf", 0x1.0000000000000p-1, S::Ok, 0x1.0a7ef5c18edd2p-1},           // 0.5 -> 0.5204998778130465
    {"erf", 0x1.0000000000000p+0, S::Ok, 0x1.af767a741088bp-1},           // 1.0 -> 0.8427007929497149
    {"erf", -0x1.8000000000000p+0, S::Ok, -0x1.eea5557137ae0p-1},         // -1.5 -> -0.9661051464753108
    {"erf", 0x1.8000000000000p+1, S::Ok, 0x1.fffd1ac4135f9p-1},           // 3.0 -> 0.9999779095030014
    {"erf", 0x1.b7cdfd9d7bdbbp-34, S::Ok, 0x1.f044332d68161p-34},         // 1e-10 -> 1.1283791670955126e-10
    {"erf", 0x1.8000000000000p+2, S::Ok, 0x1.0000000000000p+0},           // 6.0 -> 1.0
    {"erf", -0x1.3333333333333p-2, S::Ok, -0x1.50838881dea0fp-2},         // -0.3 -> -0.3286267594591274
    {"erfc", 0x0.0p+0, S::Ok, 0x1.0000000000000p+0},                      // 0.0 -> 1.0
    {"erfc", 0x1.999999999999ap-4, S::Ok, 0x1.c66b42bb6099ap-1},          // 0.1 -> 0.8875370839817152
    {"erfc", 0x1.0000000000000p-1, S::Ok, 0x1.eb02147ce245cp-2},          // 0.5 -> 0.4795001221869535
    {"erfc", 0x1.0000000000000p+0, S::Ok, 0x1.4226162fbddd5p-3},          // 1.0 -> 0.15729920705028513
    {"erfc", -0x1.8000000000000p+0, S::Ok, 0x1.f752aab89bd70p+0},         // -1.5 -> 1.9661051464753108
    {"erfc", 0x1.8000000000000p+1, S::Ok, 0x1.729df65034229p-16},         // 3.0 -> 2.2090496998585438e-05
    {"erfc", 0x1.4000000000000p+3, S::Ok, 0x1.7d8a7f2a8a2d0p-149},        // 10.0 -> 2.088487583762545e-45
    {"erfc", 0x1.a000000000000p+4, S::Ok, 0x1.284bfe1cdea24p-981},        // 26.0 -> 5.663192408856143e-296
    {"erfc", 0x1.b800000000000p+4, S::Ok, 0x0.0p+0},                      // 27.5 -> 0.0
    {"erfc", -0x1.3333333333333p-2, S::Ok, 0x1.5420e22077a84p+0},         // -0.3 -> 1.3286267594591274
    {"expm1", 0x1.b7cdfd9d7bdbbp-34, S::Ok, 0x1.b7cdfd9dda4e3p-34},       // 1e-10 -> 1.00000000005e-10
    {"expm1", 0x1.0000000000000p-1, S::Ok, 0x1.4c2531c3c0d38p-1},         // 0.5 -> 0.6487212707001282
    {"expm1", -0x1.0000000000000p-1, S::Ok, -0x1.92e9a0720d3ecp-2},       // -0.5 -> -0.3934693402873666
    {"expm1", 0x1.0000000000000p+0, S::Ok, 0x1.b7e151628aed2p+0},         // 1.0 -> 1.718281828459045
    {"expm1", 0x1.5e00000000000p+9, S::Ok, 0x1.d945df4f8ec8ep+1009},      // 700.0 -> 1.0142320547350045e+304
    {"expm1", -0x1.4000000000000p+5, S::Ok, -0x1.0000000000000p+0},       // -40.0 -> -1.0
    {"expm1", 0x1.56e1fc2f8f359p-997, S::Ok, 0x1.56e1fc2f8f359p-997},     // 1e-300 -> 1e-300
    {"log1p", 0x1.b7cdfd9d7bdbbp-34, S::Ok, 0x1.b7cdfd9d1d693p-34},       // 1e-10 -> 9.999999999500001e-11
    {"log1p", 0x1.0000000000000p-1, S::Ok, 0x1.9f323ecbf984cp-2},         // 0.5 -> 0.4054651081081644
    {"log1p", -0x1.0000000000000p-1, S::Ok, -0x1.62e42fefa39efp-1},       // -0.5 -> -0.6931471805599453
    {"log1p", 0x1.0000000000000p+0, S::Ok, 0x1.62e42fefa39efp-1},         // 1.0 -> 0.6931471805599453
    {"log1p", 0x1.7e43c8800759cp+996, S::Ok, 0x1.5963447f87fb5p+9},       // 1e+300 -> 690.7755278982137
    {"log1p", -0x1.ffffde7210be9p-1, S::Ok, -0x1.ba18a998fc064p+3},       // -0.999999 -> -13.815510557935518
    {"exp", 0x1.0000000000000p+0, S::Ok, 0x1.5bf0a8b145769p+1},           // 1.0 -> 2.718281828459045
    {"exp", -0x1.0000000000000p+0, S::Ok, 0x1.78b56362cef38p-2},          // -1.0 -> 0.36787944117144233
    {"exp", 0x1.0000000000000p-1, S::Ok, 0x1.a61298e1e069cp+0},           // 0.5 -> 1.6487212707001282
    {"exp", 0x1.6280000000000p+9, S::Ok, 0x1.d422d2be5dc9bp+1022},        // 709.0 -> 8.218407461554972e+307
    {"exp", -0x1.7480000000000p+9, S::Ok, 0x0.0000000000001p-1022},       // -745.0 -> 5e-324
    {"exp", 0x1.9000000000000p+6, S::Ok, 0x1.3494a9b171bf5p+144},         // 100.0 -> 2.6881171418161356e+43
    {"log", 0x1.0000000000000p+1, S::Ok, 0x1.62e42fefa39efp-1},           // 2.0 -> 0.6931471805599453
    {"log", 0x1.4000000000000p+3, S::Ok, 0x1.26bb1bbb55516p+1},           // 10.0 -> 2.302585092994046
    {"log", 0x1.0000000000000p-1, S::Ok, -0x1.62e42fefa39efp-1},          // 0.5 -> -0.6931471805599453
    {"log", 0x1.56e1fc2f8f359p-997, S::Ok, -0x1.5963447f87fb5p+9},        // 1e-300 -> -690.7755278982137
    {"log", 0x1.7e43c8800759cp+996, S::Ok, 0x1.5963447f87fb5p+9},         // 1e+300 -> 690.7755278982137
    {"log", 0x0.0000000000001p-1022, S::Ok, -0x1.74385446d71c3p+9},       // 5e-324 -> -744.4400719213812
    {"log2", 0x1.8000000000000p+1, S::Ok, 0x1.95c01a39fbd68p+0},          // 3.0 -> 1.584962500721156
    {"log2", 0x1.4000000000000p+3, S::Ok, 0x1.a934f0979a371p+1},          // 10.0 -> 3.321928094887362
    {"log2", 0x1.7e43c8800759cp+996, S::Ok, 0x1.f24a09f1a8b89p+9},        // 1e+300 -> 996.5784284662087
    {"log10", 0x1.0000000000000p+1, S::Ok, 0x1.34413509f79ffp-2},         // 2.0 -> 0.3010299956639812
    {"log10", 0x1.8000000000000p+1, S::Ok, 0x1.e8927964fd5fdp-2},         // 3.0 -> 0.47712125471966244
    {"log10", 0x1.4f8b588e368f1p-17, S::Ok, -0x1.4000000000000p+2},       // 1e-05 -> -5.0
    {"log10", 0x1.7e43c8800759cp+996, S::Ok, 0x1.2c00000000000p+8},       // 1e+300 -> 300.0
    {"sqrt", 0x1.0000000000000p+1, S::Ok, 0x1.6a09e667f3bcdp+0},          // 2.0 -> 1.4142135623730951
    {"sqrt", 0x1.56e1fc2f8f359p-997, S::Ok, 0x1.a2fe76a3f9475p-499},      // 1e-300 -> 1e-150
    {"sqrt", 0x1.8000000000000p+1, S::Ok, 0x1.bb67ae8584caap+0},          // 3.0 -> 1.7320508075688772
    {"sin", 0x1.0000000000000p+0, S::Ok, 0x1.aed548f090ceep-1},           // 1.0 -> 0.8414709848078965
    {"sin", 0x1.e848000000000p+19, S::Ok, -0x1.6664b2568d867p-2},         // 1000000.0 -> -0.34999350217129294
    {"sin", 0x1.8000000000000p+1, S::Ok, 0x1.210386db6d55bp-3},           // 3.0 -> 0.1411200080598672
    {"cos", 0x1.0000000000000p+0, S::Ok, 0x1.14a280fb5068cp-1},           // 1.0 -> 0.5403023058681398
    {"cos", 0x1.e848000000000p+19, S::Ok, 0x1.df9df9906d32cp-1},          // 1000000.0 -> 0.9367521275331447
    {"tan", 0x1.0000000000000p+0, S::Ok, 0x1.8eb245cbee3a6p+0},           // 1.0 -> 1.5574077246549023
    {"tan", 0x1.8000000000000p+0, S::Ok, 0x1.c33ed50b88777p+3},           // 1.5 -> 14.101419947171719
    {"asin", 0x1.0000000000000p-1, S::Ok, 0x1.0c152382d7366p-1},          // 0.5 -> 0.5235987755982989
    {"asin", -0x1.0000000000000p+0, S::Ok, -0x1.921fb54442d18p+0},        // -1.0 -> -1.5707963267948966
    {"acos", 0x1.0000000000000p-1, S::Ok, 0x1.0c152382d7366p+0},          // 0.5 -> 1.0471975511965979
    {"acos", 0x1.0000000000000p+0, S::Ok, 0x0.0p+0},                      // 1.0 -> 0.0
    {"atan", 0x1.0000000000000p+0, S::Ok, 0x1.921fb54442d18p-1},          // 1.0 -> 0.7853981633974483
    {"atan", 0x1.7e43c8800759cp+996, S::Ok, 0x1.921fb54442d18p+0},        // 1e+300 -> 1.5707963267948966
    {"sinh", 0x1.0000000000000p+0, S::Ok, 0x1.2cd9fc44eb982p+0},          // 1.0 -> 1.1752011936438014
    {"sinh", 0x1.5e00000000000p+9, S::Ok, 0x1.d945df4f8ec8ep+1008},       // 700.0 -> 5.0711602736750225e+303
    {"cosh", 0x1.0000000000000p+0, S::Ok, 0x1.8b07551d9f550p+0},          // 1.0 -> 1.5430806348152437
    {"cosh", -0x1.0000000000000p+1, S::Ok, 0x1.e18fa0df2d9bcp+1},         // -2.0 -> 3.7621956910836314
    {"tanh", 0x1.0000000000000p-1, S::Ok, 0x1.d9353d7568af3p-2},          // 0.5 -> 0.46211715726000974
    {"asinh", 0x1.0000000000000p+0, S::Ok, 0x1.c34366179d427p-1},         // 1.0 -> 0.881373587019543
    {"acosh", 0x1.0000000000000p+1, S::Ok, 0x1.5124271980434p+0},         // 2.0 -> 1.3169578969248166
    {"atanh", 0x1.0000000000000p-1, S::Ok, 0x1.193ea7aad030ap-1},         // 0.5 -> 0.5493061443340548
    {"fabs", -0x1.4000000000000p+1, S::Ok, 0x1.4000000000000p+1},         // -2.5 -> 2.5
    {"radians", 0x1.6800000000000p+7, S::Ok, 0x1.921fb54442d18p+1},       // 180.0 -> 3.141592653589793
    {"radians", 0x1.6800000000000p+5, S::Ok, 0x1.921fb54442d18p-1},       // 45.0 -> 0.7853981633974483
    {"degrees", 0x1.0000000000000p+0, S::Ok, 0x1.ca5dc1a63c1f8p+5},       // 1.0 -> 57.29577951308232
    {"degrees", 0x1.8000000000000p+1, S::Ok, 0x1.57c6513cad17ap+7},       // 3.0 -> 171.88733853924697
};

// Looks up each row by name, then checks the status and the value separately. Rows that underflow
// count as Ok and must carry the right zero: gamma(-200.5) is expected as -0.0 but gamma(-199.9)
// as +0.0, a difference that same_bits detects.
TEST(MathF64, MatchesCpythonBitForBit) {
    for (const auto& c : kCpythonCases) {
        auto r = math_f64_by_name(c.name, c.x);
        // ASSERT and not EXPECT, because the lines below dereference r. A name the lookup doesn't
        // know ends the test here, leaving the later rows unchecked.
        ASSERT_TRUE(r.has_value()) << c.name;
        // EXPECT lets the loop go on, so a single run lists every row that disagrees.
        EXPECT_EQ(r->status, c.status) << c.name << "(" << c.x << ")";
        // Tests the status the row asks for, not the one returned. If Ok was wanted and an error
        // came back, the value is compared as well, and the row may report two failures.
        if (c.status == S::Ok) {
            EXPECT_TRUE(same_bits(r->value, c.expected))
                << c.name << "(" << c.x << ") = " << r->value << " expected " << c.expected;
        }
    }
}

// Random arguments over the whole range, including large arguments where
// Python's Lanczos code and the C library's differ in the last place.
const F64Case kRandomCases[] = {
#include "math_cpython_cases.inc"
};

// Makes the same checks as the fixed table on rows taken from the included .inc file, whose
// entries have to be valid F64Case initializers. Adding rows there extends this test without any
// change here.
TEST(MathF64, RandomArgumentsMatchCpython) {
    for (const auto& c : kRandomCases) {
        MathF64 r = *math_f64_by_name(c.name, c.x);
        EXPECT_EQ(r.status, c.status) << c.name << "(" << c.x << ")";
        if (c.status == S::Ok) {
            // std::hexfloat prints the argument in the notation of the tables, so a failing input
            // can be copied into kCpythonCases unchanged.
            EXPECT_TRUE(same_bits(r.value, c.expected)) << c.name << "(" << std::hexfloat << c.x << ")";
        }
    }
}

// Has the same fields as F64Case but a looser reading of expected: a NaN there accepts a NaN of
// any bit pattern. Rows that expect a NaN belong in this table, because the tests over F64Case
// compare bits without that exception.
struct EdgeCase {
    const char* name;
    double x;
    MathStatus status;
    double expected;  // checked when status is Ok; NaN means "is a NaN"
};

// Near neighbours here mark the borders between outcomes. lgamma(2.6e305) must overflow while the
// first table has 2.5e305 as Ok, and gamma(172.0) overflows while 171.6 does not. gamma(5e-324)
// overflows because gamma behaves like 1/x near zero, and 1/5e-324 is beyond the largest double.
// NaN is not handled alike throughout: asin(NaN) is a Domain error, yet acosh and atanh pass it on
// as Ok. At minus infinity gamma is a Domain error but lgamma gives +infinity.
const EdgeCase kEdgeCases[] = {
    {"sqrt", -0.0, S::Ok, -0.0},
    {"sqrt", -1.0, S::Domain, 0},
    {"sqrt", kNan, S::Ok, kNan},
    {"log", 0.0, S::Domain, 0},
    {"log", -1.0, S::Domain, 0},
    {"log", kNan, S::Ok, kNan},
    {"log", kInf, S::Ok, kInf},
    {"log2", 0.0, S::Domain, 0},
    {"log10", -0.0, S::Domain, 0},
    {"log1p", -1.0, S::Domain, 0},
    {"log1p", -2.0, S::Domain, 0},
    {"asin", kNan, S::Domain, 0},
    {"acos", 1.0000000000000002, S::Domain, 0},
    {"acosh", kNan, S::Ok, kNan},
    {"acosh", 0.5, S::Domain, 0},
    {"atanh", kNan, S::Ok, kNan},
    {"atanh", 1.0, S::Domain, 0},
    {"atanh", -1.0, S::Domain, 0},
    {"sin", kInf, S::Domain, 0},
    {"cos", -kInf, S::Domain, 0},
    {"tan", kInf, S::Domain, 0},
    {"sin", kNan, S::Ok, kNan},
    {"exp", 1000.0, S::Overflow, 0},
    {"exp", kInf, S::Ok, kInf},
    {"exp", -kInf, S::Ok, 0.0},
    {"exp", kNan, S::Ok, kNan},
    {"expm1", 710.0, S::Overflow, 0},
    {"cosh", 1000.0, S::Overflow, 0},
    {"sinh", -1000.0, S::Overflow, 0},
    {"sinh", -kInf, S::Ok, -kInf},
    {"atan", kInf, S::Ok, 1.5707963267948966},
    {"erf", kInf, S::Ok, 1.0},
    {"erfc", -kInf, S::Ok, 2.0},
    {"gamma", 0.0, S::Domain, 0},
    {"gamma", -0.0, S::Domain, 0},
    {"gamma", -1.0, S::Domain, 0},
    {"gamma", -1e300, S::Domain, 0},
    {"gamma", -kInf, S::Domain, 0},
    {"gamma", kInf, S::Ok, kInf},
    {"gamma", kNan, S::Ok, kNan},
    {"gamma", 172.0, S::Overflow, 0},
    {"gamma", 5e-324, S::Overflow, 0},
    {"gamma", 1e300, S::Overflow, 0},
    {"gamma", -200.5, S::Ok, -0.0},
    {"lgamma", 1.0, S::Ok, 0.0},
    {"lgamma", 2.0, S::Ok, 0.0},
    {"lgamma", 0.0, S::Domain, 0},
    {"lgamma", -3.0, S::Domain, 0},
    {"lgamma", -kInf, S::Ok, kInf},
    {"lgamma", kInf, S::Ok, kInf},
    {"lgamma", kNan, S::Ok, kNan},
    {"lgamma", 2.6e305, S::Overflow, 0},
    {"lgamma", 5e-324, S::Ok, 744.4400719213812},
};

// Separates three kinds of outcome: an error status, a NaN that is a normal result, and a special
// value such as an infinity or a signed zero that must match exactly.
TEST(MathF64, DomainRangeAndSpecialValues) {
    for (const auto& c : kEdgeCases) {
        auto r = math_f64_by_name(c.name, c.x);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->status, c.status) << c.name << "(" << c.x << ")";
        // Domain and Overflow rows carry 0 as a filler, so comparing it with the returned value
        // would test something the table doesn't specify.
        if (c.status != S::Ok) continue;
        // The expected value picks the comparison. sqrt(NaN) needs just some NaN, while sqrt(-0.0)
        // goes through same_bits and must keep its minus sign.
        const bool good = std::isnan(c.expected) ? std::isnan(r->value) : same_bits(r->value, c.expected);
        EXPECT_TRUE(good) << c.name << "(" << c.x << ") = " << r->value;
    }
}

// Uses gamma(n) = (n-1)! and builds the factorial alongside the loop, so no expected values need
// to be written out. At n = 5, for example, f has become 1*1*2*3*4 = 24.
TEST(MathF64, GammaOfSmallIntegersIsTheExactFactorial) {
    double f = 1.0;
    // The bound matters for the bit comparison. 22! has 70 bits, of which the lowest 19 are zero,
    // so 51 significant bits remain and fit a double's 53. 23! would need 56, and f would then
    // hold a rounded product and not the true factorial.
    for (int n = 1; n <= 23; ++n) {
        // At n = 1 the factor would be 0 and would turn f, and each later product, into zero.
        // Skipping it leaves f at 1.0, which is 0!.
        if (n > 1) f *= (n - 1);  // every (n-1)! up to 22! is exact in a double
        // Calls the kernel directly, so this test doesn't depend on the lookup by name. The result
        // still carries a status next to its value.
        auto r = math_gamma(static_cast<double>(n));
        EXPECT_EQ(r.status, S::Ok);
        EXPECT_TRUE(same_bits(r.value, f)) << "gamma(" << n << ")";
    }
    // Gamma of one half is the square root of pi. The literal is the double nearest to pi, and its
    // correctly rounded root has to agree with gamma(0.5) in the last bit.
    EXPECT_TRUE(same_bits(math_gamma(0.5).value, std::sqrt(3.141592653589793)));
}

// The lookup reports a name it doesn't handle with an empty result and not with a status, which
// lets a caller tell an unknown function from a failed computation.
TEST(MathF64, UnknownNamesAreNotFloatFunctions) {
    // hypot takes a list of arguments and is covered by vector_norm below, so it must not be found
    // as a one-argument function.
    EXPECT_FALSE(math_f64_by_name("hypot", 1.0).has_value());
    // floor gives an integer in Python, so it doesn't fit an interface whose results are doubles.
    EXPECT_FALSE(math_f64_by_name("floor", 1.0).has_value());
    // The match is case-sensitive: "sqrt" is known and "Sqrt" is not.
    EXPECT_FALSE(math_f64_by_name("Sqrt", 1.0).has_value());
    // Asks about a name without computing anything, for callers that have no argument yet.
    EXPECT_TRUE(is_math_f64_name("lgamma"));
}

// Both integers are far beyond the largest double, about 1.8e308, so converting them first would
// lose the value to overflow. The second argument of bigint_log selects the base: 0 is the natural
// logarithm, 1 is base two and 2 is base ten.
TEST(MathF64, LogarithmOfIntegersBeyondDoubles) {
    mpz_class ten400;
    // GMP's C function writes into the C++ object through get_mpz_t(); the base comes before the
    // exponent.
    mpz_ui_pow_ui(ten400.get_mpz_t(), 10, 400);
    mpz_class two2000;
    mpz_ui_pow_ui(two2000.get_mpz_t(), 2, 2000);
    // CPython: math.log(10**400), math.log10(10**400), math.log2(2**2000)
    EXPECT_TRUE(same_bits(bigint_log(ten400, 0), 0x1.cc845b54b54f1p+9));
    // An exact power of ten has to give a whole number. Even an error of one unit in the last
    // place would make this something other than 400.0.
    EXPECT_TRUE(same_bits(bigint_log(ten400, 2), 400.0));
    // A power of two has a logarithm that is exactly its exponent, so nothing is lost to rounding
    // here.
    EXPECT_TRUE(same_bits(bigint_log(two2000, 1), 2000.0));
    // a mantissa that rounds up to 1.0: 2**1100 - 1
    mpz_class near = two2000 >> 900;
    // The shift leaves 2**1100, and subtracting 1 turns it into 1100 one bits. Cut to 53 bits,
    // such a number rounds up and carries into the next power of two. Its logarithm lies so little
    // below 1100 that 1100.0 is the nearest double.
    near -= 1;
    EXPECT_TRUE(same_bits(bigint_log(near, 1), 1100.0));
}

// The sum has to behave as if it were added without error and rounded once at the end, so the
// order and the size of the items must not affect the result.
TEST(MathF64, FsumIsExactlyRounded) {
    struct Case {
        std::vector<double> xs;
        double expected;
    };
    // Plain addition fails most of these rows. Ten times 0.1 adds up to 0.9999999999999999, and
    // the 1.0 between 1e100 and -1e100 disappears. In the row with 2**53, adding 1 lands halfway
    // between two doubles and a tie would go to the even one, 2**53; the tiny 2**-80 puts the sum
    // just above the tie, so the answer is 2**53 + 2. An empty input gives +0.0, and a lone
    // infinity is returned as it is.
    const Case cases[] = {
        {std::vector<double>(10, 0.1), 1.0},
        {{1e100, 1.0, -1e100}, 1.0},
        {{}, 0.0},
        {{1e-16, 1.0, 1e-16}, 0x1.0000000000001p+0},
        {{0.1, 0.2, 0.3}, 0x1.3333333333333p-1},
        {{1.0, 1e-16, 1e-16, 1e-16}, 0x1.0000000000001p+0},
        {{0x1p53, 1.0, 0x1p-80}, 0x1.0000000000001p+53},
        {{1.7976931348623157e308, -1.7976931348623157e308, 1.0}, 1.0},
        {{kInf}, kInf},
        {{-kInf}, -kInf},
    };
    // The size is passed apart from the pointer because data() of the empty row may be null; the
    // count of 0 has to be enough.
    for (const auto& c : cases) EXPECT_TRUE(same_bits(fsum_f64(c.xs.data(), c.xs.size()), c.expected)) << c.expected;
    // Infinities and NaN with other items, and an overflowing partial sum, give NaN.
    const std::vector<double> nan_cases[] = {{kInf, 1.0}, {1e308, 1e308}, {kInf, -kInf}, {kNan}, {1.0, kNan}};
    // std::isnan is the right test, since neither the sign nor the payload of the NaN is
    // specified.
    for (const auto& xs : nan_cases) EXPECT_TRUE(std::isnan(fsum_f64(xs.data(), xs.size())));
    // ... also where many items follow the overflow (each would otherwise be kept as a partial)
    std::vector<double> long_tail(50000, 1.0);
    // The first two items already add up to 2e308, which overflows, so the 49998 ones behind them
    // are summed in the overflowed state.
    long_tail[0] = long_tail[1] = 1e308;
    EXPECT_TRUE(std::isnan(fsum_f64(long_tail.data(), long_tail.size())));
}

// vector_norm relies on its caller for two facts about the items: whether one of them is a NaN,
// and the largest of them. This test supplies both by hand.
TEST(MathF64, VectorNormMatchesCpythonHypot) {
    struct Case {
        std::vector<double> xs;
        double expected;
    };
    // The rows stress the range as much as the rounding. Squaring 1e308 would overflow and
    // squaring 3e-300 would give zero, though both norms are ordinary doubles. For two items of
    // 5e-324 the true norm is about 1.41 times the smallest subnormal and rounds back down to it.
    // The empty row and the row of zeros have a maximum of 0, by which nothing can be divided.
    const Case cases[] = {
        {{3, 4}, 5.0},
        {{1e308, 1e308}, 0x1.92c80954c51f5p+1023},
        {{1, 1, 1}, 0x1.bb67ae8584caap+0},
        {{0.1, 0.2, 0.3}, 0x1.7f254dab9cc3ap-2},
        {{5e-324, 5e-324}, 5e-324},
        {{1e-310, 3e-310}, 0x0.03a365ff2ea11p-1022},
        {{3e-300, 4e-300, 1e-320}, 0x1.ac9a7b3b7302fp-995},
        {{1.5, 2.5, 3.5, 4.5}, 0x1.99ccc999fff00p+2},
        {{3}, 3.0},
        {{}, 0.0},
        {{0.0, 0.0}, 0.0},
        // Subnormal maximum, lifted into the normal range first. The exact norm is
        // 0x0.3c36cc3199ea2p-1022 plus 0.49 ulp (mpmath); CPython 3.11 returns one ulp more.
        {{0x0.3b594753e0234p-1022, 0x0.0a2be4bd3fa84p-1022, 0x0.00030b7f9c73ap-1022}, 0x0.3c36cc3199ea2p-1022},
    };
    // The row is copied on purpose. The table is const, so a reference would give a pointer to
    // const doubles; the copy hands vector_norm writable storage and leaves the table as it was.
    for (auto c : cases) {
        // Starting from 0.0 gives the empty row a maximum of 0. No absolute value is taken, which
        // is enough because the items in these rows are not negative.
        double mx = 0.0;
        for (double v : c.xs) mx = std::max(mx, v);
        // The flag false states that no item is a NaN, which is true of each row in this table.
        EXPECT_TRUE(same_bits(vector_norm(c.xs.data(), c.xs.size(), false, mx), c.expected)) << c.expected;
    }
    // Both special values are present, so the flag is true and the maximum is infinite. The two
    // facts compete, and the next line settles which one decides.
    double v[2] = {kInf, kNan};
    EXPECT_EQ(vector_norm(v, 2, true, kInf), kInf);  // an infinity wins over a NaN
    double w[2] = {kNan, 1.0};
    // The maximum passed is 1.0, the largest item that is a number. The NaN can't be seen in it,
    // so the flag has to carry that information.
    EXPECT_TRUE(std::isnan(vector_norm(w, 2, true, 1.0)));
}

// Checks both the value and the form it comes back in, since the status tells a caller which field
// of the result holds the answer.
TEST(MathF64, CombFastAndExactPaths) {
    struct Case {
        std::int64_t n, k;
        CombStatus status;
        // Kept as decimal text so that one column can hold results of either size, including those
        // too large for a 64-bit integer.
        const char* value;
    };
    // The status follows the signed 64-bit range: INT64_MAX itself is Small, while C(67, 33) =
    // 14226520737620288370 is Big although it would fit in an unsigned 64-bit integer. C(5, 7) is
    // Small with the value 0 and not an error, as k > n leaves nothing to choose. With n and k
    // both INT64_MAX the answer 1 must come at once, which counting up to k could not do. The
    // TooBig rows are refused and have no value.
    const Case cases[] = {
        {5, 2, CombStatus::Small, "10"},
        {5, 0, CombStatus::Small, "1"},
        {5, 5, CombStatus::Small, "1"},
        {5, 7, CombStatus::Small, "0"},
        {0, 0, CombStatus::Small, "1"},
        {1, 1, CombStatus::Small, "1"},
        {60, 30, CombStatus::Small, "118264581564861424"},  // fast path throughout
        {62, 31, CombStatus::Small, "465428353255261088"},  // leaves the fast path, fits in 64 bits
        {67, 33, CombStatus::Big, "14226520737620288370"},
        {1000000000000000000, 2, CombStatus::Big, "499999999999999999500000000000000000"},
        {INT64_MAX, 1, CombStatus::Small, "9223372036854775807"},
        {INT64_MAX, INT64_MAX, CombStatus::Small, "1"},
        {1000000000, 200001, CombStatus::TooBig, ""},
        {4000000, 200000, CombStatus::TooBig, ""},
    };
    for (const auto& c : cases) {
        CombResult r = comb_u64(c.n, c.k);
        // Has to stop the test on a mismatch, because the next line uses the status to decide
        // which field to read.
        ASSERT_EQ(r.status, c.status) << c.n << " " << c.k;
        // A TooBig result also takes the big branch here, but the text it yields is ignored by the
        // check below.
        const std::string got = r.status == CombStatus::Small ? std::to_string(r.small) : r.big.get_str();
        if (r.status != CombStatus::TooBig) {
            EXPECT_EQ(got, c.value) << c.n << " " << c.k;
        }
    }
    // Here k is large but within what is accepted, unlike the 200000 of the TooBig row above. The
    // result has about 30100 decimal digits, so it is checked by two properties and not against a
    // literal.
    CombResult big = comb_u64(100000, 50000);
    ASSERT_EQ(big.status, CombStatus::Big);
    // GMP's count is exact when the base is a power of two, so this is the true bit length.
    EXPECT_EQ(mpz_sizeinbase(big.big.get_mpz_t(), 2), 99992u);
    // The bit length fixes just the size of the number. The remainder modulo a large prime also
    // depends on its lower digits, so an error there is very likely to change it.
    EXPECT_EQ(mpz_fdiv_ui(big.big.get_mpz_t(), 1000000007), 149033233u);
}

// Computes sin(pi*x) from x itself. For -200.5, whole periods of 2 reduce 200.5 to 0.5, whose sine
// is 1, and the sign of the argument makes it -1.0.
TEST(MathF64, SinpiKeepsTheSignOfItsArgument) {
    EXPECT_TRUE(same_bits(math_sinpi(-200.5), -1.0));
    EXPECT_TRUE(same_bits(math_sinpi(0.5), 1.0));
    // The sign must survive even at zero, where == could not show its loss.
    EXPECT_TRUE(same_bits(math_sinpi(-0.0), -0.0));
    // A whole number has to give a true zero. std::sin of twice the rounded value of pi would give
    // about -2.4e-16 instead.
    EXPECT_TRUE(same_bits(math_sinpi(2.0), 0.0));
}

}  // namespace
}  // namespace quorin
