/*
 * Runs an UploadReceiver against pseudo-terminals that play instruments, and keeps under one mutex
 * the events it reports and a count of closes for each port. The constructor numbers the ports
 * from 1 in the order given. It wraps onEvent and onPortClosed so that each report is stored and
 * any waiters are woken, then lets an adjust callback change the config before the receiver is
 * built. Tests call Start, wait with WaitPhase or WaitFinished, then read copies through Texts,
 * Events, Closes and result.
 */
#pragma once
// A receiver running on its own thread against pseudo-terminals that play the instrument;
// it records the events it reports and how often each port was closed.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "serial/pseudo_terminal.h"
#include "upload/upload_receiver.h"

namespace korvane::test {

using namespace std::chrono_literals;

// Records a test failure with the error text when the pseudo-terminal cannot be created.
inline PseudoTerminal NewInstrument() {
  auto pty = PseudoTerminal::Create();
  EXPECT_TRUE(pty.ok()) << pty.error();
  return std::move(*pty);
}

inline void Send(const PseudoTerminal& pty, const std::vector<std::uint8_t>& bytes) {
  Status sent = pty.Write(bytes);
  EXPECT_TRUE(sent.ok()) << sent.error();
}

class Receiving {
 public:
  explicit Receiving(const std::vector<const PseudoTerminal*>& instruments,
                     const std::function<void(ReceiverConfig&)>& adjust = {}) {
    ReceiverConfig config;
    int number = 1;
    for (const PseudoTerminal* pty : instruments) config.ports.push_back({number++, pty->slavePath()});
    // Runs on the receiver's thread. The test's onEvent hook is called before mutex_ is taken, so
    // a hook that calls Cancel does not hold the lock.
    config.onEvent = [this](const ReceiveEvent& e) {
      if (onEvent) onEvent(e);
      std::lock_guard lock(mutex_);
      events_.push_back(e);
      changed_.notify_all();
    };
    config.onPortClosed = [this](int n) {
      std::lock_guard lock(mutex_);
      ++closes_[n];
    };
    if (adjust) adjust(config);
    receiver = std::make_unique<UploadReceiver>(std::move(config));
  }
  // Members are destroyed in reverse order, so the mutex, condition variable and lists that the
  // callbacks touch would go before receiver. Resetting it here removes it while those still
  // exist.
  ~Receiving() { receiver.reset(); }

  void Start() { receiver->Start(); }

  // True once an event of phase has been reported.
  bool WaitPhase(ReceivePhase phase, std::chrono::milliseconds timeout = 5000ms) {
    std::unique_lock lock(mutex_);
    // The predicate scans the whole event list on every wake-up, so a phase reported before this
    // call still counts.
    return changed_.wait_for(lock, timeout, [&] {
      for (const auto& e : events_) {
        if (e.phase == phase) return true;
      }
      return false;
    });
  }
  // Polls finished() every 2 ms and joins the worker only once it has finished. Returning false on
  // timeout leaves the thread unjoined.
  bool WaitFinished(std::chrono::milliseconds timeout = 10000ms) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (!receiver->finished()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(2ms);
    }
    receiver->Join();
    return true;
  }
  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& e : events_) {
      if (!e.text.empty()) texts.push_back(e.text);
    }
    return texts;
  }
  std::vector<ReceiveEvent> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::map<int, int> Closes() {
    std::lock_guard lock(mutex_);
    return closes_;
  }
  const ReceiveResult& result() const { return receiver->result(); }

  std::function<void(const ReceiveEvent&)> onEvent;  // called on the worker thread first
  std::unique_ptr<UploadReceiver> receiver;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<ReceiveEvent> events_;
  std::map<int, int> closes_;
};

}  // namespace korvane::test
