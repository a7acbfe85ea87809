/*
 * Makes a fresh directory under the system temporary path and puts only its bin/ on PATH until
 * destruction. A test writes bin/lp there as a shell script. The destructor restores the
 * environment before deleting the directory.
 */
#include "tests/support/stand_in_lp.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/harness.h"

namespace quelbex::testing {

StandInLp::StandInLp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelbex-lp-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then names the directory it created.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::filesystem::create_directory(dir_ / "bin");
  environment_.set("PATH", (dir_ / "bin").c_str());
}

StandInLp::~StandInLp() {
  environment_.restore();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void StandInLp::install(std::string_view lines) const {
  const std::filesystem::path lp = dir_ / "bin" / "lp";
  write_file(lp.string(),
             "#!/bin/sh\nPATH=/usr/bin:/bin\nd='" + dir_.string() + "'\n" + std::string(lines));
  std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
}

}  // namespace quelbex::testing
