// Comparing two whole parameter sets of the sample drive, as the compare
// list does after its load: every code of every letter looked up in both
// sets, the differing ones turned into rows with their value texts, and
// the rows into the printed comparison and the export's text. The drive
// read itself is left out (bench_wholeset measures it). Target: well under
// a second for the whole comparison with every code differing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "paramedit/core/compare.h"
#include "paramedit/core/host.h"
#include "paramedit/core/prmdataset.h"
#include "testsupport.h"

namespace {

using namespace paramedit;

struct Sets {
  Sets() {
    Host host;
    host.text = [](uint32_t) { return std::string("%s"); };
    InstallHost(host);
    const std::string sample = testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2";
    ok = a.ReadFile(sample) == 0 && b.ReadFile(sample) == 0;
    // Every value of b differs, so that every code becomes a row.
    for (int i = 0; i < b.Set().entryCount; ++i) b.Set().entries[i].value += 1.0;
  }
  testsupport::ScopedEnv programFolder{"TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder()};
  testsupport::TestRegistry registry;
  CPrmDataSet a{kCompareFileKind};
  CPrmDataSet b{kCompareFileKind};
  bool ok = false;
};

Sets& SampleSets() {
  static Sets sets;
  return sets;
}

void BM_CompareWholeSets(benchmark::State& state) {
  Sets& sets = SampleSets();
  if (!sets.ok) {
    state.SkipWithError("the sample file cannot be read");
    return;
  }
  auto block = std::make_unique<stParaPrintBlock>();
  size_t rows = 0;
  for (auto _ : state) {
    const std::vector<CompareRow> result =
        CompareSets(sets.a.Set(), sets.b.Set(), CompareNames(true, true), "(not read)");
    FillComparePrintBlock(result, *block, false);
    benchmark::DoNotOptimize(CompareExportText(result, CompareExportHeader{}, true));
    rows = result.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CompareWholeSets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
