#pragma once

#include <chrono>
#include <cstdint>

namespace quelbex {

// One descriptor for the console's wait that stands for several things: it is ready as soon as
// one of the descriptors watched is ready for its events, or a time limit has passed. A printer
// that is at work (an `lp` that has not answered, a device that takes no byte now) gives it to the
// wait, which then wakes as soon as there is news.
class WakeUp {
 public:
  WakeUp() = default;
  ~WakeUp();
  WakeUp(const WakeUp&) = delete;
  WakeUp& operator=(const WakeUp&) = delete;

  // Watches a descriptor for epoll events (EPOLLIN, EPOLLOUT). False on failure, errno telling
  // why.
  bool watch(int fd, std::uint32_t events);
  // Ready, too, once `limit` has passed from now on.
  bool limit(std::chrono::milliseconds limit);
  int descriptor() const { return events_; }

 private:
  int events_ = -1;
  int timer_ = -1;
};

}  // namespace quelbex
