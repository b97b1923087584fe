// Every window kind at the main window's first size of 800 x 600: each of
// its controls, on every page, lies inside its parent's client area or in
// the area a scrolling parent scrolls to, and scrolling there by the
// scroll bars' own events brings the farthest control into view.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/display.h>
#include <wx/docmdi.h>
#include <wx/grid.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <functional>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "flexgrid.h"
#include "hubvoxfixture.h"
#include "monitor/core/drivebreakdownmntdata.h"
#include "monitor/core/monitorids.h"
#include "modalscript.h"
#include "monitor/drivebreakdownmntpage.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/tracesheet.h"

namespace {

using shelltest::App;
using shelltest::MainFrame;
using shelltest::PumpUntil;

constexpr int kSim = 256;
constexpr int kTolerance = 1;  // a pixel of rounding in the toolkit's layout

std::string Describe(wxWindow* w) {
  return wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " " + std::to_string(w->GetId()) + " \"" +
         w->GetLabel().ToStdString() + "\"";
}

bool Scrolls(wxWindow* w) { return dynamic_cast<wxScrollHelperBase*>(w) && !dynamic_cast<wxGrid*>(w); }

// The area of parent in which a child is seen or can be scrolled to, in
// the coordinates of the child's rectangle (ChildRect): the client area,
// the virtual area of a window that scrolls, the notebook for its pages.
wxRect ReachableArea(wxWindow* parent) {
  if (dynamic_cast<wxBookCtrlBase*>(parent)) return parent->GetScreenRect();
  const wxSize client = parent->GetClientSize();
  if (!Scrolls(parent)) return wxRect(client);
  auto* scroller = dynamic_cast<wxScrollHelperBase*>(parent);
  int ux = 0, uy = 0, vx = 0, vy = 0;
  scroller->GetScrollPixelsPerUnit(&ux, &uy);
  scroller->GetViewStart(&vx, &vy);
  const wxSize virt = parent->GetVirtualSize();
  // An axis without a scroll rate does not scroll: only its client part counts.
  return wxRect(-vx * ux, -vy * uy, ux > 0 ? std::max(virt.x, client.x) : client.x,
                uy > 0 ? std::max(virt.y, client.y) : client.y);
}

// A child's rectangle: on the screen for a notebook's pages (the toolkit
// places them in the notebook, not in its client area), else in its
// parent's client coordinates (a static box's place on the screen is not
// its frame's on the toolkit).
wxRect ChildRect(wxWindow* parent, wxWindow* child) {
  return dynamic_cast<wxBookCtrlBase*>(parent) ? child->GetScreenRect() : child->GetRect();
}

// Controls shown in window (at any depth) that lie outside what their
// parent shows or scrolls to.
void CollectCutOff(wxWindow* window, std::vector<std::string>& cut) {
  if (dynamic_cast<wxGrid*>(window)) return;  // the grid places and scrolls its own parts
  const wxRect area = ReachableArea(window).Inflate(kTolerance);
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    const wxRect r = ChildRect(window, child);
    if (r.width > 0 && r.height > 0 && !area.Contains(r))
      cut.push_back(Describe(child) + " at " + std::to_string(r.x - area.x) + "," + std::to_string(r.y - area.y) +
                    " " + std::to_string(r.width) + "x" + std::to_string(r.height) + " in " + Describe(window) + " " +
                    std::to_string(area.width) + "x" + std::to_string(area.height));
    CollectCutOff(child, cut);
  }
}

void CollectScrollers(wxWindow* window, std::vector<wxWindow*>& found) {
  if (dynamic_cast<wxGrid*>(window)) return;
  if (Scrolls(window) && window->IsShownOnScreen()) found.push_back(window);
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel()) CollectScrollers(child, found);
}

void CollectBooks(wxWindow* window, std::vector<wxBookCtrlBase*>& found) {
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) found.push_back(book);
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel()) CollectBooks(child, found);
}

// The far corner of the shown controls (windows without shown children of
// their own) of a scrolling window, in its client coordinates.
wxPoint FarCorner(wxWindow* scroller) {
  wxPoint corner(-1, -1);
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    bool leaf = true;
    if (!dynamic_cast<wxGrid*>(w) && !(w != scroller && Scrolls(w)))
      for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        leaf = false;
        walk(child);
      }
    if (!leaf || w == scroller) return;
    const wxRect r(scroller->ScreenToClient(w->GetScreenPosition()), w->GetSize());
    corner.x = std::max(corner.x, r.GetRight());
    corner.y = std::max(corner.y, r.GetBottom());
  };
  walk(scroller);
  return corner;
}

// Moves a scrolling window to one end on both axes, as its bars' own
// events do (wxEVT_SCROLLWIN_TOP or wxEVT_SCROLLWIN_BOTTOM).
void ScrollBothAxes(wxWindow* scroller, wxEventType toEnd) {
  for (int orient : {wxHORIZONTAL, wxVERTICAL}) {
    wxScrollWinEvent event(toEnd, 0, orient);
    event.SetEventObject(scroller);
    scroller->GetEventHandler()->ProcessEvent(event);
  }
  shelltest::Pump(50);
}

void ScrollToEnd(wxWindow* scroller) { ScrollBothAxes(scroller, wxEVT_SCROLLWIN_BOTTOM); }
void ScrollToStart(wxWindow* scroller) { ScrollBothAxes(scroller, wxEVT_SCROLLWIN_TOP); }

// The scroll position of a scrolling window, in scroll units.
wxPoint ViewStart(wxWindow* scroller) {
  int x = 0, y = 0;
  dynamic_cast<wxScrollHelperBase*>(scroller)->GetViewStart(&x, &y);
  return {x, y};
}

// Whether all of a control lies in the part of a scrolling window the
// user sees.
bool IsInView(wxWindow* control, wxWindow* scroller) {
  wxRect view(scroller->ClientToScreen(wxPoint(0, 0)), scroller->GetClientSize());
  return view.Inflate(kTolerance).Contains(control->GetScreenRect());
}

// The shown control (a window without shown children) of a scrolling window
// whose bottom edge lies lowest.
wxWindow* LowestControl(wxWindow* scroller) {
  wxWindow* lowest = nullptr;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    bool leaf = true;
    if (!dynamic_cast<wxGrid*>(w))
      for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        leaf = false;
        walk(child);
      }
    if (leaf && w != scroller && (!lowest || w->GetScreenRect().GetBottom() > lowest->GetScreenRect().GetBottom()))
      lowest = w;
  };
  walk(scroller);
  return lowest;
}

struct Kind {
  const char* name;  // also the screenshot's name
  std::function<void()> open;
};

// The window of the one open document.
wxWindow* OpenWindow() {
  const auto docs = App().GetDocManager()->GetDocumentsVector();
  if (docs.size() != 1 || !docs[0]->GetFirstView()) return nullptr;
  return docs[0]->GetFirstView()->GetFrame();
}

class WindowFitTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "Simulator"}}, 1);
  }
  void StartMainWindow() {
    ASSERT_TRUE(Start());
    MainFrame()->SetTrialRunEnabled(true);
  }
  void TearDown() override { ShutDown(); }

  // Checks the active child window on each page of its notebooks and saves
  // its picture (of the first page) as name.png.
  void CheckWindow(const std::string& name) {
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(MainFrame()->GetActiveChild());
    ASSERT_NE(child, nullptr) << name;
    shelltest::Pump(300);
    EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "fit-" + name + ".png"));
    std::vector<wxBookCtrlBase*> books;
    CollectBooks(child, books);
    CheckPage(child, name + " page 0");
    for (wxBookCtrlBase* book : books) {
      const int first = book->GetSelection();
      for (size_t page = 0; page < book->GetPageCount(); ++page) {
        if (static_cast<int>(page) == first) continue;
        book->SetSelection(page);
        shelltest::Pump(200);
        CheckPage(child, name + " page " + std::to_string(page));
        EXPECT_TRUE(shelltest::SaveWindowPicture(
            MainFrame(), testsupport::ArtifactFolder() + "fit-" + name + "-page" + std::to_string(page) + ".png"));
      }
      book->SetSelection(first);
      shelltest::Pump(100);
    }
  }

  void CheckPage(wxWindow* child, const std::string& where) {
    child->Layout();
    shelltest::Pump(50);
    std::vector<std::string> cut;
    CollectCutOff(child, cut);
    for (const std::string& c : cut) ADD_FAILURE() << where << ": cut off: " << c;
    std::vector<wxWindow*> scrollers;
    CollectScrollers(child, scrollers);
    for (wxWindow* scroller : scrollers) {
      ScrollToEnd(scroller);
      const wxPoint corner = FarCorner(scroller);
      const wxSize client = scroller->GetClientSize();
      EXPECT_TRUE(corner.x < client.x + kTolerance && corner.y < client.y + kTolerance)
          << where << ": scrolled to the end, the last controls end at " << corner.x << "," << corner.y
          << " outside the view of " << client.x << "x" << client.y << " of " << Describe(scroller);
      if (where.find(" page 0") != std::string::npos)
        shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "fit-scrolled-" +
                                                      where.substr(0, where.find(' ')) + ".png");
      ScrollToStart(scroller);
    }
  }

  // Closes the one open window as its frame's close box does; a changed
  // document is let go without its question.
  void CloseWindow() {
    for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector()) doc->Modify(false);
    wxWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->Close();
    EXPECT_TRUE(PumpUntil([] { return App().GetDocManager()->GetDocumentsVector().empty(); }, 8000));
    shelltest::Pump(100);
  }

  // The scrolling window of the active child window: the one around its
  // page (grids scroll only their own cells).
  wxWindow* PageScroller() {
    std::vector<wxWindow*> scrollers;
    CollectScrollers(MainFrame()->GetActiveChild(), scrollers);
    return scrollers.size() == 1 ? scrollers[0] : nullptr;
  }

  // Turns the wheel down over the middle of what the user sees of a
  // control until target comes into view: the page's vertical scroll bar
  // moves with each notch and the target ends in view.
  void ExpectWheelBringsIntoView(wxWindow* under, wxWindow* target, const std::string& where) {
    wxWindow* scroller = PageScroller();
    ASSERT_NE(scroller, nullptr) << where;
    ASSERT_FALSE(IsInView(target, scroller)) << where << ": " << Describe(target) << " shows before any scrolling";
    const wxRect seen = under->GetScreenRect().Intersect(wxRect(scroller->ClientToScreen(wxPoint(0, 0)),
                                                                scroller->GetClientSize()));
    ASSERT_FALSE(seen.IsEmpty()) << where << ": " << Describe(under) << " is not in view";
    const wxPoint start = ViewStart(scroller);
    const int barStart = scroller->GetScrollPos(wxVERTICAL);
    for (int notch = 0; notch < kMaxNotches && !IsInView(target, scroller); ++notch) {
      const wxPoint at = under->ScreenToClient(seen.GetPosition() + seen.GetSize() / 2);
      const int before = ViewStart(scroller).y;
      shelltest::TurnWheel(under, at.x, at.y, 1);
      ASSERT_GT(ViewStart(scroller).y, before) << where << ": notch " << notch << " over " << Describe(under)
                                               << " did not move the view";
    }
    EXPECT_TRUE(IsInView(target, scroller)) << where << ": " << Describe(target) << " came into view";
    EXPECT_EQ(ViewStart(scroller).x, start.x) << where << ": the wheel moved the view sideways";
    EXPECT_GT(scroller->GetScrollPos(wxVERTICAL), barStart) << where << ": the scroll bar followed";
  }

  static constexpr int kMaxNotches = 40;

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(WindowFitTest, EveryWindowKindShowsOrScrollsToAllOfItsControls) {
  StartMainWindow();
  ASSERT_EQ(MainFrame()->GetSize(), wxSize(800, 600));
  testsupport::TempDir files;
  const std::string sample = files.file("SampleDrive.FNC2");
  testsupport::WriteFile(sample, testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  auto command = [](int id) { return [id] { shelltest::PostCommand(MainFrame(), id); }; };
  const std::vector<Kind> kinds = {
      {"realtime-trace", command(shell::kCmdRealTrace)},
      {"historical-trace", command(shell::kCmdHistTrace)},
      {"launcher", command(shell::kCmdLauncher)},
      {"trial-run", command(shell::kCmdTrialRun)},
      {"drive-monitor", command(shell::kCmdDriveMonitor)},
      {"multi-monitor", command(shell::kCmdMultiMonitor)},
      {"parameters", [&] { App().OpenDocumentFile(wxString::FromUTF8(sample)); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    kind.open();
    ASSERT_TRUE(PumpUntil([&] { return OpenWindow() && MainFrame()->GetActiveChild() == OpenWindow(); }, 8000))
        << testing::PrintToString(messages_->TextIds()) << " documents "
        << App().GetDocManager()->GetDocumentsVector().size() << " active " << MainFrame()->GetActiveChild()
        << " window " << OpenWindow();
    CheckWindow(kind.name);
    if (std::string(kind.name).find("trace") != std::string::npos) {
      wxWindow* graph = OpenWindow()->FindWindow(trace::kIdcGraph);
      ASSERT_NE(graph, nullptr);
      EXPECT_GE(graph->GetSize().x, trace::kMinGraphWidth);
      EXPECT_GE(graph->GetSize().y, trace::kMinGraphHeight);
    }
    CloseWindow();
  }
}

// The trace windows' settings sheet, a dialog of its own on the screen the
// main window is on: it lies on the screen, and each of its pages shows
// all of its controls inside the dialog.
TEST_F(WindowFitTest, TheTraceSettingsSheetShowsEveryPageWhole) {
  StartMainWindow();
  ASSERT_EQ(MainFrame()->GetSize(), wxSize(800, 600));
  const struct {
    const char* name;
    int command;
    int settings;  // the window's button that opens the sheet
  } windows[] = {{"realtime", shell::kCmdRealTrace, trace::kCtlSettings},
                 {"historical", shell::kCmdHistTrace, trace::kCmdHtmSettings}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    shelltest::PostCommand(MainFrame(), window.command);
    ASSERT_TRUE(PumpUntil([&] { return OpenWindow() && MainFrame()->GetActiveChild() == OpenWindow(); }, 8000));
    shelltest::Pump(300);
    int pages = 0;
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(MainFrame())).GetClientArea();
      for (pages = 0; pages < sheet->PageCount(); ++pages) {
        const std::string where = std::string(window.name) + " settings page " + std::to_string(pages);
        EXPECT_TRUE(sheet->SelectPage(pages)) << where;
        shelltest::Pump(200);
        EXPECT_TRUE(screen.Contains(sheet->GetScreenRect()))
            << where << ": the sheet at " << sheet->GetScreenRect().x << "," << sheet->GetScreenRect().y << " "
            << sheet->GetSize().x << "x" << sheet->GetSize().y << " leaves the screen";
        std::vector<std::string> cut;
        CollectCutOff(sheet, cut);
        for (const std::string& c : cut) ADD_FAILURE() << where << ": cut off: " << c;
        EXPECT_TRUE(shelltest::SaveWindowPicture(sheet, testsupport::ArtifactFolder() + "fit-trace-settings-" +
                                                            window.name + "-page" + std::to_string(pages) + ".png"));
      }
      shelltest::ClickButton(sheet, wxID_CANCEL);
    });
    shelltest::ClickButton(OpenWindow(), window.settings);
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(pages, 11);
    CloseWindow();
  }
}

// The mouse wheel scrolls a page that does not fit, wherever the pointer is
// over it: over plain controls, over a grid that has no rows to scroll and
// over a trace graph.
TEST_F(WindowFitTest, TheMouseWheelScrollsThePageUnderThePointer) {
  StartMainWindow();
  ASSERT_EQ(MainFrame()->GetSize(), wxSize(800, 600));
  shelltest::PostCommand(MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(PumpUntil([&] { return OpenWindow() && MainFrame()->GetActiveChild() == OpenWindow(); }, 8000));
  wxWindow* lastRow = OpenWindow()->FindWindow(monitor::kCtlHistoryLabelFirst + monitor::kAlarmHistoryRows - 1);
  ASSERT_NE(lastRow, nullptr);
  wxWindow* page = lastRow;
  while (page->GetParent() && !dynamic_cast<wxBookCtrlBase*>(page->GetParent())) page = page->GetParent();
  auto* book = dynamic_cast<wxBookCtrlBase*>(page->GetParent());
  ASSERT_NE(book, nullptr);
  book->SetSelection(book->FindPage(page));
  shelltest::Pump(300);
  wxWindow* firstRow = OpenWindow()->FindWindow(monitor::kCtlHistoryValueFirst);
  ASSERT_NE(firstRow, nullptr);
  ExpectWheelBringsIntoView(firstRow, lastRow, "alarm history, over the latest alarm");
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "fit-wheel-alarm-history.png"));
  ScrollToStart(PageScroller());
  auto* alarms = dynamic_cast<CDriveBreakDownMntPage*>(page);
  ASSERT_TRUE(alarms && alarms->ItemTable());
  ExpectWheelBringsIntoView(alarms->ItemTable()->GetGridWindow(), lastRow, "alarm history, over the recorded data");
  CloseWindow();

  shelltest::PostCommand(MainFrame(), shell::kCmdRealTrace);
  ASSERT_TRUE(PumpUntil([&] { return OpenWindow() && MainFrame()->GetActiveChild() == OpenWindow(); }, 8000));
  shelltest::Pump(300);
  wxWindow* graph = OpenWindow()->FindWindow(trace::kIdcGraph);
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(PageScroller(), nullptr);
  ExpectWheelBringsIntoView(graph, LowestControl(PageScroller()), "real-time trace, over the graph");
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "fit-wheel-realtime-trace.png"));
  CloseWindow();
}

// The multi-monitor's station grid at 800 x 600 follows the window: Close
// shows at once, and a sideways turn over the grid moves the grid's own
// columns until its last one, never the rows or the page around it.
TEST_F(WindowFitTest, ASidewaysTurnOverTheStationGridReachesItsLastColumnWithCloseInView) {
  StartMainWindow();
  ASSERT_EQ(MainFrame()->GetSize(), wxSize(800, 600));
  shelltest::PostCommand(MainFrame(), shell::kCmdMultiMonitor);
  ASSERT_TRUE(PumpUntil([&] { return OpenWindow() && MainFrame()->GetActiveChild() == OpenWindow(); }, 8000));
  shelltest::Pump(300);
  auto* grid = dynamic_cast<platform::ui::FlexGrid*>(OpenWindow()->FindWindow(monitor::kCtlMultiGrid));
  wxWindow* close = OpenWindow()->FindWindow(monitor::kCtlMultiClose);
  ASSERT_TRUE(grid && close);
  wxWindow* scroller = PageScroller();
  ASSERT_NE(scroller, nullptr);
  const wxRect seen(scroller->ClientToScreen(wxPoint(0, 0)), scroller->GetClientSize());
  auto inView = [&](wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    return r.GetLeft() >= seen.GetLeft() - kTolerance && r.GetRight() <= seen.GetRight() + kTolerance &&
           r.GetTop() >= seen.GetTop() - kTolerance && r.GetBottom() <= seen.GetBottom() + kTolerance;
  };
  EXPECT_TRUE(inView(close)) << "Close shows without scrolling";
  EXPECT_TRUE(inView(grid)) << "the grid and its scroll bars lie in the window";
  const int rowsAtStart = grid->GetTopRow();
  const wxPoint start = ViewStart(scroller);
  const wxRect cells = grid->GetGridWindow()->GetScreenRect().Intersect(seen);
  ASSERT_FALSE(cells.IsEmpty());
  const wxPoint at = grid->GetGridWindow()->ScreenToClient(cells.GetPosition() + cells.GetSize() / 2);
  auto atEnd = [&] {
    return grid->GetScrollPos(wxHORIZONTAL) + grid->GetScrollThumb(wxHORIZONTAL) >= grid->GetScrollRange(wxHORIZONTAL);
  };
  constexpr int kNotches = 200;  // the grid has many columns to pass
  for (int notch = 0; notch < kNotches && !atEnd(); ++notch) {
    const int columnsBefore = grid->GetScrollPos(wxHORIZONTAL);
    shelltest::TurnWheelSideways(grid->GetGridWindow(), at.x, at.y, 1);
    ASSERT_GT(grid->GetScrollPos(wxHORIZONTAL), columnsBefore) << "notch " << notch << " did not move the columns";
  }
  EXPECT_TRUE(atEnd()) << "the grid's last column came";
  shelltest::TurnWheelSideways(grid->GetGridWindow(), at.x, at.y, 1);  // one more: nothing left to move
  EXPECT_EQ(ViewStart(scroller), start) << "a sideways turn moved the page";
  EXPECT_EQ(grid->GetTopRow(), rowsAtStart) << "a sideways turn moved the grid's rows";
  EXPECT_TRUE(inView(close));
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "fit-wheel-multi-monitor.png"));
  CloseWindow();
}

}  // namespace
