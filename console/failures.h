#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace quelbex {

// Why a printer or journal port failed during the run, each reason once, in the order met. The
// screen is no place for them: the calculator tells them on stderr as it ends.
class FailureReasons {
 public:
  const std::vector<std::string>& failure_reasons() const { return reasons_; }

 protected:
  ~FailureReasons() = default;
  void note_failure(std::string reason) {
    if (std::find(reasons_.begin(), reasons_.end(), reason) == reasons_.end()) {
      reasons_.push_back(std::move(reason));
    }
  }

 private:
  std::vector<std::string> reasons_;
};

}  // namespace quelbex
