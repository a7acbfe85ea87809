#pragma once

#include <filesystem>
#include <string_view>

#include "tests/support/environment.h"

namespace quelbex::testing {

// A stand-in for the print spooler's `lp`: a temporary directory of its own, whose bin/ is alone
// on PATH while the stand-in lives. PATH and the directory are put back as they were afterwards.
class StandInLp {
 public:
  StandInLp();
  ~StandInLp();
  StandInLp(const StandInLp&) = delete;
  StandInLp& operator=(const StandInLp&) = delete;

  // Makes bin/lp a shell script running these lines; in them, $d names the directory.
  void install(std::string_view lines) const;
  // A file of the directory, where the script may leave what it saw.
  std::filesystem::path file(std::string_view name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_;
  Environment environment_;
};

}  // namespace quelbex::testing
