// Cost of reading settings: the libraries read INI keys in loops, so a read
// of a cached file must stay cheap.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "profile.h"

namespace {

std::string MakeIni(int sections, int keys) {
  std::string path = (std::filesystem::temp_directory_path() / "tavrel-bench-profile.ini").string();
  for (int s = 0; s < sections; ++s)
    for (int k = 0; k < keys; ++k)
      platform::Profile::Write(path, ("S" + std::to_string(s)).c_str(), ("K" + std::to_string(k)).c_str(), "12345");
  return path;
}

void BM_ProfileRead(benchmark::State& state) {
  static const std::string path = MakeIni(20, 20);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Profile::GetInt(path, "S19", "K19", 0));
}
BENCHMARK(BM_ProfileRead);

}  // namespace

BENCHMARK_MAIN();
