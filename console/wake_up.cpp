/*
 * Gathers descriptors in one epoll set and can add a single timer to it. The set is made on the
 * first watch and the timer on the first limit. The destructor closes whichever of the two was
 * made.
 */
#include "console/wake_up.h"

#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quelbex {

WakeUp::~WakeUp() {
  for (int fd : {events_, timer_}) {
    if (fd >= 0) ::close(fd);
  }
}

// Fails when the set cannot be made or the descriptor cannot be added to it.
bool WakeUp::watch(int fd, std::uint32_t events) {
  if (events_ < 0) events_ = ::epoll_create1(EPOLL_CLOEXEC);
  epoll_event ready{};
  ready.events = events;
  ready.data.fd = fd;
  return events_ >= 0 && ::epoll_ctl(events_, EPOLL_CTL_ADD, fd, &ready) == 0;
}

bool WakeUp::limit(std::chrono::milliseconds limit) {
  if (timer_ < 0) {
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer_ < 0 || !watch(timer_, EPOLLIN)) return false;
  }
  // The limit is split into whole seconds and the nanoseconds left over: 1500 ms gives 1 s and
  // 500000000 ns.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(limit);
  itimerspec time_up{};
  time_up.it_value.tv_sec = seconds.count();
  time_up.it_value.tv_nsec = std::chrono::nanoseconds(limit - seconds).count();
  // A zero time would disarm the timer: a limit already passed is a nanosecond away.
  if (time_up.it_value.tv_sec <= 0 && time_up.it_value.tv_nsec <= 0) {
    time_up.it_value = {0, 1};
  }
  // The time is relative and has no interval, so the timer fires once, that long from now.
  return ::timerfd_settime(timer_, 0, &time_up, nullptr) == 0;
}

}  // namespace quelbex
