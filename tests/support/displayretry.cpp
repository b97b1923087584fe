/*
 * Retries a failed display connection by running the same program again with the command line kept
 * at start-up. The attempt count travels across each restart in an environment variable.
 * KeepCommandLine must run before any arguments are removed, or the restart would lose them.
 */
#include "displayretry.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

constexpr int kAttempts = 10;
constexpr const char* kAttemptVariable = "TAVREL_DISPLAY_ATTEMPT";

std::vector<std::string>& KeptArguments() {
  static std::vector<std::string> args;
  return args;
}

}  // namespace

void KeepCommandLine(int argc, char** argv) {
  KeptArguments().assign(argv, argv + argc);
}

bool StartWithDisplayRetry(const std::function<bool()>& start) {
  if (start()) return true;
  const char* value = std::getenv(kAttemptVariable);
  // With no variable set, this is the first attempt, so after the tenth attempt fails the program
  // gives up.
  const int attempt = value ? std::atoi(value) : 1;
  // An empty kept command line means KeepCommandLine was never called, so a restart is impossible.
  if (attempt >= kAttempts || KeptArguments().empty()) {
    std::fprintf(stderr, "The display refused %d connections in a row\n", attempt);
    return false;
  }
  std::fprintf(stderr, "The display refused the connection; starting again (attempt %d)\n", attempt + 1);
  // The pause grows with each attempt: 100 ms after the first failure, 900 ms after the ninth.
  std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
  setenv(kAttemptVariable, std::to_string(attempt + 1).c_str(), 1);
  std::vector<char*> args;
  for (std::string& a : KeptArguments()) args.push_back(a.data());
  args.push_back(nullptr);
  // On success execv replaces the process and never returns, so the lines after it run only when
  // it fails.
  execv("/proc/self/exe", args.data());
  std::perror("execv");
  return false;
}

}  // namespace testsupport
