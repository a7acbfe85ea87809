#pragma once

#include <filesystem>
#include <string_view>

#include "tests/support/environment.h"

namespace quelbex::testing {

// Stand-ins for the programs the calculator starts (the print spooler's `lp`, a clipboard
// program): a temporary directory of their own, whose bin/ is alone on PATH while they live. PATH
// and the directory are put back as they were afterwards.
class StandInPrograms {
 public:
  StandInPrograms();
  ~StandInPrograms();
  StandInPrograms(const StandInPrograms&) = delete;
  StandInPrograms& operator=(const StandInPrograms&) = delete;

  // Makes bin/<name> a shell script running these lines; in them, $d names the directory.
  void install(std::string_view name, std::string_view lines) const;
  // A file of the directory, where the script may leave what it saw.
  std::filesystem::path file(std::string_view name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_;
  Environment environment_;
};

}  // namespace quelbex::testing
