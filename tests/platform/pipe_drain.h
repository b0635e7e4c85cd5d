// A thread that empties a pipe while the test writes into it, for the write-everything
// tests of every host: it keeps what it read, and stops at the pipe's end, or as soon as
// it has more than the writer meant to send (a writer that sends a part twice would
// otherwise never stop), closing its end so that the writer's next write fails.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace calc::test {

// A text of `size` bytes in which no stretch repeats at a short distance: a part written
// twice, or one left out, shows in the comparison.
inline std::string numbered_bytes(std::size_t size) {
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ',';
    text.resize(size);
    return text;
}

class PipeDrain {
  public:
    // `read` answers what one read of the pipe delivers (empty at the end); `close` closes
    // the reading end. The first read waits `late`, so that the writer meets a full pipe.
    PipeDrain(std::size_t expected, std::function<std::string()> read, std::function<void()> close,
              std::chrono::milliseconds late = std::chrono::milliseconds(20))
        : thread_([this, expected, read, close, late] {
              std::this_thread::sleep_for(late);
              for (;;) {
                  std::string part = read();
                  if (part.empty()) break;
                  received_ += part;
                  if (received_.size() > expected) break;
              }
              close();
          }) {}

    // The bytes that came through, once the writer has closed its end.
    const std::string& received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

    ~PipeDrain() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::string received_;
    std::thread thread_;
};

}  // namespace calc::test
