// The trace windows under the pointer: clicks on the graph and on the
// buttons through the display, and the clipboard the copy fills. Each test
// runs on a display of its own (tests/trace/CMakeLists.txt), where no other
// test's window can take the pointer or the clipboard.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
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
#include "trace/tracegraphdlg.h"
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

  // A trace of 200 samples of 5 ms on two analog channels that fills the
  // graph's span, saved and opened in the mode's window as a user opens it.
  wxDocument* OpenRecordedTrace(int mode) {
    tracetest::RecordTrace(mode, 2, 0, 200);
    stWaveSetting& w = GetTraceInfo(mode)->stWave;
    w.nSamplingIdx = 2;                     // 5 ms
    w.nSpanIdx = IsRealTime(mode) ? 0 : 2;  // 1,000 ms and 500 ms: the trace fills the graph
    const std::string path = files_.file(IsRealTime(mode) ? "grid.RTM" : "grid.HIM");
    EXPECT_EQ(SaveTraceFile(mode, path), SaveOutcome::Saved);
    DeleteModeTraceArea(mode);
    ClearTraceInfo(mode);
    return tracewin::OpenKeepingStations(path);
  }

  static CGrafel& GraphOf(wxDocument* doc) {
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) return rtm->GetGraph();
    return dynamic_cast<CHtmView*>(doc->GetFirstView())->GetGraph();
  }

  testsupport::TempDir files_;
};

// The clipboard's picture; invalid when it holds none.
wxImage ClipboardPicture() {
  wxBitmapDataObject data;
  if (!wxTheClipboard->Open()) return {};
  const bool held = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
  wxTheClipboard->Close();
  return held ? data.GetBitmap().ConvertToImage() : wxImage();
}

void EmptyClipboard() {
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->Clear();
  wxTheClipboard->Close();
}

// Notes when a command of one id reaches its window. A button's letter
// clicks it only after the toolkit's short press, inside whatever loop runs
// then: reading the clipboard before the copy has run would hold it open
// while the copy tries to open it.
class CommandSeen : public wxEventFilter {
 public:
  explicit CommandSeen(int id) : id_(id) { wxEvtHandler::AddFilter(this); }
  ~CommandSeen() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_BUTTON || type == wxEVT_MENU) && event.GetId() == id_) seen_ = true;
    return Event_Skip;
  }
  bool Seen() const { return seen_; }

 private:
  int id_;
  bool seen_ = false;
};

// The share of the pixels two pictures of one size have alike.
double AlikeShare(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return 0;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  size_t alike = 0;
  for (size_t i = 0; i < n; ++i) alike += std::memcmp(a.GetData() + 3 * i, b.GetData() + 3 * i, 3) == 0;
  return static_cast<double>(alike) / n;
}

// A click on a grid line puts time cursor A on the time of that line, in
// both windows: the 3rd and the 7th line of ten, of the span shown. A
// right click puts it nowhere.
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
    // The right button places no cursor: the left click after it finds
    // cursor A where the right one left it.
    mouse.MouseMove(window->ClientToScreen(wxPoint(lines[6], window->GetSize().y / 3)));
    shelltest::Pump(50);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    mouse.MouseMove(window->ClientToScreen(wxPoint(lines[2], window->GetSize().y / 3)));
    shelltest::Pump(50);
    mouse.MouseClick();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return graph->GetCursolXdat() != 0; }, 2000));
    EXPECT_EQ(graph->GetCursolXdat(), 3 * span / 10) << "the right click moved cursor A";
    if (!IsRealTime(mode))
      shelltest::SaveWindowPicture(wxGetTopLevelParent(window), testsupport::ArtifactFolder() + "trace-grid-click.png");
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(100);
  }
}

// Both windows reach the graph's copy and its vertical fit with the same
// buttons and Alt letters at the main window's first size, where the
// real-time window's buttons are in sight and are clicked too. The copy puts on the clipboard the graph the window shows; the
// fit moves channel 1 to where the graph fits it, and the settings and the
// display page take the place.
TEST_F(TracePointerTest, BothWindowsCopyAndFitTheirGraphFromTheirButtonsAndAltLetters) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  struct Route {
    const char* name;
    bool copy;     // else the vertical fit
    char letter;   // 0: the button is clicked
  };
  const Route routes[] = {{"Copy graph clicked", true, 0},
                          {"Alt+O", true, 'o'},
                          {"Fit vertically clicked", false, 0},
                          {"Alt+Y", false, 'y'}};
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time window" : "historical window");
    wxDocument* doc = OpenRecordedTrace(mode);
    ASSERT_NE(doc, nullptr);
    CGrafel& graph = GraphOf(doc);
    wxWindow* frame = shelltest::MainFrame();
    frame->Raise();
    shelltest::Pump(200);
    CTraceGraphDlg* display = nullptr;
    wxWindow* form = nullptr;
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) {
      display = rtm->GetGraphDlg();
      form = rtm->GetForm();
    } else {
      display = dynamic_cast<CHtmView*>(doc->GetFirstView())->GraphDialog();
      form = dynamic_cast<CHtmView*>(doc->GetFirstView())->Form();
    }
    const int fitId = IsRealTime(mode) ? kCmdYAdjust : kCmdHtmVerticalFit;
    stWaveSetting& w = *GetWaveSetting(mode);
    wxUIActionSimulator mouse;
    for (const Route& route : routes) {
      SCOPED_TRACE(route.name);
      wxWindow* button = form->FindWindow(route.copy ? kCmdCopyGraph : fitId);
      ASSERT_NE(button, nullptr);
      // The historical window's form is wider than the first size: its
      // buttons there are reached by their letters.
      if (!IsRealTime(mode) && !route.letter) continue;
      if (IsRealTime(mode)) {
        EXPECT_TRUE(frame->GetScreenRect().Contains(button->GetScreenRect())) << "in sight at 800 x 600";
      }
      EmptyClipboard();
      const int16_t before = 400;  // channel 1 low in the graph, its full range
      w.nYPos[0] = before;
      w.nYReduce[0] = 0;
      display->SelectChannel(0);
      const CommandSeen command(route.copy ? kCmdCopyGraph : fitId);
      if (route.letter) {
        shelltest::PressAltKey(frame, route.letter);
      } else {
        mouse.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        // A loaded X server moves the pointer late; a click sent before it
        // arrives lands beside the button.
        ASSERT_TRUE(shelltest::PumpUntil(
            [&] { return button->GetScreenRect().Contains(wxGetMousePosition()); }, 20000))
            << "the pointer is over the button";
        mouse.MouseClick();
      }
      ASSERT_TRUE(shelltest::PumpUntil([&] { return command.Seen(); }, 20000)) << "the command reached the window";
      shelltest::Pump(0);
      if (route.copy) {
        wxImage copied;
        ASSERT_TRUE(shelltest::PumpUntil([&] { return (copied = ClipboardPicture()).IsOk(); }, 20000))
            << "the clipboard holds a picture";
        EXPECT_EQ(copied.GetSize(), graph.GetWindow()->GetClientSize());
        // The same drawing; the screen's picture differs only where its
        // text is smoothed against what lies behind it.
        EXPECT_GT(AlikeShare(copied, shelltest::WindowPicture(graph.GetWindow())), 0.8) << "the graph as shown";
      } else {
        ASSERT_TRUE(shelltest::PumpUntil([&] { return w.nYPos[0] != before; }, 20000)) << "the fit moved channel 1";
        EXPECT_EQ(w.nYPos[0], graph.GetY1Bias());
        auto* offset = dynamic_cast<wxTextCtrl*>(display->FindWindow(kCtlGraphOffsetEdit));
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->GetValue(), wxString::Format("%d", w.nYPos[0])) << "the display page shows the place";
      }
    }
    shelltest::SaveWindowPicture(frame, testsupport::ArtifactFolder() +
                                            (IsRealTime(mode) ? "trace-rtm-copy-fit-800.png" : "trace-htm-copy-fit-800.png"));
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(100);
  }
}

}  // namespace
