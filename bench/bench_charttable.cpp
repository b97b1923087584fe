// The function-code table of the parameter window with 1,500 codes, the
// most a set holds: the refresh after a read of the whole set from the
// drive, scrolling a page, and, for comparison, writing every cell into a
// grid that keeps its own texts (what virtual mode avoids).
//
// What it is judged by: the cells a refresh after a whole-set read or a
// scroll by one page formats ("cells": the visible rows only, about 1,500
// asks for a 900-pixel window, against 22,500 cells written without virtual
// mode), and its wall time, which stays within about one frame of the
// display (GTK paints on its frame clock, so about 17 ms is the floor).
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_charttable
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "flexgrid.h"
#include "paramedit/core/valuetext.h"

namespace {

constexpr int kCodes = 1500;
constexpr int kColumns = 17;
constexpr const char* kHeadings =
    "|^|<Code|<Title                              |>Value      |<Description                    |>Factory    "
    "|^Run lock|^Protect|>Min        |>Max        |>Step   |<Unit  |^Voltage|^Cancel|>Attribute|^Hex";

// Codes as a read leaves them: the table's source formats the cells it is
// asked for, the way the chart page does.
class CodeTable : public platform::ui::FlexGridSource {
 public:
  CodeTable() : entries_(kCodes) {
    for (int i = 0; i < kCodes; ++i) {
      stParaEntry& e = entries_[i];
      std::snprintf(e.name, sizeof e.name, "%c%02d", "FECPHyL"[i % 7], i % 100);
      std::snprintf(e.title, sizeof e.title, "Function code %d", i + 1);
      e.attribute = 1;
      e.displayWord = 1;
      e.maxValue = 9999;
      e.resolution = 0.01;
      e.factoryDefault = i % 50;
      e.value = i % 50;
    }
  }
  void ReadWholeSet(int round) {
    for (int i = 0; i < kCodes; ++i) entries_[i].value = (i + round) % 100;
  }
  wxString CellText(int row, int col) const override {
    ++asked;
    if (row < 1 || row > kCodes) return {};
    const stParaEntry& e = entries_[row - 1];
    switch (col) {
      case 2: return e.name;
      case 3: return e.title;
      case 4: return paramedit::FormatField(e, paramedit::EntryField::kValue, basis_);
      case 6: return paramedit::FormatField(e, paramedit::EntryField::kFactoryDefault, basis_);
      case 9: return paramedit::FormatField(e, paramedit::EntryField::kMin, basis_);
      case 10: return paramedit::FormatField(e, paramedit::EntryField::kMax, basis_);
      default: return {};
    }
  }
  uint32_t CellColor(int row, int col) const override {
    return col == 4 && row >= 1 && row <= kCodes && entries_[row - 1].value != entries_[row - 1].factoryDefault
               ? 0x0000FFu
               : 0xFF0000u;
  }

  mutable long long asked = 0;  // cells formatted

 private:
  std::vector<stParaEntry> entries_;
  paramedit::ScaleBasis basis_;
};

struct Window {
  explicit Window(platform::ui::FlexGridSource* source) {
    frame = new wxFrame(nullptr, wxID_ANY, "Function codes", wxDefaultPosition, wxSize(1200, 900));
    grid = new platform::ui::FlexGrid(frame, wxID_ANY);
    if (source) grid->SetSource(source);
    grid->SetFormatString(kHeadings);
    grid->SetCols(kColumns);
    grid->SetRows(kCodes + 1);
    frame->Show();
    grid->GetGridWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      painted = true;
      event.Skip();
    });
    Paint();
  }
  ~Window() { frame->Destroy(); }
  void Paint() {
    grid->GetGridWindow()->Refresh();
    // GTK paints from its frame clock: run the loop until the grid was drawn.
    painted = false;
    for (int i = 0; i < kPaintTries && !painted; ++i) wxYield();
  }
  static constexpr int kPaintTries = 1000;
  wxFrame* frame;
  platform::ui::FlexGrid* grid;
  bool painted = false;
};

void BM_RefreshAfterWholeSetRead(benchmark::State& state) {
  CodeTable table;
  Window window(&table);
  int round = 0;
  for (auto _ : state) {
    table.ReadWholeSet(++round);
    window.grid->RefreshCells();
    window.Paint();
  }
  state.counters["cells"] = benchmark::Counter(static_cast<double>(table.asked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshAfterWholeSetRead)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
  CodeTable table;
  Window window(&table);
  int top = 1;
  for (auto _ : state) {
    top = top + 40 > kCodes ? 1 : top + 40;
    window.grid->SetTopRow(top);
    window.Paint();
  }
  state.counters["cells"] = benchmark::Counter(static_cast<double>(table.asked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

// For comparison: every cell written into a grid of its own texts.
void BM_FillEveryCellWithoutVirtualMode(benchmark::State& state) {
  CodeTable table;
  Window window(nullptr);
  int round = 0;
  for (auto _ : state) {
    table.ReadWholeSet(++round);
    window.grid->SetRedraw(false);
    for (int row = 1; row <= kCodes; ++row)
      for (int col = 2; col < kColumns; ++col) window.grid->SetTextMatrix(row, col, table.CellText(row, col));
    window.grid->SetRedraw(true);
    window.Paint();
  }
}
BENCHMARK(BM_FillEveryCellWithoutVirtualMode)->Unit(benchmark::kMillisecond);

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
