// One value update of the analog meter: the needle layer drawn again and
// the meter composed into the window's picture, as the meter page does for
// each reading. Measured for the page's size (200 x 200) and a meter that
// fills a full-HD screen; beside them the scale rebuild that a size or
// setting change costs, which an update must not.
//
// Run under a display: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_meter
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "monitor/meterctrl.h"

namespace {

void Configure(CMeterCtrl& meter) {
  meter.SetRange(0, 60);
  meter.SetAlertValue(51);
  meter.SetTitle("Output frequency");
  meter.SetUnit("Hz");
  meter.SetValueDecimals(2);
}

// One update: a new value, then the paint that shows it.
void BM_MeterUpdate(benchmark::State& state) {
  const wxRect rect(0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  wxBitmap window(rect.GetSize(), 32);
  wxMemoryDC dc(window);
  CMeterCtrl meter;
  Configure(meter);
  meter.Draw(dc, rect);
  double value = 0;
  for (auto _ : state) {
    value = value >= 60 ? 0 : value + 0.37;
    meter.SetValues(value, 60);
    meter.Draw(dc, rect);
  }
  if (meter.IsDirty()) state.SkipWithError("an update rebuilt the scale");
}
BENCHMARK(BM_MeterUpdate)->Args({200, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The scale rebuilt (a new size or setting): what an update saves.
void BM_MeterScaleRebuild(benchmark::State& state) {
  const wxRect rect(0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  wxBitmap window(rect.GetSize(), 32);
  wxMemoryDC dc(window);
  CMeterCtrl meter;
  Configure(meter);
  for (auto _ : state) {
    meter.SetDirty();
    meter.Draw(dc, rect);
  }
}
BENCHMARK(BM_MeterScaleRebuild)->Args({200, 200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
