#include <cmath>

#include "console/maths_library.h"

// In the page the maths functions are part of the program from the start: there is no library
// to load and no memory to save by waiting.
namespace quelbex::maths {

double sqrt(double x) {
  return std::sqrt(x);
}
double sin(double x) {
  return std::sin(x);
}
double cos(double x) {
  return std::cos(x);
}
double tan(double x) {
  return std::tan(x);
}
double atan(double x) {
  return std::atan(x);
}
double pow(double base, double exponent) {
  return std::pow(base, exponent);
}

}  // namespace quelbex::maths
