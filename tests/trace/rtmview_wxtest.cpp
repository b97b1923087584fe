// The real-time trace window as the main window opens it, through hubvox's
// simulated drive: a trace-buffer trace with its trigger, followed live
// and stopped; monitor polling; the automatic trace that starts even after
// a missed second of its time and stops itself when
// the buffer is full and saves a file that loads back equal; a link that
// fails in the middle.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "profile.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/livetrace.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "tracvel.h"

namespace {

using namespace trace;

class RtmViewTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    // The copied program folder holds no libraries; the graph control is the installed one.
    std::filesystem::create_symlink(testsupport::InstalledProgramFolder() + "libgrafel.so", program_.file("libgrafel.so"));
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
  }
  void TearDown() override {
    if (CRtmView* view = View(); view && nRealTraceState != kTraceIdle) view->OnTraceStartStop();
    bRealTraceUnsaved = 0;  // nothing to ask when the program ends
    ShutDown();
    nRealTraceState = kTraceIdle;
  }

  CRtmView* View() {
    if (!started_) return nullptr;
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CRtmDoc*>(doc)) return dynamic_cast<CRtmView*>(doc->GetFirstView());
    return nullptr;
  }

  // The window opened by the main window's command, with channels 1 and 2
  // of the simulated drive and the first of its input terminals (FWD).
  CRtmView* Open(int method) {
    if (!Start()) return nullptr;
    shelltest::MainFrame()->SetSize(1280, 1000);  // a user's screen
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
    if (!shelltest::PumpUntil([&] { return View() != nullptr; })) {
      ADD_FAILURE() << "no window; messages " << testing::PrintToString(messages_->TextIds());
      return nullptr;
    }
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nAnalogCh = 2;
    w.nDigitalCh = 1;
    w.nChKind[0] = w.nChKind[1] = kSlotAnalog;
    w.nChKind[2] = kSlotDigital;
    w.bySignalSel[0] = 0;
    w.bySignalSel[1] = 1;
    w.byFileNo[2] = 0;
    w.bySignalSel[2] = 0;  // bit 0 of the input terminals: FWD
    w.nSamplingIdx = 3;  // 10 ms
    w.nSpanIdx = 3;
    w.nRealMethod = method;
    for (int s = 0; s < kSlotCount; ++s) w.nConnNo[s] = 1;
    hubvox_.Must("trace 256 clock=real");
    return View();
  }

  bool Running(CRtmView* view) { return view->PollRunning() && nRealTraceState == kTraceRunning; }

  testsupport::HubvoxProcess hubvox_;
  testsupport::ProgramFolderCopy program_;
};

TEST_F(RtmViewTest, ATriggeredTraceIsFollowedLiveAndStopped) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nTrgOn[0] = 1;
  w.nTrgCond[0] = 1;
  w.nTrgLevel[0] = 10;
  w.fTrgLevelValue[0] = 100.0f;
  w.nPreTrigger = 20;
  view->OnTraceStartStop();
  ASSERT_TRUE(Running(view)) << testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(view->LinkOpen());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 150; }, 15000));
  // The trigger mark stands where the drive put it: after the pre-trigger samples.
  EXPECT_EQ(view->GetGraph().GetTrgPntX(), 20);
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nTrgFound, 1);
  EXPECT_EQ(view->StatusText(), wxString::FromUTF8(Services().Text(kTextTracing)));
  shelltest::Pump(600);  // the lamp has changed at least once
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "trace-realtime-running.png"));
  view->OnTraceStartStop();
  EXPECT_FALSE(view->PollRunning());
  EXPECT_FALSE(view->LinkOpen());
  EXPECT_FALSE(WorkerFillsArea(kModeRealTime));
  EXPECT_EQ(nRealTraceState.load(), kTraceIdle);
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nValid, 1);
  EXPECT_FALSE(view->LampLit());
  EXPECT_EQ(view->StatusText(), wxString::FromUTF8(Services().Text(kTextStopped)));
  // While it followed, the figures kept up a few times a second; stopped,
  // they are those of the newest sample, where the cursor stands.
  const int32_t newestMs =
      static_cast<int32_t>(GetTraceSampleCount(kModeRealTime) - 1) * GetTraceInfo(kModeRealTime)->nSampleMs;
  EXPECT_EQ(view->GetGraph().GetCursolXdat(), newestMs);
  auto* cursorField = dynamic_cast<wxTextCtrl*>(view->GetForm()->FindWindow(kCtlCursorPosition));
  ASSERT_NE(cursorField, nullptr);
  EXPECT_EQ(cursorField->GetValue(), wxString::Format("%d", newestMs));
  shelltest::Pump(200);
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "trace-realtime-stopped.png"));
  // The next press starts a new trace over the old samples.
  view->OnTraceStartStop();
  EXPECT_TRUE(Running(view));
  view->OnTraceStartStop();
}

// At the drive's fastest sampling the worker stores samples back to back
// while the poll draws them and the figures read them and the ring moves on.
TEST_F(RtmViewTest, AFastTraceIsFollowedWhileTheWorkerKeepsFillingTheArea) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  GetWaveSetting(kModeRealTime)->nSamplingIdx = 0;  // 1 ms
  hubvox_.Must("trace 256 clock=free");
  view->OnTraceStartStop();
  ASSERT_TRUE(Running(view)) << testing::PrintToString(messages_->TextIds());
  uint32_t most = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until && Running(view)) {
    shelltest::Pump(50);
    most = std::max(most, GetTraceSampleCount(kModeRealTime));
  }
  EXPECT_TRUE(Running(view)) << testing::PrintToString(messages_->TextIds());
  EXPECT_GT(most, 500u);
  view->OnTraceStartStop();
  EXPECT_FALSE(WorkerFillsArea(kModeRealTime));
  const int32_t newestMs =
      static_cast<int32_t>(GetTraceSampleCount(kModeRealTime) - 1) * GetTraceInfo(kModeRealTime)->nSampleMs;
  auto* cursorField = dynamic_cast<wxTextCtrl*>(view->GetForm()->FindWindow(kCtlCursorPosition));
  ASSERT_NE(cursorField, nullptr);
  EXPECT_EQ(cursorField->GetValue(), wxString::Format("%d", newestMs));
}

TEST_F(RtmViewTest, MonitorPollingReadsMonitorCodesOnly) {
  CRtmView* view = Open(0);
  ASSERT_NE(view, nullptr);
  view->OnTraceStartStop();
  ASSERT_TRUE(Running(view)) << testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 5; }, 10000));
  view->OnTraceStartStop();
  const std::string trace = hubvox_.Must("trace 256");
  EXPECT_NE(trace.find("param=0"), std::string::npos) << trace;
  EXPECT_NE(trace.find("start=0"), std::string::npos) << trace;
  EXPECT_FALSE(view->LinkOpen());
}

TEST_F(RtmViewTest, TheAutomaticTraceStopsWhenFullAndSavesAFileThatLoadsBackEqual) {
  // A small buffer fills in about a second at 1 ms.
  platform::Profile::Write(program_.file("Kemrin.INI"), "Trace", "Real_Max_Trace_ByteSize", "4000");
  const std::string file = registry_.settingsFolder() + "auto.RTM";
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  GetWaveSetting(kModeRealTime)->nSamplingIdx = 0;
  hubvox_.Must("trace 256 clock=free");
  const long long at = static_cast<long long>(std::time(nullptr)) + 2;
  WriteSetting("Trace_Auto", "Real_AutoTrace", "1");
  WriteSetting("Trace_Auto", "Real_AutoTime", std::to_string(at).c_str());
  WriteSetting("Trace_Auto", "Real_AutoSave", "1");
  WriteSetting("Trace_Auto", "Real_AutoSaveFile", file.c_str());
  ASSERT_TRUE(view->SetUpAutomaticTrace());
  EXPECT_TRUE(messages_->Saw(kTextArmed)) << testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(view->AutoTraceArmed());
  EXPECT_FALSE(view->LinkOpen());
  // The window thread is busy past the whole second of the start: the trace
  // still starts at the next check.
  while (static_cast<long long>(std::time(nullptr)) <= at) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // (The drive filled its buffer meanwhile: the trace may be over at once.)
  ASSERT_TRUE(shelltest::PumpUntil(
      [&] { return nRealTraceState == kTraceRunning || std::filesystem::exists(file); }, 8000))
      << testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceIdle && std::filesystem::exists(file); }, 15000))
      << testing::PrintToString(messages_->TextIds());
  shelltest::Pump(200);
  const uint32_t saved = GetTraceInfo(kModeRealTime)->nSampleCount;
  ASSERT_GT(saved, 100u);
  std::vector<int32_t> first(GetModeTraceArea(kModeRealTime)->data[0], GetModeTraceArea(kModeRealTime)->data[0] + saved);
  ASSERT_EQ(LoadTraceFile(kModeRealTime, file, 4000), LoadOutcome::Loaded);
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nSampleCount, saved);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), GetModeTraceArea(kModeRealTime)->data[0]));
  EXPECT_EQ(+view->Request().bStopWhenFull, 0);
}

TEST_F(RtmViewTest, ALinkThatFailsStopsTheTraceAndLeavesNothingLocked) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  view->OnTraceStartStop();
  ASSERT_TRUE(Running(view));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 20; }, 10000));
  hubvox_.Fault("all", "noreply");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->PollRunning(); }, 20000));
  EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(nRealTraceState.load(), kTraceIdle);
  EXPECT_FALSE(view->LinkOpen());
  int owner = 0;
  EXPECT_EQ(TrgTraceLock(&owner), 0);
  TrgTraceUnlock();
}

}  // namespace
