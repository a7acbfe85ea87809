#pragma once

namespace quelbex::maths {

// The square root, the trigonometric functions (radians) and the power of the C library's maths
// library. In the terminal the library is loaded the first time one of them is asked for, and
// stays: mapped at start, it would cost about 300 KiB of memory for keys that many sessions never
// press. Where it cannot be loaded, each of them gives NaN, which the calculator refuses as it
// refuses any result too large to show. The page has them from the start (web_maths.cpp).
double sqrt(double x);
double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);
double pow(double base, double exponent);

}  // namespace quelbex::maths
