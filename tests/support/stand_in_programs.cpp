/*
 * Makes a fresh temporary directory whose bin/ is the whole PATH while the object lives. Each
 * install call writes bin/<name> as an owner-executable shell script, and calling it again with
 * the same name replaces that script. The destructor restores the environment first, then deletes
 * the directory and every script in it.
 */
#include "tests/support/stand_in_programs.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/harness.h"

namespace quelbex::testing {

StandInPrograms::StandInPrograms() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quelbex-programs-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  std::filesystem::create_directory(dir_ / "bin");
  environment_.set("PATH", (dir_ / "bin").c_str());
}

StandInPrograms::~StandInPrograms() {
  environment_.restore();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void StandInPrograms::install(std::string_view name, std::string_view lines) const {
  const std::filesystem::path program = dir_ / "bin" / name;
  // The header resets PATH to the system directories, because the test's PATH holds only bin/ and
  // the script's own commands would not be found. It also sets d to this directory.
  write_file(program.string(),
             "#!/bin/sh\nPATH=/usr/bin:/bin\nd='" + dir_.string() + "'\n" + std::string(lines));
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

}  // namespace quelbex::testing
