// Drawing cost of the graph control: a screenful of long traces zoomed out,
// and the real-time refresh the trace view runs every 50 ms. Each benchmark
// also reports the time of drawing the same picture from already reduced
// points (a replay of the drawing calls) and the ratio of the two: the cost
// of mapping and reducing the samples. What the full draw of eight graphs is
// judged by: a ratio of at most 1.2 and a draw under 16 ms (one frame).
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
constexpr double kTargetMs = 16.0;
constexpr double kTargetRatio = 1.2;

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

// One screen: `graphs` controls stacked in a 1920 x 1080 bitmap, each with
// four analog channels of the samples, the whole trace in view.
struct Screen {
  wxBitmap bitmap{kScreenWidth, kScreenHeight, 24};
  wxMemoryDC dc{bitmap};
  grafel::DcCanvas canvas{dc};
  std::vector<std::unique_ptr<GrafelModel>> controls;
  int bandHeight;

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
      controls[i]->DrawGraph(target, {0, top, kScreenWidth, top + bandHeight});
    }
  }

  void ReportAgainstReplay(benchmark::State& state, double fullMs) {
    ReplayCanvas replay(canvas);
    Draw(replay);
    const double replayMs = MillisecondsOf([&] { replay.Replay(); }, 5);
    state.counters["full_ms"] = fullMs;
    state.counters["reduced_points"] = static_cast<double>(replay.points());
    state.counters["reduced_ms"] = replayMs;
    state.counters["ratio"] = replayMs > 0 ? fullMs / replayMs : 0;
    state.counters["target_ms"] = kTargetMs;
    state.counters["target_ratio"] = kTargetRatio;
  }
};

// 8 graphs x 4 analog channels x 1,000,000 samples, zoomed out.
void BM_FullDrawEightGraphs(benchmark::State& state) {
  static const Samples samples(1000000);
  Screen screen(samples, 8, false);
  for (auto _ : state) screen.Draw(screen.canvas);
  screen.ReportAgainstReplay(state, MillisecondsOf([&] { screen.Draw(screen.canvas); }, 3));
}
BENCHMARK(BM_FullDrawEightGraphs)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One control with its 4 analog channels of 1,000,000 samples on the whole
// screen, zoomed out.
void BM_FullDrawOneControl(benchmark::State& state) {
  static const Samples samples(1000000);
  Screen screen(samples, 1, false);
  for (auto _ : state) screen.Draw(screen.canvas);
  screen.ReportAgainstReplay(state, MillisecondsOf([&] { screen.Draw(screen.canvas); }, 5));
}
BENCHMARK(BM_FullDrawOneControl)->Unit(benchmark::kMillisecond);

// The same control drawn once more after a full redraw cycle (load,
// layout, conversion, cursors) of 4 x 1,000,000 samples. The cycle's share
// is mostly fresh memory for the plot records: how much of it the heap
// hands back from earlier frees depends on what the process did before.
void BM_DrawCycleOneControl(benchmark::State& state) {
  static const Samples samples(1000000);
  Screen screen(samples, 1, false);
  double cycleMs = 0, drawMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    screen.controls[0]->FuncGrpDraw(0);
    const auto converted = std::chrono::steady_clock::now();
    screen.Draw(screen.canvas);
    cycleMs += std::chrono::duration<double, std::milli>(converted - start).count();
    drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - converted).count();
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["cycle_ms"] = cycleMs / n;
  state.counters["draw_ms"] = drawMs / n;
}
BENCHMARK(BM_DrawCycleOneControl)->Unit(benchmark::kMillisecond);

// The real-time view's refresh at 15,360 samples: reload, page step,
// conversion of the window and the repaint.
void BM_RealTimeRefresh(benchmark::State& state) {
  static const Samples samples(15360);
  Screen screen(samples, 1, true);
  GrafelModel& m = *screen.controls[0];
  m.props().TraceDatRFlsh = 0;
  for (auto _ : state) {
    m.props().TraceDatOut = 0;
    if (m.FuncGrpRealRflash() != 0) state.SkipWithError("refresh refused");
    screen.Draw(screen.canvas);
  }
  screen.ReportAgainstReplay(state, MillisecondsOf([&] {
                               m.props().TraceDatOut = 0;
                               m.FuncGrpRealRflash();
                               screen.Draw(screen.canvas);
                             },
                                                   20));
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
