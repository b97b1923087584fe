// The historical trace window against hubvox's simulated drive: a whole
// read of the drive's stored trace (the trace lock held only while it
// runs, seen from a second process), its trigger and its save; a read
// refused while another program holds the lock; the automatic read at an
// armed time, even after a missed second of it; a stop in the middle of a read; a read the manager's end
// or hang cut short, and what Save writes then; settings held back while a
// read runs; a stored trace opened from its file; the window's pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/choice.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <thread>

#include "connectionfile.h"
#include "controls/readoutfield.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "parvio/tracelock.h"
#include "paths.h"
#include "textfile.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/tracemeasuredlg.h"
#include "trace/traceprintout.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;

constexpr int kSamples = 512;  // the sample drive's historical capacity
constexpr int kPreTrigger = 50;

// Whether another process finds the trace lock taken.
bool LockTakenSeenFromAnotherProcess() {
  const pid_t child = ::fork();
  if (child == 0) {
    int kind = 0;
    ::_exit(srvPrd_TraceLockUnlockCheck(&kind) == -18 ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

class HtmViewTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    shelltest::MainFrame()->SetSize(1240, 760);  // a service laptop's screen
    doc_ = dynamic_cast<CHtmDoc*>(App().OpenNewDocument(App().FindTemplateByExt(shell::kExtHistTrace)));
    ASSERT_NE(doc_, nullptr);
    view_ = dynamic_cast<CHtmView*>(doc_->GetFirstView());
    ASSERT_NE(view_, nullptr);
    tracewin::SetUpHistoricalSpeedChannels(kPreTrigger);
    hubvox_.Must("trace 256 prepare=0 length=" + std::to_string(kSamples));
  }
  void TearDown() override {
    if (view_ && view_->IsReading()) view_->StartHistoricalTrace(false);
    nHistReadState = kTraceIdle;
    bHistTraceUnsaved = 0;
  }

  bool ReadEnded() {
    return shelltest::PumpUntil([&] { return !view_->IsReading(); }, 20000);
  }

  void PressRead() { view_->OnTraceRead(); }

  // Historical blocks the drive has handed out since it started.
  int BlocksRead() { return tracewin::HistoricalBlocksRead(hubvox_.Must("trace 256")); }

  testsupport::HubvoxProcess hubvox_;
  CHtmDoc* doc_ = nullptr;
  CHtmView* view_ = nullptr;
  testsupport::TempDir files_;
};

TEST_F(HtmViewTest, AWholeReadHoldsTheLockOnlyWhileItRunsAndSavesItsTrace) {
  hubvox_.Must("trace 256 prepare=800");
  EXPECT_FALSE(LockTakenSeenFromAnotherProcess());
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning) << ::testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(view_->Reader().LinkOpen());
  EXPECT_TRUE(LockTakenSeenFromAnotherProcess()) << "the drive is read under the trace lock";
  EXPECT_EQ(view_->StatusText(), LangText(kTextStartWaitTrigger));
  EXPECT_TRUE(view_->IsTimerRunning(kTimerHtmRead));
  ASSERT_TRUE(ReadEnded());

  EXPECT_FALSE(LockTakenSeenFromAnotherProcess()) << "the lock goes with the end of the read";
  EXPECT_FALSE(view_->Reader().LinkOpen());
  EXPECT_FALSE(view_->IsTimerRunning(kTimerHtmRead));
  EXPECT_EQ(view_->StatusText(), LangText(kTextStopped));
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), static_cast<uint32_t>(kSamples));
  const stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  EXPECT_EQ(+info.nTrgFound, 1);
  EXPECT_EQ(+info.nTrgPos, static_cast<uint32_t>(kPreTrigger)) << "the trigger sits at the drive's pre-trigger count";
  EXPECT_EQ(view_->GetGraph().GetTrgPntX(), kPreTrigger);
  EXPECT_EQ(+info.nSampleCount, static_cast<uint32_t>(kSamples));
  EXPECT_EQ(bHistTraceUnsaved.load(), 1);

  // The time cursor on sample 10, then on the last sample.
  view_->MoveTimeCursor(kScrollThumbTrack, 10);
  const int ms = GetSamplingMs(kModeHistorical);
  EXPECT_EQ(view_->ShownValues().cursorValue, std::to_string(10 * ms));
  const int32_t raw = GetModeTraceArea(kModeHistorical)->data[0][10];
  EXPECT_EQ(view_->ShownValues().a[0], std::to_string(raw / 2)) << "speed reference: Nmax/3000 of 1500";
  view_->MoveTimeCursor(kScrollBottom, 0);
  EXPECT_EQ(view_->ShownValues().cursorValue, std::to_string((kSamples - 1) * ms));
  view_->OnVerticalFit();
  shelltest::Pump(100);
  shelltest::SaveWindowPicture(view_->GetFrame(), testsupport::ArtifactFolder() + "trace-htmview.png");

  const std::string path = files_.file("read.HIM");
  messages_->QueueFile(path);
  view_->OnSaveTrace();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), TraceFileBytes(*GetTraceInfo(kModeHistorical), false));
  EXPECT_EQ(bHistTraceUnsaved.load(), 0);

  // The printed legend gives the trigger level with its value and unit; the
  // CSV export gives the span its grid is a tenth of.
  stWaveInfForPrint printed{};
  getWaveInfForPrint(kModeHistorical, &printed);
  EXPECT_TRUE(std::regex_match(std::string(printed.triggerLines[0]),
                               std::regex(R"(Trigger: Rising edge, level 50 \(750 \[r/min\]\))")))
      << printed.triggerLines[0];
  const std::string csv = files_.file("read.csv");
  messages_->QueueFile(csv);
  messages_->QueueAnswer(IDOK);  // yes, CSV
  doc_->SaveAs();
  const std::string text = platform::ReadWholeFile(csv).value_or("");
  const int span = GetTraceSpanMs(kModeHistorical);
  EXPECT_NE(text.find("Span [ms]," + std::to_string(span) + "\r\n"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("Grid [ms]," + std::to_string(span / 10) + "\r\n"), std::string::npos);
}

// The trigger of 750 r/min on the speed reference (Nmax/3000 with F03 =
// 1500) reaches the drive in the drive's own steps, so that the trace
// triggers where the window shows 750 r/min.
TEST_F(HtmViewTest, TheTriggerLevelReachesTheDriveInTheDrivesSteps) {
  hubvox_.SetCode(256, "F03", 1500);
  PressRead();
  ASSERT_TRUE(ReadEnded());
  EXPECT_EQ(tracewin::TriggerLevelSent(hubvox_.Must("trace 256")), 1500);
  const stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  ASSERT_EQ(+info.nTrgFound, 1);
  view_->MoveTimeCursor(kScrollThumbTrack, static_cast<int>(info.nTrgPos));
  EXPECT_EQ(view_->ShownValues().a[0], "750") << "the speed at the trigger";
}

TEST_F(HtmViewTest, AReadIsRefusedWhileAnotherProgramHoldsTheLock) {
  testsupport::HeldByAnotherProcess holder([] { return srvPrd_TraceLock(2) == 0; });
  ASSERT_TRUE(holder.Taken());
  messages_->Clear();
  PressRead();
  EXPECT_EQ(nHistReadState.load(), kTraceIdle);
  EXPECT_FALSE(view_->Reader().LinkOpen());
  bool named = false;
  for (const auto& shown : messages_->Messages()) named |= shown.request.text == LangText(24518);
  EXPECT_TRUE(named) << "the lock's status is told";
  EXPECT_TRUE(view_->Control(kCmdHtmRead)->IsEnabled()) << "a refused read leaves the button usable";
}

// The graph follows the window's size while the read's worker empties the
// area (round after round of a drive that is not ready) and fills it: it
// redraws what it had. The drive becomes ready only when the test has seen
// the worker go round, however slowly the window runs.
TEST_F(HtmViewTest, TheWindowIsResizedWhileAReadFillsTheArea) {
  hubvox_.Must("trace 256 prepare=3600000");
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning) << ::testing::PrintToString(messages_->TextIds());
  wxWindow* graph = view_->GetGraph().GetWindow();
  const wxSize size = graph->GetSize();
  int resizes = 0;
  auto resize = [&] { graph->SetSize(size.x - resizes++ % 2 * 40, size.y); };
  const int asked = BlocksRead();
  ASSERT_TRUE(shelltest::PumpUntil([&] { resize(); return BlocksRead() >= asked + 3; }, 20000));
  EXPECT_TRUE(view_->IsReading());
  hubvox_.Must("trace 256 prepare=0");
  ASSERT_TRUE(shelltest::PumpUntil([&] { resize(); return !view_->IsReading(); }, 20000));
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), static_cast<uint32_t>(kSamples));
}

TEST_F(HtmViewTest, TheArmedReadStartsAtItsTime) {
  hubvox_.Must("trace 256 prepare=800");
  const std::time_t at = std::time(nullptr) + 2;
  stAutoTraceSetting automatic;
  automatic.mode = kModeHistorical;
  automatic.on = 1;
  automatic.interval = static_cast<int32_t>(at);
  automatic.saveOn = 1;
  automatic.saveFile = files_.file("automatic.HIM");
  view_->Tables().setting.WriteAutoTrace(automatic);
  messages_->Clear();
  view_->ArmAutoTrace();
  EXPECT_TRUE(messages_->Saw(kTextArmed)) << ::testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(view_->IsAutoTraceArmed());
  EXPECT_TRUE(view_->IsTimerRunning(kTimerAutoTrace));
  EXPECT_FALSE(LockTakenSeenFromAnotherProcess()) << "arming gives the lock back";
  // The window thread is busy past the whole second of the start: the read
  // still starts at the next check.
  while (std::time(nullptr) <= at) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nHistReadState.load() == kTraceRunning; }, 6000));
  EXPECT_GE(std::time(nullptr), at);
  EXPECT_FALSE(view_->IsAutoTraceArmed());
  messages_->QueueFile(automatic.saveFile);
  ASSERT_TRUE(ReadEnded());
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), static_cast<uint32_t>(kSamples));
  // The end of the read saves: Save As offers the automatic-save file.
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  EXPECT_EQ(messages_->FileRequests()[0].fileName, "automatic.HIM");
  EXPECT_EQ(messages_->FileRequests()[0].folder, platform::FolderOf(automatic.saveFile));
  EXPECT_TRUE(std::filesystem::exists(automatic.saveFile));
}

TEST_F(HtmViewTest, PressingReadWhileArmedDisarms) {
  stAutoTraceSetting automatic;
  automatic.mode = kModeHistorical;
  automatic.on = 1;
  automatic.interval = static_cast<int32_t>(std::time(nullptr) + 60);
  view_->Tables().setting.WriteAutoTrace(automatic);
  view_->ArmAutoTrace();
  ASSERT_TRUE(view_->IsAutoTraceArmed());
  PressRead();
  EXPECT_FALSE(view_->IsAutoTraceArmed());
  EXPECT_FALSE(view_->IsTimerRunning(kTimerAutoTrace));
  EXPECT_EQ(nHistReadState.load(), kTraceIdle) << "the first press only disarms";
}

TEST_F(HtmViewTest, AStopDuringTheReadEndsItWithTheLinkClosed) {
  hubvox_.Must("trace 256 prepare=60000");
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning);
  shelltest::Pump(300);
  PressRead();
  EXPECT_EQ(nHistReadState.load(), kTraceIdle);
  EXPECT_FALSE(view_->IsReading());
  EXPECT_FALSE(view_->Reader().LinkOpen());
  EXPECT_FALSE(LockTakenSeenFromAnotherProcess());
  EXPECT_EQ(view_->StatusText(), LangText(kTextHtmReadStopped));
  EXPECT_FALSE(messages_->Saw(kTextHtmStopFailed));
  shelltest::Pump(200);  // nothing of the stopped read arrives later
  EXPECT_EQ(nHistReadState.load(), kTraceIdle);
}

// A read under way is printed, as it is saved, once it has ended.
TEST_F(HtmViewTest, AReadUnderWayIsNotPrinted) {
  hubvox_.Must("trace 256 prepare=60000");
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning);
  tracewin::ExpectEveryPrintRouteRefused();
  EXPECT_EQ(nHistReadState.load(), kTraceRunning) << "the read goes on";
}

TEST_F(HtmViewTest, SettingsCannotBeAppliedWhileAReadRuns) {
  hubvox_.Must("trace 256 prepare=60000");
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning);
  const int16_t analogBefore = GetWaveSetting(kModeHistorical)->nAnalogCh;
  shelltest::ModalScript script;
  bool okEnabled = true;
  script.Then([&](wxDialog* sheet) {
    GetTraceChTable(kModeHistorical)->nAnalogCh = 4;  // what the pages would change
    if (wxWindow* ok = sheet->FindWindow(wxID_OK)) okEnabled = ok->IsEnabled();
    shelltest::ClickButton(sheet, wxID_OK);  // refused: the sheet stays
    if (sheet->IsModal()) shelltest::ClickButton(sheet, wxID_CANCEL);
  });
  view_->OnTraceSettings();
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_FALSE(okEnabled) << "only Cancel closes the sheet during a read";
  EXPECT_EQ(+GetWaveSetting(kModeHistorical)->nAnalogCh, analogBefore) << "nothing of the sheet was applied";
  EXPECT_EQ(nHistReadState.load(), kTraceRunning) << "the read goes on";
  EXPECT_TRUE(view_->Reader().LinkOpen());
}

// Read/Stop pressed (Alt+R) in the middle of a read: a stopped read is no
// trace. The window then holds none, as a new window does: its range text
// and its bars (both disabled) say so, its status says the read was stopped
// and nothing kept, the read before it is gone too, and no route of Save
// finds anything to write; closing it asks nothing.
TEST_F(HtmViewTest, AReadStoppedByTheUserLeavesTheWindowWithoutATrace) {
  shelltest::MainFrame()->SetSize(800, 600);
  hubvox_.Must("timing on");
  wxWindow* form = view_->Form();
  auto range = [&] { return shelltest::Control<CReadoutField>(form, kCtlViewRange)->GetValue().utf8_string(); };
  wxScrollBar* viewBar = tracewin::Bar(form, kCtlHtmViewBar);
  wxScrollBar* cursorBar = tracewin::Bar(form, kCtlHtmCursorBar);
  ASSERT_NE(viewBar, nullptr);
  ASSERT_NE(cursorBar, nullptr);
  EXPECT_FALSE(cursorBar->IsEnabled()) << "a new window has nothing to measure";
  // What a window without a trace shows: the first span of its settings.
  const std::string freshRange = "0 ms - " + std::to_string(GetTraceSpanMs(kModeHistorical)) + " ms";
  shelltest::ClickButton(form, kCmdHtmRead);
  ASSERT_TRUE(ReadEnded());
  ASSERT_EQ(GetTraceSampleCount(kModeHistorical), static_cast<uint32_t>(kSamples));
  tracewin::Drag(viewBar, 200);
  ASSERT_NE(range(), freshRange) << "the whole read's trace scrolled";

  hubvox_.Fault("station=256", "delay=30");  // a read of many blocks
  const int before = BlocksRead();
  shelltest::ClickButton(form, kCmdHtmRead);
  ASSERT_EQ(nHistReadState.load(), kTraceRunning) << ::testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return BlocksRead() >= before + 8; }, 20000));
  EXPECT_TRUE(cursorBar->IsEnabled()) << "the whole read before";
  shelltest::PressAltKey(shelltest::MainFrame(), 'r');  // Read/Stop
  ASSERT_TRUE(ReadEnded());
  shelltest::Pump(200);  // nothing of the stopped read arrives later

  EXPECT_EQ(view_->StatusText(), LangText(kTextHtmReadStopped));
  EXPECT_FALSE(cursorBar->IsEnabled()) << "no cursor to move";
  EXPECT_FALSE(viewBar->IsEnabled()) << "nothing to scroll";
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), 0u);
  EXPECT_EQ(GetTraceInfo(kModeHistorical)->nSampleCount, 0u);
  EXPECT_EQ(range(), freshRange) << "the range of a window without a trace";
  EXPECT_TRUE(!viewBar->IsEnabled() || viewBar->GetRange() <= 1) << "nothing to scroll";
  tracewin::Scroll(viewBar, wxEVT_SCROLL_PAGEDOWN);
  EXPECT_EQ(range(), freshRange);
  EXPECT_LT(view_->GetGraph().GetTrgPntX(), 0) << "no trigger mark";
  EXPECT_FALSE(doc_->IsModified());
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-htm-stopped.png");
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));

  const std::string path = files_.file("stopped.HIM");
  const std::vector<std::pair<const char*, std::function<void()>>> saves = {
      {"Ctrl+S", [] { shelltest::PressControlKey(shelltest::MainFrame(), 's'); }},
      {"File > Save", [] { tracewin::MenuCommand(wxID_SAVE); }},
      {"File > Save As", [] { tracewin::MenuCommand(wxID_SAVEAS); }},
      {"the window's Save button", [&] { shelltest::ClickButton(form, kCmdHtmSave); }},
  };
  for (const auto& [route, save] : saves) {
    messages_->Clear();
    messages_->QueueFile(path);
    save();
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextNothingToSave}) << route;
    EXPECT_FALSE(std::filesystem::exists(path)) << route;
  }
  messages_->Clear();
  view_->GetFrame()->Close();
  EXPECT_TRUE(shelltest::PumpUntil([] { return App().GetDocManager()->GetDocumentsVector().empty(); }));
  EXPECT_TRUE(messages_->TextIds().empty()) << ::testing::PrintToString(messages_->TextIds());
  view_ = nullptr;
}

// After a trace file was opened and exported as CSV, a read the hung
// manager cuts short leaves a new trace, in no file yet: every route of
// Save asks for a name for it, and neither the trace file opened nor the
// export is touched.
TEST_F(HtmViewTest, SaveAfterACsvExportAndACutReadAsksForANewFile) {
  shelltest::MainFrame()->SetSize(800, 600);
  testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
  hubvox_.Must("timing on");
  wxWindow* form = view_->Form();
  shelltest::ClickButton(form, kCmdHtmRead);
  ASSERT_TRUE(ReadEnded());
  const std::string t1 = files_.file("t1.HIM");
  tracewin::SaveAsFromMenu(t1);
  ASSERT_TRUE(std::filesystem::exists(t1));

  messages_->Clear();
  messages_->QueueFile(t1);
  messages_->QueueAnswer(IDOK);  // take the stations connected now
  tracewin::MenuCommand(wxID_OPEN);
  ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextWithoutStations});
  const std::string csv = files_.file("t1b.csv");
  tracewin::SaveAsFromMenu(csv);
  ASSERT_TRUE(std::filesystem::exists(csv));

  hubvox_.Fault("station=256", "delay=30");
  const int before = BlocksRead();
  shelltest::ClickButton(form, kCmdHtmRead);
  ASSERT_EQ(nHistReadState.load(), kTraceRunning) << ::testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return BlocksRead() >= before + 8; }, 20000));
  {
    testsupport::FrozenHubvox frozen(hubvox_);
    ASSERT_TRUE(ReadEnded());
  }
  const uint32_t kept = GetTraceSampleCount(kModeHistorical);
  ASSERT_GT(kept, 0u);
  EXPECT_TRUE(doc_->IsModified());

  const std::vector<std::pair<const char*, std::function<void()>>> saves = {
      {"Ctrl+S", [] { shelltest::PressControlKey(shelltest::MainFrame(), 's'); }},
      {"File > Save", [] { tracewin::MenuCommand(wxID_SAVE); }},
  };
  const std::optional<std::string> opened = platform::ReadWholeFile(t1);
  const std::optional<std::string> exported = platform::ReadWholeFile(csv);
  for (const auto& [route, save] : saves) {
    SCOPED_TRACE(route);
    messages_->Clear();
    save();  // the file dialog is cancelled
    shelltest::Pump(50);
    ASSERT_EQ(messages_->FileRequests().size(), 1u) << ::testing::PrintToString(messages_->TextIds());
    EXPECT_NE(messages_->FileRequests()[0].fileName, "t1.HIM");
    EXPECT_EQ(platform::ReadWholeFile(t1), opened);
    EXPECT_EQ(platform::ReadWholeFile(csv), exported);
  }
  const std::string t2 = files_.file("t2.HIM");
  tracewin::SaveAsFromMenu(t2);
  tracewin::ExpectFileHoldsTheTrace(kModeHistorical, t2, 0);
  EXPECT_EQ(platform::ReadWholeFile(t1), opened);
}

// A stored trace opened from its file, kept with its own station (the user
// declines the stations connected now): shown whole with both time cursors,
// and printed one page per span.
TEST_F(HtmViewTest, AStoredTraceOpensWithItsOwnStation) {
  hubvox_.Must("trace 256 prepare=800");
  PressRead();
  ASSERT_TRUE(ReadEnded());
  const uint32_t stored = GetTraceSampleCount(kModeHistorical);
  ASSERT_EQ(stored, static_cast<uint32_t>(kSamples));
  view_->MoveTimeCursor(kScrollThumbTrack, 40);
  const MeasuredValues read = view_->ShownValues();
  ASSERT_NE(read.a[0], "0");
  const std::string path = files_.file("stored.HIM");
  ASSERT_EQ(SaveTraceFile(kModeHistorical, path), SaveOutcome::Saved);
  TraceUnsaved(kModeHistorical) = 0;
  // The connection list changed since the trace was recorded.
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "lift 4"}}, 1);

  messages_->Clear();
  messages_->QueueAnswer(IDCANCEL);  // keep the file's own station texts
  ASSERT_EQ(App().OpenDocumentFile(wxString::FromUTF8(path)), doc_) << "the open window takes the file";
  shelltest::Pump(100);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextWithoutStations}) << "asked once";
  EXPECT_FALSE(view_->IsStationOnline());
  auto* stations = dynamic_cast<wxChoice*>(view_->Control(kCtlStationList));
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->GetCount(), 1u);
  EXPECT_EQ(stations->GetString(0).utf8_string(), "No. 1[SIM] simulator");
  EXPECT_FALSE(stations->IsEnabled());
  EXPECT_FALSE(view_->Control(kCmdHtmRead)->IsEnabled()) << "a kept file trace is not read over";
  EXPECT_EQ(view_->StatusText(), LangText(kTextFromFile));
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), stored);
  EXPECT_EQ(view_->GetGraph().GetTrgPntX(), kPreTrigger) << "the file's trigger";
  view_->OnVerticalFit();

  // Time cursors A and B on samples 40 and 120.
  const int ms = GetSamplingMs(kModeHistorical);
  view_->MeasureDialog()->ChooseCursors(kCtlMeasureTimeA + 2);
  view_->MeasureDialog()->ChooseRadio(kShowA);
  view_->MoveTimeCursor(kScrollThumbTrack, 40);
  view_->MeasureDialog()->ChooseRadio(kShowB);
  view_->MoveTimeCursor(kScrollThumbTrack, 120);
  EXPECT_EQ(view_->GetGraph().GetCursolXdat(), 40 * ms);
  EXPECT_EQ(view_->GetGraph().GetCursolXdatB(), 120 * ms);
  EXPECT_EQ(view_->ShownValues().a[0], read.a[0]) << "the file shows what the read showed";
  EXPECT_EQ(view_->ShownValues().a[1], read.a[1]);
  shelltest::Pump(100);
  shelltest::SaveWindowPicture(view_->GetFrame(), testsupport::ArtifactFolder() + "trace-htmview-file.png");

  // One page per span of the shown trace, rounded up.
  const int span = GetTraceSpanMs(kModeHistorical);
  const int pages = static_cast<int>((stored * ms + span - 1) / span);
  ASSERT_GT(pages, 1);
  std::unique_ptr<wxPrintout> printout(view_->OnCreatePrintout());
  auto* trace = dynamic_cast<CTracePrintout*>(printout.get());
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->PageCount(), pages);
  EXPECT_TRUE(trace->HasPage(pages));
  EXPECT_FALSE(trace->HasPage(pages + 1));
}

// The manager ends or hangs while a read runs. The read keeps the samples
// that arrived as its trace, with their true count, and Save writes exactly
// these; a read that got none leaves nothing to save, not the trace read
// before it.
//
// The trigger the kept samples carry is the one they hold: the drive's
// trigger after its pre-trigger samples when they reach that far (the
// speed reference at 750 r/min there), none when they end before it. The
// graph, the trace file and the CSV export agree.
struct CutRead {
  const char* name;
  bool wholeReadFirst;  // a complete read before the one that is cut short
  int preparingMs;      // how long the drive prepares before its samples come
  bool kill;            // the manager killed; else hung (SIGSTOP)
  bool samplesKept;
  int preTrigger;       // where the drive's trigger lies in its trace
};

struct TriggerFields {
  int32_t found = -1;
  uint32_t position = 0;
  int16_t channel = -1;
};

// The trigger fields of a trace file's header.
TriggerFields FileTrigger(const std::string& path) {
  const std::string bytes = platform::ReadWholeFile(path).value_or("");
  TriggerFields t;
  if (bytes.size() < sizeof(stTraceInfo)) return t;
  std::memcpy(&t.found, bytes.data() + offsetof(stTraceInfo, nTrgFound), sizeof t.found);
  std::memcpy(&t.position, bytes.data() + offsetof(stTraceInfo, nTrgPos), sizeof t.position);
  std::memcpy(&t.channel, bytes.data() + offsetof(stTraceInfo, nTrgAnCh), sizeof t.channel);
  return t;
}

// The same fields of a CSV export.
TriggerFields CsvTrigger(const std::string& text) {
  TriggerFields t;
  std::smatch m;
  if (std::regex_search(text, m, std::regex("Trigger found,(-?\\d+)\r\n"))) t.found = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Trigger position,(\\d+)\r\n")))
    t.position = static_cast<uint32_t>(std::stoul(m[1]));
  if (std::regex_search(text, m, std::regex("Trigger channel,(-?\\d+)\r\n")))
    t.channel = static_cast<int16_t>(std::stoi(m[1]));
  return t;
}

void PrintTo(const CutRead& c, std::ostream* os) { *os << c.name; }

class HtmCutReadTest : public HtmViewTest, public ::testing::WithParamInterface<CutRead> {};

TEST_P(HtmCutReadTest, SaveWritesWhatTheCutReadReceived) {
  const CutRead& c = GetParam();
  // Short time-outs, so that a hung manager fails the read soon.
  testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
  shelltest::MainFrame()->SetSize(800, 600);
  hubvox_.Must("timing on");
  hubvox_.SetCode(256, "F03", 1500);
  GetWaveSetting(kModeHistorical)->nPreTrigger = static_cast<int16_t>(c.preTrigger);
  wxWindow* form = view_->Form();
  auto range = [&] { return shelltest::Control<CReadoutField>(form, kCtlViewRange)->GetValue().utf8_string(); };
  wxScrollBar* viewBar = tracewin::Bar(form, kCtlHtmViewBar);
  ASSERT_NE(viewBar, nullptr);
  const std::string freshRange = "0 ms - " + std::to_string(GetTraceSpanMs(kModeHistorical)) + " ms";
  if (c.wholeReadFirst) {
    PressRead();
    ASSERT_TRUE(ReadEnded());
    ASSERT_EQ(GetTraceSampleCount(kModeHistorical), static_cast<uint32_t>(kSamples));
    tracewin::Drag(viewBar, 200);
    ASSERT_NE(range(), freshRange) << "the whole read's trace scrolled";
  }
  hubvox_.Must("trace 256 prepare=" + std::to_string(c.preparingMs));
  hubvox_.Fault("station=256", "delay=30");  // a read of many blocks
  const int before = BlocksRead();
  PressRead();
  ASSERT_EQ(nHistReadState.load(), kTraceRunning) << ::testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return BlocksRead() >= before + 8; }, 10000));
  std::optional<testsupport::FrozenHubvox> frozen;
  if (c.kill) hubvox_.Kill();
  else frozen.emplace(hubvox_);
  ASSERT_TRUE(ReadEnded());
  EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << ::testing::PrintToString(messages_->TextIds());
  const uint32_t received = GetTraceSampleCount(kModeHistorical);
  EXPECT_EQ(received > 0, c.samplesKept) << received;
  EXPECT_LT(received, static_cast<uint32_t>(kSamples));
  EXPECT_EQ(GetTraceInfo(kModeHistorical)->nSampleCount, received);

  messages_->Clear();
  const std::string path = files_.file("cut.HIM");
  tracewin::SaveAsFromMenu(path);
  if (!c.samplesKept) {
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextNothingToSave});
    EXPECT_FALSE(std::filesystem::exists(path));
    // The window shows that it holds no trace, as after a stop.
    EXPECT_EQ(range(), freshRange) << "the range of a window without a trace";
    EXPECT_TRUE(!viewBar->IsEnabled() || viewBar->GetRange() <= 1) << "nothing to scroll";
    tracewin::Scroll(viewBar, wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(range(), freshRange);
    EXPECT_LT(view_->GetGraph().GetTrgPntX(), 0) << "no trigger mark";
    EXPECT_FALSE(doc_->IsModified());
    return;
  }
  tracewin::ExpectFileHoldsTheTrace(kModeHistorical, path, 0);
  const std::string csv = files_.file("cut.csv");
  tracewin::SaveAsFromMenu(csv);
  const std::string text = platform::ReadWholeFile(csv).value_or("");
  const std::vector<std::string> rows = tracewin::CsvRows(text);
  EXPECT_EQ(rows.size(), received);

  const bool held = received > static_cast<uint32_t>(c.preTrigger);
  const TriggerFields expected{held ? 1 : 0, held ? static_cast<uint32_t>(c.preTrigger) : 0u,
                               static_cast<int16_t>(held ? 1 : 0)};
  for (const auto& [where, got] : {std::pair{"file", FileTrigger(path)}, std::pair{"CSV", CsvTrigger(text)}}) {
    EXPECT_EQ(got.found, expected.found) << where << ", " << received << " samples";
    EXPECT_EQ(got.position, expected.position) << where;
    EXPECT_EQ(got.channel, expected.channel) << where;
  }
  EXPECT_EQ(view_->GetGraph().GetTrgPntX(), held ? c.preTrigger : -1) << "the graph's trigger mark";
  auto speed = [&](size_t row) { return std::stoi(tracewin::CsvColumn(rows.at(row), 1)); };
  if (held) {
    EXPECT_EQ(speed(static_cast<size_t>(c.preTrigger)), 750) << "the speed at the trigger";
    EXPECT_LT(speed(static_cast<size_t>(c.preTrigger) - 1), 750);
  } else {
    for (size_t k = 0; k < rows.size(); ++k) ASSERT_LT(speed(k), 750) << "row " << k << " before the trigger";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, HtmCutReadTest,
    ::testing::Values(CutRead{"KilledAfterAWholeRead", true, 0, true, true, kPreTrigger},
                      CutRead{"HungInTheFirstRead", false, 0, false, true, kPreTrigger},
                      CutRead{"KilledBeforeTheTrigger", false, 0, true, true, 400},
                      CutRead{"HungBeforeTheTrigger", true, 0, false, true, 400},
                      CutRead{"KilledWhileTheDrivePrepares", true, 60000, true, false, kPreTrigger},
                      CutRead{"HungWhileTheDrivePrepares", true, 60000, false, false, kPreTrigger}),
    [](const ::testing::TestParamInfo<CutRead>& info) { return std::string(info.param.name); });

}  // namespace
