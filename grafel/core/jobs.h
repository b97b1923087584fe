// Independent pieces of work spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace grafel {

// Runs job(0) .. job(count - 1), each once, on as many threads as there are
// cores and jobs (the calling thread among them), and returns when all are
// done. A thread that cannot be started leaves its share to the others.
void RunJobs(size_t count, const std::function<void(size_t)>& job);

}  // namespace grafel
