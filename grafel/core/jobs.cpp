/*
 * Runs count independent jobs in parallel: the caller and each helper thread claim indexes from
 * one shared atomic counter until it reaches count.
 */
#include "jobs.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace grafel {

void RunJobs(size_t count, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t j; (j = next.fetch_add(1)) < count;) job(j);
  };
  // hardware_concurrency may report 0, hence at least 1; a count of 0 starts no helpers.
  const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads there are take the rest
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
}

}  // namespace grafel
