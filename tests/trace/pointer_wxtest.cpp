// The trace windows under the pointer: clicks on the graph through the
// display. Each test runs on a display of its own (tests/trace/CMakeLists.txt),
// where no other test's window can take the pointer.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/core/messages.h"
#include "shell/mainframe.h"
#include "shelltest.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmview.h"
#include "trace/rtmview.h"
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;

class TracePointerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    if (!std::getenv("TAVREL_OWN_DISPLAY")) GTEST_SKIP() << "needs a display of its own";
    WriteSetting("Pelvok", "InitialMenu", "0");
  }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) TraceUnsaved(mode) = 0;
  }

  testsupport::TempDir files_;
};

// A click on a grid line puts time cursor A on the time of that line, in
// both windows: the 3rd and the 7th line of ten, of the span shown.
TEST_F(TracePointerTest, AClickOnAGridLinePutsCursorAOnItsTime) {
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(1280, 1000);  // the whole graph in sight
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time window" : "historical window");
    tracetest::RecordTrace(mode, 2, 0, 200);
    stWaveSetting& w = GetTraceInfo(mode)->stWave;
    w.nSamplingIdx = 2;                       // 5 ms
    w.nSpanIdx = IsRealTime(mode) ? 0 : 2;  // 1,000 ms and 500 ms: the trace fills the graph
    const std::string path = files_.file(IsRealTime(mode) ? "grid.RTM" : "grid.HIM");
    ASSERT_EQ(SaveTraceFile(mode, path), SaveOutcome::Saved);
    DeleteModeTraceArea(mode);
    ClearTraceInfo(mode);
    wxDocument* doc = tracewin::OpenKeepingStations(path);
    ASSERT_NE(doc, nullptr);
    CGrafel* graph = nullptr;
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) graph = &rtm->GetGraph();
    else graph = &dynamic_cast<CHtmView*>(doc->GetFirstView())->GetGraph();
    wxWindow* window = graph->GetWindow();
    wxGetTopLevelParent(window)->Raise();
    shelltest::Pump(200);
    const std::vector<int> lines = tracewin::GridColumns(window);
    ASSERT_EQ(lines.size(), 9u) << "the grid lines between the plot's edges";
    const int span = GetTraceSpanMs(mode);
    wxUIActionSimulator mouse;
    for (int k : {3, 7}) {
      const int x = lines[static_cast<size_t>(k - 1)];
      mouse.MouseMove(window->ClientToScreen(wxPoint(x, window->GetSize().y / 3)));
      shelltest::Pump(50);
      mouse.MouseClick();
      ASSERT_TRUE(shelltest::PumpUntil([&] { return graph->GetCursolXdat() != 0; }, 2000));
      EXPECT_EQ(graph->GetCursolXdat(), k * span / 10) << "line " << k << " at x " << x;
      graph->SetCursolXdat(0);
    }
    if (!IsRealTime(mode))
      shelltest::SaveWindowPicture(wxGetTopLevelParent(window), testsupport::ArtifactFolder() + "trace-grid-click.png");
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(100);
  }
}

}  // namespace
