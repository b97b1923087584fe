// Drawing cost of the graph control: a screenful of long traces zoomed out,
// and the real-time refresh the trace view runs every 50 ms. What a user
// waits for is timed beside drawing the same picture from points already
// reduced to the device's columns (a replay of the drawing calls):
//
// - BM_RedrawMovedEightGraphs: 8 graphs x 4 channels x 1,000,000 samples
//   drawn again one pixel to the side of where they were last drawn, so
//   that the device points kept from the last draw do not serve. Judged:
//   `moved_ms` under 16 ms (one frame) and `ratio` to the reduced draw at
//   most 1.2.
// - BM_LoadAndDrawEightGraphs: the same screen after the trace was loaded
//   afresh (load, layout, conversion, draw), as after opening or zooming a
//   trace. Judged: `fresh_ms` under 50 ms; `samples_pass_ms` beside it is
//   one plain pass over the samples shown, the floor of any conversion.
//
// Run under a display: xvfb-run -a build/bench/bench_grafel
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/model.h"
#include "dccanvas.h"
#include "dispatch/handles.h"

namespace {

namespace pd = platform::dispatch;
using grafel::Canvas;
using grafel::DPoint;
using grafel::DRect;
using grafel::GrafelModel;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr double kTargetMovedMs = 16.0;
constexpr double kTargetRatio = 1.2;
constexpr double kTargetFreshMs = 50.0;
constexpr int32_t kLongTrace = 1000000;

// Four analog channels of samples with a lent count, shared by every
// control that shows them.
struct Samples {
  std::vector<std::vector<int16_t>> channels;
  std::vector<uint16_t> status;
  int32_t count;
  std::vector<pd::LentMemory> lent;
  pd::LentMemory lentCount, lentStatus;

  explicit Samples(int32_t n) : count(n) {
    for (int ch = 0; ch < 4; ++ch) {
      std::vector<int16_t> v(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] =
            static_cast<int16_t>(8000 * std::sin(i / (300.0 + 170 * ch)) + 2000 * std::sin(i * 0.37 + ch) +
                                 static_cast<int32_t>(int64_t{i} * 7919 % 997) - 498);
      channels.push_back(std::move(v));
    }
    status.assign(static_cast<size_t>(n), 0);
    for (size_t i = 5000; i < status.size(); i += 5000) status[i] = 1;  // a few gaps
    for (const auto& v : channels) lent.emplace_back(v.data(), v.size() * sizeof(int16_t));
    lentCount = pd::LentMemory(&count, sizeof count);
    lentStatus = pd::LentMemory(status.data(), status.size() * sizeof(uint16_t));
  }

  void Show(GrafelModel& m, bool realTime) const {
    auto& p = m.props();
    for (int ch = 1; ch <= 4; ++ch) {
      p.L(grafel::Family::ChEnable, ch) = 1;
      p.L(grafel::Family::ShowCh, ch) = ch;
      p.L(grafel::Family::AxisYEnable, ch) = 1;
      p.L(grafel::Family::TraceMemCh, ch) = lent[static_cast<size_t>(ch - 1)].property();
      p.L(grafel::Family::TraceMemDcl, ch) = grafel::kInt16;
      p.L(grafel::Family::YLnCl, ch) = 0x0000FF << (ch * 4);
    }
    p.DChCh4Enable = 0;
    if (realTime) {
      p.TraceSelect = 1;
      p.TraceRealCont = lentCount.property();
      p.TraceStatus = lentStatus.property();
    } else {
      p.TraceHistCont = lentCount.property();
    }
  }
};

// Records every drawing call so that the same picture can be drawn again
// from the reduced device points.
class ReplayCanvas : public Canvas {
 public:
  explicit ReplayCanvas(Canvas& target) : target_(target) {}
  void Replay() const {
    for (const auto& step : steps_) step(target_);
  }
  size_t points() const { return points_; }

  void Save() override { Add([](Canvas& c) { c.Save(); }); }
  void Restore() override { Add([](Canvas& c) { c.Restore(); }); }
  bool SelectPen(const grafel::PenSpec& p) override { return Add([p](Canvas& c) { c.SelectPen(p); }); }
  bool SelectBrush(const grafel::BrushSpec& b) override { return Add([b](Canvas& c) { c.SelectBrush(b); }); }
  bool SelectFont(const grafel::FontSpec& f) override { return Add([f](Canvas& c) { c.SelectFont(f); }); }
  void SetTextColor(uint32_t rgb) override { Add([rgb](Canvas& c) { c.SetTextColor(rgb); }); }
  void SetBackgroundColor(uint32_t rgb) override { Add([rgb](Canvas& c) { c.SetBackgroundColor(rgb); }); }
  void SetTransparent(bool t) override { Add([t](Canvas& c) { c.SetTransparent(t); }); }
  int32_t TextHeight() override { return target_.TextHeight(); }
  int32_t TextWidth(std::string_view t) override { return target_.TextWidth(t); }
  int32_t PixelsPerInch() override { return target_.PixelsPerInch(); }
  void FillRect(const DRect& r, uint32_t rgb) override { Add([r, rgb](Canvas& c) { c.FillRect(r, rgb); }); }
  void FillBox(const DRect& r) override { Add([r](Canvas& c) { c.FillBox(r); }); }
  bool Line(DPoint a, DPoint b) override { return Add([a, b](Canvas& c) { c.Line(a, b); }); }
  bool Polyline(std::span<const DPoint> p) override {
    points_ += p.size();
    return Add([v = std::vector<DPoint>(p.begin(), p.end())](Canvas& c) { c.Polyline(v); });
  }
  bool Polygon(std::span<const DPoint> p) override {
    return Add([v = std::vector<DPoint>(p.begin(), p.end())](Canvas& c) { c.Polygon(v); });
  }
  bool Rectangle(const DRect& r) override { return Add([r](Canvas& c) { c.Rectangle(r); }); }
  bool Ellipse(const DRect& r) override { return Add([r](Canvas& c) { c.Ellipse(r); }); }
  bool Text(DPoint at, std::string_view t) override {
    return Add([at, s = std::string(t)](Canvas& c) { c.Text(at, s); });
  }
  bool TextInRect(const DRect& r, std::string_view t, uint32_t f) override {
    return Add([r, s = std::string(t), f](Canvas& c) { c.TextInRect(r, s, f); });
  }

 private:
  bool Add(std::function<void(Canvas&)> step) {
    steps_.push_back(std::move(step));
    return true;
  }
  Canvas& target_;
  std::vector<std::function<void(Canvas&)>> steps_;
  size_t points_ = 0;
};

double MillisecondsOf(const std::function<void()>& work, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / repeats;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One screen: `graphs` controls stacked in a 1920 x 1080 bitmap, each with
// four analog channels of the samples, the whole trace in view.
struct Screen {
  wxBitmap bitmap{kScreenWidth, kScreenHeight, 24};
  wxMemoryDC dc{bitmap};
  grafel::DcCanvas canvas{dc};
  std::vector<std::unique_ptr<GrafelModel>> controls;
  int bandHeight;
  int32_t shift = 0;  // device pixels the graphs stand to the right

  Screen(const Samples& samples, int graphs, bool realTime) : bandHeight(kScreenHeight / graphs) {
    for (int i = 0; i < graphs; ++i) {
      auto m = std::make_unique<GrafelModel>(nullptr, "");
      m->ResetState();
      samples.Show(*m, realTime);
      auto& p = m->props();
      p.Haba = kScreenWidth;
      p.Takasa = bandHeight;
      p.ScaleX = 1;
      p.AxisXScale = (samples.count - 1) * p.SampleTime;
      p.SubXAxisWd = p.AxisXScale / 10;
      if (m->FuncGrpDraw(0) != 0) throw std::runtime_error("draw failed");
      controls.push_back(std::move(m));
    }
  }

  void Draw(Canvas& target) {
    for (size_t i = 0; i < controls.size(); ++i) {
      const int32_t top = static_cast<int32_t>(i) * bandHeight;
      controls[i]->DrawGraph(target, {shift, top, shift + kScreenWidth, top + bandHeight});
    }
  }

  // Loads every control's trace afresh, as a new trace or a zoom does.
  bool Load() {
    for (auto& m : controls)
      if (m->FuncGrpDraw(0) != 0) return false;
    return true;
  }

  // The same picture drawn from the device points of the last draw; also
  // the number of those points.
  double ReducedMs(size_t& points) {
    ReplayCanvas replay(canvas);
    Draw(replay);
    points = replay.points();
    return MillisecondsOf([&] { replay.Replay(); }, 20);
  }
};

// One plain pass over the samples the controls show (their lowest and
// highest value, so that nothing is left out): what reading them once
// takes on this machine.
double SamplesPassMs(const Samples& samples, size_t controls) {
  int32_t low = 0, high = 0;
  const double ms = MillisecondsOf(
      [&] {
        for (size_t c = 0; c < controls; ++c)
          for (const auto& channel : samples.channels)
            for (const int16_t v : channel) {
              low = std::min<int32_t>(low, v);
              high = std::max<int32_t>(high, v);
            }
      },
      3);
  benchmark::DoNotOptimize(low);
  benchmark::DoNotOptimize(high);
  return ms;
}

// The graphs drawn again one pixel to the side, back and forth: every draw
// finds its placement changed since the last. Each is followed by the
// replay of a draw from reduced points, so that both are timed under the
// same load of the machine.
void RedrawMoved(benchmark::State& state, int graphs) {
  static const Samples samples(kLongTrace);
  Screen screen(samples, graphs, false);
  ReplayCanvas replay(screen.canvas);
  screen.Draw(replay);
  double movedMs = 0, reducedMs = 0;
  for (auto _ : state) {
    screen.shift ^= 1;
    const auto start = std::chrono::steady_clock::now();
    screen.Draw(screen.canvas);
    const auto moved = std::chrono::steady_clock::now();
    replay.Replay();
    movedMs += std::chrono::duration<double, std::milli>(moved - start).count();
    reducedMs += MillisecondsSince(moved);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["moved_ms"] = movedMs / n;
  state.counters["reduced_ms"] = reducedMs / n;
  state.counters["reduced_points"] = static_cast<double>(replay.points());
  state.counters["ratio"] = reducedMs > 0 ? movedMs / reducedMs : 0;
  state.counters["target_ms"] = kTargetMovedMs;
  state.counters["target_ratio"] = kTargetRatio;
}

// The trace loaded afresh into every control and the screen drawn.
void LoadAndDraw(benchmark::State& state, int graphs) {
  static const Samples samples(kLongTrace);
  Screen screen(samples, graphs, false);
  screen.Draw(screen.canvas);
  double loadMs = 0, drawMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!screen.Load()) {
      state.SkipWithError("load refused");
      return;
    }
    const auto loaded = std::chrono::steady_clock::now();
    screen.Draw(screen.canvas);
    loadMs += std::chrono::duration<double, std::milli>(loaded - start).count();
    drawMs += MillisecondsSince(loaded);
  }
  size_t points = 0;
  const double reducedMs = screen.ReducedMs(points);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["fresh_ms"] = (loadMs + drawMs) / n;
  state.counters["load_ms"] = loadMs / n;
  state.counters["draw_ms"] = drawMs / n;
  state.counters["reduced_ms"] = reducedMs;
  state.counters["samples_pass_ms"] = SamplesPassMs(samples, screen.controls.size());
  state.counters["target_ms"] = kTargetFreshMs;
}

void BM_RedrawMovedEightGraphs(benchmark::State& state) { RedrawMoved(state, 8); }
BENCHMARK(BM_RedrawMovedEightGraphs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadAndDrawEightGraphs(benchmark::State& state) { LoadAndDraw(state, 8); }
BENCHMARK(BM_LoadAndDrawEightGraphs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One control with its 4 analog channels on the whole screen, for
// comparison: the same two cases, not judged.
void BM_RedrawMovedOneControl(benchmark::State& state) { RedrawMoved(state, 1); }
BENCHMARK(BM_RedrawMovedOneControl)->Unit(benchmark::kMillisecond);

void BM_LoadAndDrawOneControl(benchmark::State& state) { LoadAndDraw(state, 1); }
BENCHMARK(BM_LoadAndDrawOneControl)->Unit(benchmark::kMillisecond);

// The real-time view's refresh at 15,360 samples: reload, page step,
// conversion of the window and the repaint, beside the repaint alone from
// the reduced points.
void BM_RealTimeRefresh(benchmark::State& state) {
  static const Samples samples(15360);
  Screen screen(samples, 1, true);
  GrafelModel& m = *screen.controls[0];
  m.props().TraceDatRFlsh = 0;
  const auto refresh = [&] {
    m.props().TraceDatOut = 0;
    const bool refreshed = m.FuncGrpRealRflash() == 0;
    screen.Draw(screen.canvas);
    return refreshed;
  };
  for (auto _ : state) {
    if (!refresh()) {
      state.SkipWithError("refresh refused");
      return;
    }
  }
  const double refreshMs = MillisecondsOf([&] { refresh(); }, 20);
  size_t points = 0;
  const double reducedMs = screen.ReducedMs(points);
  state.counters["refresh_ms"] = refreshMs;
  state.counters["reduced_ms"] = reducedMs;
  state.counters["reduced_points"] = static_cast<double>(points);
  state.counters["ratio"] = reducedMs > 0 ? refreshMs / reducedMs : 0;
}
BENCHMARK(BM_RealTimeRefresh)->Unit(benchmark::kMillisecond);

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
