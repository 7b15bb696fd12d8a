#pragma once
// Jobs 0 … n-1 worked on by a few threads, their results taken one by one in job order by the
// thread that owns this. Workers stay at most `window` jobs ahead of what has been taken, so
// memory stays bounded however many jobs there are; Stop() (or destruction) lets no new job
// start and waits for those under way.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace korvane {

template <typename Result>
class OrderedWorkers {
 public:
  // work(worker, job) runs on worker thread `worker` (0 … threads-1) and must not throw.
  OrderedWorkers(std::size_t jobs, std::size_t threads, std::size_t window,
                 std::function<Result(std::size_t worker, std::size_t job)> work)
      : work_(std::move(work)), results_(jobs), window_(window == 0 ? 1 : window) {
    if (threads == 0) threads = 1;
    for (std::size_t w = 0; w < threads && w < jobs; ++w) threads_.emplace_back([this, w] { Run(w); });
  }
  ~OrderedWorkers() { Stop(); }
  OrderedWorkers(const OrderedWorkers&) = delete;
  OrderedWorkers& operator=(const OrderedWorkers&) = delete;

  // The result of the next job in order; waits for it.
  Result Take() {
    std::unique_lock lock(mutex_);
    const std::size_t job = taken_;
    done_.wait(lock, [&] { return results_[job].has_value(); });
    Result r = std::move(*results_[job]);
    results_[job].reset();
    ++taken_;
    room_.notify_all();
    return r;
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

 private:
  void Run(std::size_t worker) {
    for (;;) {
      std::size_t job;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || next_ >= results_.size() || next_ < taken_ + window_; });
        if (stopped_ || next_ >= results_.size()) return;
        job = next_++;
      }
      Result r = work_(worker, job);
      {
        std::lock_guard lock(mutex_);
        results_[job].emplace(std::move(r));
      }
      done_.notify_all();
    }
  }

  std::function<Result(std::size_t, std::size_t)> work_;
  std::vector<std::optional<Result>> results_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable room_;  // a worker may start another job
  std::condition_variable done_;  // a job finished
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace korvane
