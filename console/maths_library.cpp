/*
 * Finds the maths library's square root, trigonometric and power functions at run time with dlopen
 * and dlsym, once per process, on the first call of any wrapper. Each wrapper calls the pointer
 * that was found, or returns a quiet NaN when the library or that one symbol could not be found.
 */
#include "console/maths_library.h"

#include <dlfcn.h>
#include <gnu/lib-names.h>

#include <limits>

namespace quelbex::maths {

namespace {

using OneArgument = double (*)(double);
using TwoArguments = double (*)(double, double);

struct Functions {
  OneArgument sqrt = nullptr;
  OneArgument sin = nullptr;
  OneArgument cos = nullptr;
  OneArgument tan = nullptr;
  OneArgument atan = nullptr;
  TwoArguments pow = nullptr;
};

template <typename Function>
Function find(void* library, const char* name) {
  // A library that did not open leaves every function null, so dlsym is never asked to search with
  // a null handle.
  return library == nullptr ? nullptr : reinterpret_cast<Function>(::dlsym(library, name));
}

// The library is never closed: its functions serve until the program ends.
Functions load() {
  void* library = ::dlopen(LIBM_SO, RTLD_LAZY | RTLD_LOCAL);
  return {find<OneArgument>(library, "sqrt"), find<OneArgument>(library, "sin"),
          find<OneArgument>(library, "cos"),  find<OneArgument>(library, "tan"),
          find<OneArgument>(library, "atan"), find<TwoArguments>(library, "pow")};
}

// One loading for the whole process, as the library itself is one for the whole process.
const Functions& functions() {
  // A function-local static is initialised once, on the first call, even when threads call at
  // once; later calls reuse the same pointers.
  static const Functions loaded = load();
  return loaded;
}

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

double call(OneArgument f, double x) {
  // A null pointer gives NaN instead of a crash, so a missing symbol only spoils its own key.
  return f != nullptr ? f(x) : not_a_number;
}

}  // namespace

double sqrt(double x) {
  return call(functions().sqrt, x);
}
double sin(double x) {
  return call(functions().sin, x);
}
double cos(double x) {
  return call(functions().cos, x);
}
double tan(double x) {
  return call(functions().tan, x);
}
double atan(double x) {
  return call(functions().atan, x);
}

double pow(double base, double exponent) {
  const TwoArguments f = functions().pow;
  return f != nullptr ? f(base, exponent) : not_a_number;
}

}  // namespace quelbex::maths
