#pragma once
// A disk that is full for one scope.
#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

// While it lives, the disk takes no file larger than `bytes`: each larger write fails part-way
// (a file-size limit, which holds for root too); moves still go through. The browser build has
// no such limit (setrlimit does nothing there).
class SmallDisk {
 public:
  explicit SmallDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = m_old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SmallDisk() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_handler);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

 private:
  struct rlimit m_old {};
  void (*m_handler)(int) = nullptr;
};

}  // namespace testing_support
