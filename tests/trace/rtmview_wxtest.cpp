// The real-time trace window as the main window opens it, through hubvox's
// simulated drive: a trace-buffer trace with its trigger, followed live
// and stopped; monitor polling; the automatic trace that starts even after
// a missed second of its time and stops itself when
// the buffer is full and saves a file that loads back equal; a link that
// fails in the middle, and what Save writes of a trace it ended; a trace
// saved, closed and opened again.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/prntbase.h>

#include "connectionfile.h"
#include "controls/listprinter.h"
#include "controls/readoutfield.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "printdialog.h"
#include "profile.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/livetrace.h"
#include "trace/graphfamily.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/core/waveprintlayout.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"
#include "trace/tracemeasuredlg.h"
#include "tracewindowtest.h"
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

  // Starts a trace and lets it record at least n samples.
  bool Record(CRtmView* view, uint32_t n) {
    view->OnTraceStartStop();
    if (!Running(view)) {
      ADD_FAILURE() << "not started; messages " << testing::PrintToString(messages_->TextIds());
      return false;
    }
    return shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > n; }, 15000);
  }

  // The A values of the analog channels with time cursor A moved by its
  // bar to each position in turn.
  std::vector<std::vector<std::string>> FiguresAt(CRtmView* view, const std::vector<int>& positions) {
    CTraceMeasureDlg& measure = *view->GetMeasureDlg();
    measure.ChooseCursors(kCtlMeasureTimeA);
    std::vector<std::vector<std::string>> figures;
    for (int position : positions) {
      tracewin::Drag(tracewin::Bar(view->GetForm(), kCtlCursorBar), position);
      figures.push_back(tracewin::ValuesA(measure, GetWaveSetting(kModeRealTime)->nAnalogCh));
    }
    return figures;
  }

  std::string SaveAs(const std::string& name) {
    const std::string path = files_.file(name);
    tracewin::SaveAsFromMenu(path);
    EXPECT_TRUE(std::filesystem::exists(path)) << name << "; messages " << testing::PrintToString(messages_->TextIds());
    return path;
  }

  // The export holds the trace's samples, no more and no fewer, and the
  // speed reference of channel 1 as the window converts it (Nmax/3000 of 1500).
  void ExpectCsvHoldsTheTrace(const std::string& path) {
    const std::string text = platform::ReadWholeFile(path).value_or("");
    const uint32_t n = GetTraceSampleCount(kModeRealTime);
    EXPECT_NE(text.find("Samples," + std::to_string(n) + "\r\n"), std::string::npos) << path;
    const std::vector<std::string> rows = tracewin::CsvRows(text);
    ASSERT_EQ(rows.size(), n) << path;
    const stTraceArea& area = *GetModeTraceArea(kModeRealTime);
    for (uint32_t k = 0; k < n; k += 7)
      ASSERT_EQ(tracewin::CsvColumn(rows[k], 1), std::to_string(area.data[0][k] / 2)) << "row " << k;
  }

  testsupport::HubvoxProcess hubvox_;
  testsupport::ProgramFolderCopy program_;
  testsupport::TempDir files_;
};

TEST_F(RtmViewTest, ATriggeredTraceIsFollowedLiveAndStopped) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nTrgOn[0] = 1;
  w.nTrgCond[0] = 1;
  w.nTrgLevel[0] = 50;  // the speed reference at 750 r/min
  w.fTrgLevelValue[0] = 750.0f;
  w.nPreTrigger = 20;
  hubvox_.SetCode(256, "F03", 1500);
  view->OnTraceStartStop();
  ASSERT_TRUE(Running(view)) << testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(view->LinkOpen());
  EXPECT_EQ(tracewin::TriggerLevelSent(hubvox_.Must("trace 256")), 1500) << "in the drive's steps (Nmax/3000 of 1500)";
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 150; }, 15000));
  // The trigger mark stands where the drive put it: after the pre-trigger samples.
  EXPECT_EQ(view->GetGraph().GetTrgPntX(), 20);
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nTrgFound, 1);
  EXPECT_EQ(view->StatusText(), wxString::FromUTF8(Services().Text(kTextTracing)));
  // Tick by tick the readout names the time the cursor line stands at.
  auto* cursorField = dynamic_cast<CReadoutField*>(view->GetForm()->FindWindow(kCtlCursorPosition));
  ASSERT_NE(cursorField, nullptr);
  std::vector<std::string> lagging;
  std::set<int32_t> followed;
  EXPECT_TRUE(shelltest::PumpUntil(
      [&] {
        const int32_t line = view->GetGraph().GetCursolXdat();
        followed.insert(line);
        if (cursorField->GetValue() != wxString::Format("%d", line))
          lagging.push_back(cursorField->GetValue().utf8_string() + " at " + std::to_string(line));
        return followed.size() > 12;
      },
      15000));
  EXPECT_EQ(lagging, std::vector<std::string>{});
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
  // Stopped, the figures are those of the newest sample, where the cursor
  // stands.
  const int32_t newestMs =
      static_cast<int32_t>(GetTraceSampleCount(kModeRealTime) - 1) * GetTraceInfo(kModeRealTime)->nSampleMs;
  EXPECT_EQ(view->GetGraph().GetCursolXdat(), newestMs);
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
  auto* cursorField = dynamic_cast<CReadoutField*>(view->GetForm()->FindWindow(kCtlCursorPosition));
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

// Saved, closed and opened again, a trace shows and exports what it showed
// before. A trace started afterwards converts as the first did, and when
// the manager dies in the middle of it, Save writes its own samples with
// their count, not the count of the trace shown before.
// A trace is printed, as it is saved, once it has stopped: while it
// records, every route to a printout is refused with a word, and so is the
// Print of a preview that was open when it started (an automatic trace
// starts under one); that preview's page shows the word, not a part of
// the trace. Stopped, the same trace prints every page it holds and the
// time it was recorded.
TEST_F(RtmViewTest, ARecordingTraceIsPrintedWholeOnceItHasStopped) {
  testsupport::ScopedEnv home("HOME", files_.path());
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  GetWaveSetting(kModeRealTime)->nSpanIdx = 0;
  ASSERT_TRUE(Record(view, 20));
  view->OnTraceStartStop();
  tracewin::MenuCommand(wxID_PREVIEW);
  wxPreviewFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
  ASSERT_NE(preview, nullptr) << "the preview of the stopped trace opens";

  const int spanMs = GetTraceSpanMs(kModeRealTime);
  const int sampleMs = GetSamplingMs(kModeRealTime);
  ASSERT_TRUE(Record(view, static_cast<uint32_t>(2 * spanMs / sampleMs + 5)))
      << "more than two spans recorded: " << GetTraceSampleCount(kModeRealTime) << " of " << spanMs << " ms / "
      << sampleMs << " ms";
  messages_->Clear();
  {
    shelltest::PrintDialogAnswer dialog;
    wxCommandEvent click(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
    click.SetEventObject(preview->GetControlBar());
    preview->GetControlBar()->ProcessWindowEvent(click);
    shelltest::Pump(300);
    EXPECT_FALSE(dialog.Answered()) << "the preview's Print printed";
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextPrintRunning});
  }
  const std::string previewed = files_.file("previewed.ps");
  ASSERT_TRUE(PrintToPostScriptFile(*preview->GetControlBar()->GetPrintPreview()->GetPrintout(), wxString::FromUTF8(previewed)));
  const std::string page = testsupport::ReadFile(previewed);
  EXPECT_NE(page.find("Stop it before printing"), std::string::npos) << "the preview's page says why";
  EXPECT_EQ(page.find("/div]"), std::string::npos) << "no graph of the running trace";
  preview->Close(true);
  shelltest::Pump(100);

  tracewin::ExpectEveryPrintRouteRefused();
  EXPECT_TRUE(Running(view)) << "the trace records on";

  view->OnTraceStartStop();
  ASSERT_FALSE(Running(view));
  const int pages = PrintPageCount(GetTraceSampleCount(kModeRealTime), sampleMs, spanMs);
  ASSERT_GE(pages, 3);
  wxPrintData& data = shelltest::App().GetDocManager()->GetPageSetupDialogData().GetPrintData();
  shelltest::ChooseFilePrinter(data);
  messages_->Clear();
  shelltest::PrintDialogAnswer dialog;
  shelltest::PressControlKey(shelltest::MainFrame(), 'p');
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog.Answered(); }, 120000));
  const std::string printed = dialog.Offered().file;
  ASSERT_TRUE(shelltest::WaitForPrintedFile(printed)) << printed;
  EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(testsupport::PostScriptInkBoxes(printed).size(), static_cast<size_t>(pages)) << "every page of the trace";
  std::string recorded;
  for (const testsupport::PrintedText& t : testsupport::PdfTexts(printed))
    if (t.page == 1 && t.text.rfind("Recorded:", 0) == 0) recorded = t.text;
  EXPECT_GT(recorded.size(), std::string("Recorded:").size()) << "the time it was recorded: " << recorded;
}

TEST_F(RtmViewTest, AReopenedTraceShowsWhatItShowedAndTheNextOneSavesItsOwnSamples) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Record(view, 300));
  view->OnTraceStartStop();
  const uint32_t recorded = GetTraceSampleCount(kModeRealTime);
  const std::vector<int> positions = {0, 37, 150, static_cast<int>(recorded) - 1};
  const auto shown = FiguresAt(view, positions);
  const int32_t raw = GetModeTraceArea(kModeRealTime)->data[0][37];
  ASSERT_NE(raw, 0);
  EXPECT_EQ(shown[1][0], std::to_string(raw / 2)) << "speed reference: Nmax/3000 of 1500";
  const std::string csv = SaveAs("t1.csv");
  ExpectCsvHoldsTheTrace(csv);
  const std::string file = SaveAs("t1.RTM");

  view->GetFrame()->Close();
  CTavrelDocTemplate* kind = shelltest::App().FindTemplateByExt(shell::kExtRealTrace);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  messages_->QueueAnswer(IDOK);  // with the stations connected now
  ASSERT_NE(shelltest::App().OpenDocumentFile(wxString::FromUTF8(file)), nullptr);
  view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(GetTraceSampleCount(kModeRealTime), recorded);
  EXPECT_EQ(FiguresAt(view, positions), shown);
  EXPECT_EQ(GetGraphFloat(view->GetGraph(), "AxisYPScale", 1), 1500.0f) << "the speed scale";
  const std::string again = SaveAs("t2.csv");
  EXPECT_TRUE(platform::ReadWholeFile(again) == platform::ReadWholeFile(csv)) << "the export is the one made before";

  ASSERT_TRUE(Record(view, 60));
  hubvox_.Kill();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->PollRunning(); }, 20000));
  EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << testing::PrintToString(messages_->TextIds());
  const uint32_t received = GetTraceSampleCount(kModeRealTime);
  ASSERT_LT(received, recorded) << "the trace the link ended is the shorter";
  EXPECT_EQ(FiguresAt(view, {10})[0][0], std::to_string(GetModeTraceArea(kModeRealTime)->data[0][10] / 2))
      << "the live trace converts as before the file was shown";
  tracewin::ExpectFileHoldsTheTrace(kModeRealTime, SaveAs("t3.RTM"), view->Request().nBufferSize);
  ExpectCsvHoldsTheTrace(SaveAs("t3.csv"));
}

// A manager that stops answering in the first trace of the program: the
// samples that came before are the trace, to be saved and exported.
TEST_F(RtmViewTest, ATraceCutShortByAHungManagerIsSavedWithTheSamplesThatArrived) {
  testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Record(view, 40));
  testsupport::FrozenHubvox frozen(hubvox_);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->PollRunning(); }, 30000));
  EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(nRealTraceState.load(), kTraceIdle);
  ASSERT_GT(GetTraceSampleCount(kModeRealTime), 40u);
  const std::string file = SaveAs("cut.RTM");
  EXPECT_FALSE(messages_->Saw(kTextNothingToSave));
  tracewin::ExpectFileHoldsTheTrace(kModeRealTime, file, view->Request().nBufferSize);
  ExpectCsvHoldsTheTrace(SaveAs("cut.csv"));
}

// Traces that failed, in either window and in either order: a real-time
// trace cut short by a hung manager, and a historical read cut short the
// same way (or read whole). Once they are over, the trace library is free:
// the next real-time trace starts and records, and the window closed and
// opened again draws its empty graph with its grid.
struct FailedTraces {
  const char* name;
  bool realTimeFirst;
  bool historicalCut;  // else read whole
};
void PrintTo(const FailedTraces& c, std::ostream* os) { *os << c.name; }

class RtmAfterFailureTest : public RtmViewTest, public testing::WithParamInterface<FailedTraces> {
 protected:
  CHtmView* OpenHistorical() {
    auto* doc = dynamic_cast<CHtmDoc*>(
        shelltest::App().OpenNewDocument(shelltest::App().FindTemplateByExt(shell::kExtHistTrace)));
    if (doc == nullptr) return nullptr;
    tracewin::SetUpHistoricalSpeedChannels(50);
    return dynamic_cast<CHtmView*>(doc->GetFirstView());
  }

  int BlocksRead() { return tracewin::HistoricalBlocksRead(hubvox_.Must("trace 256")); }

  // Start clicked; the manager hangs once the trace has samples.
  void CutRealTime(CRtmView* view) {
    SCOPED_TRACE("real-time trace cut short");
    messages_->Clear();
    shelltest::ClickButton(view->GetForm(), kCtlStartStop);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Running(view); }, 10000))
        << testing::PrintToString(messages_->TextIds());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 40; }, 15000));
    {
      testsupport::FrozenHubvox frozen(hubvox_);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->PollRunning(); }, 30000));
    }
    EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << testing::PrintToString(messages_->TextIds());
    EXPECT_EQ(nRealTraceState.load(), kTraceIdle);
    EXPECT_GT(GetTraceSampleCount(kModeRealTime), 40u) << "the samples that arrived are kept";
  }

  // Read clicked; the manager hangs in the middle of the read, or not.
  void ReadHistorical(CHtmView* view, bool cut) {
    SCOPED_TRACE(cut ? "historical read cut short" : "historical read whole");
    messages_->Clear();
    hubvox_.Must("trace 256 prepare=0 length=512");
    if (cut) hubvox_.Fault("station=256", "delay=30");  // a read of many blocks
    const int before = BlocksRead();
    shelltest::ClickButton(view->Form(), kCmdHtmRead);
    ASSERT_TRUE(view->IsReading()) << testing::PrintToString(messages_->TextIds());
    if (cut) {
      ASSERT_TRUE(shelltest::PumpUntil([&] { return BlocksRead() >= before + 8; }, 10000));
      testsupport::FrozenHubvox frozen(hubvox_);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->IsReading(); }, 30000));
    }
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->IsReading(); }, 30000));
    hubvox_.ClearFaults();
    EXPECT_EQ(messages_->Saw(kTextTraceBroken), cut) << testing::PrintToString(messages_->TextIds());
    EXPECT_GT(GetTraceSampleCount(kModeHistorical), 0u);
  }
};

TEST_P(RtmAfterFailureTest, TheNextRealTimeTraceStartsOnceTheFailedOnesAreOver) {
  const FailedTraces& c = GetParam();
  // Short time-outs, so that the hung manager fails the traces soon.
  testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  shelltest::MainFrame()->SetSize(800, 600);
  hubvox_.SetCode(256, "F03", 1500);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nTrgOn[1] = 1;  // channel 2 triggers (motor speed rising through 300 r/min)
  w.nTrgCond[1] = 1;
  w.nTrgLevel[1] = 20;
  w.fTrgLevelValue[1] = 300.0f;
  CHtmView* historical = OpenHistorical();
  ASSERT_NE(historical, nullptr);
  if (c.realTimeFirst) {
    CutRealTime(view);
    ReadHistorical(historical, c.historicalCut);
  } else {
    ReadHistorical(historical, c.historicalCut);
    CutRealTime(view);
  }
  if (HasFatalFailure()) return;

  messages_->Clear();
  hubvox_.Must("clear");
  const uint32_t before = GetTraceSampleCount(kModeRealTime);
  shelltest::ClickButton(view->GetForm(), kCtlStartStop);
  EXPECT_FALSE(messages_->Saw(kTextWorkerBusy)) << "the library is free";
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Running(view); }, 10000))
      << testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 20; }, 15000));
  EXPECT_NE(GetTraceSampleCount(kModeRealTime), before);
  shelltest::ClickButton(view->GetForm(), kCtlStartStop);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceIdle && !view->PollRunning(); }, 10000));
  EXPECT_FALSE(WorkerFillsArea(kModeRealTime));

  // Both windows closed (the traces discarded) and the real-time one opened
  // again: its empty graph, with the grid, and a trace that starts.
  bRealTraceUnsaved = 0;
  bHistTraceUnsaved = 0;
  for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector()) doc->Modify(false);
  historical->GetFrame()->Close();
  view->GetFrame()->Close();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return View() == nullptr; }));
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return (view = View()) != nullptr; }));
  shelltest::Pump(200);
  EXPECT_EQ(GetTraceSampleCount(kModeRealTime), 0u) << "a new window holds no trace";
  EXPECT_EQ(tracewin::GridColumns(view->GetGraph().GetWindow()).size(), 9u) << "the empty graph's grid";
  shelltest::SaveWindowPicture(shelltest::MainFrame(),
                              testsupport::ArtifactFolder() + "trace-rtm-after-failure-" + c.name + ".png");
  messages_->Clear();
  shelltest::ClickButton(view->GetForm(), kCtlStartStop);
  EXPECT_FALSE(messages_->Saw(kTextWorkerBusy));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Running(view); }, 10000))
      << testing::PrintToString(messages_->TextIds());
}

INSTANTIATE_TEST_SUITE_P(Orders, RtmAfterFailureTest,
                         testing::Values(FailedTraces{"RealTimeCutThenHistoricalCut", true, true},
                                         FailedTraces{"HistoricalCutThenRealTimeCut", false, true},
                                         FailedTraces{"RealTimeCutThenHistoricalWhole", true, false}),
                         [](const testing::TestParamInfo<FailedTraces>& info) { return info.param.name; });

// The tests that click with the pointer, which every window test of a
// parallel run shares: each runs on a display of its own.
class RtmClickTest : public RtmViewTest {
 protected:
  void SetUp() override {
    if (!std::getenv("TAVREL_OWN_DISPLAY")) GTEST_SKIP() << "needs a display of its own";
    RtmViewTest::SetUp();
  }
};

// A trace that ends between two ticks of the poll (stopped by its button
// or its Alt letter, or ended by a link that fails) is drawn whole: at the
// main window's first size the plot reaches the newest sample the trace
// holds, and still does after Fit vertically and Copy graph, their buttons
// clicked.
TEST_F(RtmClickTest, AnEndedTraceIsDrawnToItsNewestSample) {
  struct Case {
    const char* name;
    int method;
    int end;  // 0 Start / Stop clicked, 1 Alt+A, 2 the drive stops answering
  };
  const Case cases[] = {{"trace buffer, Start / Stop clicked", 1, 0},
                        {"monitor polling, Alt+A", 0, 1},
                        {"trace buffer, the link fails", 1, 2}};
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  shelltest::MainFrame()->SetSize(800, 600);
  // The drive has samples at every read: the worker stores them back to
  // back, many between two ticks of the poll.
  hubvox_.Must("trace 256 clock=free");
  wxWindow* form = view->GetForm();
  CGrafel& graph = view->GetGraph();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hubvox_.Must("clear");
    GetWaveSetting(kModeRealTime)->nRealMethod = c.method;
    ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCtlStartStop)));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Running(view); }, 10000))
        << testing::PrintToString(messages_->TextIds());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 150; }, 15000));
    if (c.end == 0) ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCtlStartStop)));
    else if (c.end == 1) shelltest::PressAltKey(shelltest::MainFrame(), 'a');
    else hubvox_.Fault("all", "noreply");
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->PollRunning() && nRealTraceState == kTraceIdle; }, 20000));
    ASSERT_FALSE(WorkerFillsArea(kModeRealTime));
    shelltest::Pump(100);
    const int32_t n = static_cast<int32_t>(GetTraceSampleCount(kModeRealTime));
    ASSERT_EQ(+GetTraceInfo(kModeRealTime)->nSampleCount, static_cast<uint32_t>(n));
    EXPECT_EQ(graph.GetTraceDatOut(), n) << "the plot ends at the newest sample";
    EXPECT_EQ(graph.GetCursolXdat(), (n - 1) * GetTraceInfo(kModeRealTime)->nSampleMs) << "the cursor stands on it";
    if (c.end == 0)
      shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-rtm-ended-800.png");
    ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCmdYAdjust)));
    shelltest::Pump(200);
    EXPECT_EQ(graph.GetTraceDatOut(), n) << "after Fit vertically";
    ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCmdCopyGraph)));
    shelltest::Pump(200);
    EXPECT_EQ(graph.GetTraceDatOut(), n) << "after Copy graph";
  }
}

// Channel 1, the speed reference, triggers rising at 450 r/min with no
// sample before the trigger: the drive gets the level in its steps, and the
// trace starts at 450 r/min in the window's figures and in its CSV export.
TEST_F(RtmClickTest, ASpeedTriggerStartsTheTraceWhereTheWindowShowsItsLevel) {
  CRtmView* view = Open(1);
  ASSERT_NE(view, nullptr);
  shelltest::MainFrame()->SetSize(800, 600);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nTrgOn[0] = 1;
  w.nTrgCond[0] = 1;
  w.nTrgLevel[0] = 30;
  w.fTrgLevelValue[0] = 450.0f;
  w.nPreTrigger = 0;
  wxWindow* startStop = view->GetForm()->FindWindow(kCtlStartStop);
  ASSERT_TRUE(tracewin::ClickWithMouse(startStop));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Running(view); }, 10000)) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(tracewin::TriggerLevelSent(hubvox_.Must("trace 256")), 900) << "two steps a r/min";
  ASSERT_TRUE(shelltest::PumpUntil(
      [&] { return GetTraceInfo(kModeRealTime)->nTrgFound == 1 && GetTraceSampleCount(kModeRealTime) > 50; }, 15000));
  ASSERT_TRUE(tracewin::ClickWithMouse(startStop));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceIdle; }, 10000));
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nTrgPos, 0u);
  EXPECT_EQ(FiguresAt(view, {0})[0][0], "450") << "the trigger sample";
  const std::vector<std::string> rows = tracewin::CsvRows(platform::ReadWholeFile(SaveAs("level.csv")).value_or(""));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(tracewin::CsvColumn(rows[0], 1), "450");
}

// Polled at the line's own timing, the drive cannot be read every 10 ms:
// the trace takes the period its link keeps. After Stop the cursor's time
// of the newest sample agrees with the clock within a poll, the CSV export
// ends at that time, the trace saved and opened again shows it too, and
// the settings' page shows that period in its disabled sampling box.
TEST_F(RtmClickTest, APolledTraceTakesThePeriodItsLinkKeeps) {
  CRtmView* view = Open(0);
  ASSERT_NE(view, nullptr);
  shelltest::MainFrame()->SetSize(800, 600);
  hubvox_.Must("timing on");
  wxWindow* form = view->GetForm();
  auto* cursorField = dynamic_cast<CReadoutField*>(form->FindWindow(kCtlCursorPosition));
  ASSERT_NE(cursorField, nullptr);
  // The first sample is taken after the click and before it is seen, the
  // last before the stop is seen.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point starting = Clock::now();
  ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCtlStartStop)));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return GetTraceSampleCount(kModeRealTime) > 0; }, 10000))
      << testing::PrintToString(messages_->TextIds());
  const Clock::time_point seen = Clock::now();
  shelltest::Pump(3000);
  const Clock::time_point stopping = Clock::now();
  ASSERT_TRUE(tracewin::ClickWithMouse(form->FindWindow(kCtlStartStop)));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceIdle; }, 10000));
  const Clock::time_point stopped = Clock::now();
  auto ms = [](Clock::duration d) {
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  const uint32_t n = GetTraceSampleCount(kModeRealTime);
  const int period = GetTraceInfo(kModeRealTime)->nSampleMs;
  EXPECT_GT(period, 10) << "the line's period";
  const int32_t newest = static_cast<int32_t>(n - 1) * period;
  EXPECT_EQ(cursorField->GetValue(), wxString::Format("%d", newest)) << "the cursor on the newest sample";
  EXPECT_LE(newest, ms(stopped - starting) + 20) << n << " samples " << period << " ms apart";
  EXPECT_GE(newest, ms(stopping - seen) - period - 50) << n << " samples " << period << " ms apart";
  const std::vector<std::string> rows = tracewin::CsvRows(platform::ReadWholeFile(SaveAs("polled.csv")).value_or(""));
  ASSERT_EQ(rows.size(), n);
  EXPECT_EQ(tracewin::CsvColumn(rows.back(), 0), std::to_string(newest));

  shelltest::ModalScript script;
  script.Then([&](wxDialog* dialog) {
    auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SelectPage(sheet->PageCount() - 1));
    auto* sampling = dynamic_cast<wxChoice*>(sheet->Page(sheet->PageCount() - 1)->FindWindow(kCtlRealSampling));
    ASSERT_NE(sampling, nullptr);
    EXPECT_FALSE(sampling->IsEnabled());
    EXPECT_EQ(sampling->GetStringSelection(), wxString::Format("%d ms", period));
    shelltest::Pump(100);
    shelltest::SaveWindowPicture(sheet, testsupport::ArtifactFolder() + "trace-rtm-polled-settings.png");
    shelltest::ClickButton(sheet, wxID_CANCEL);
  });
  // Clicked where the user sees it, scrolled into view if it were not.
  wxWindow* settings = form->FindWindow(kCtlSettings);
  std::string why;
  ASSERT_TRUE(tracewin::ScrollIntoViewWithMouse(settings, &why)) << why;
  ASSERT_TRUE(tracewin::ClickWithMouse(settings));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }, 10000));

  const std::string file = SaveAs("polled.RTM");
  view->GetFrame()->Close();
  CTavrelDocTemplate* kind = shelltest::App().FindTemplateByExt(shell::kExtRealTrace);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  messages_->QueueAnswer(IDOK);
  ASSERT_NE(shelltest::App().OpenDocumentFile(wxString::FromUTF8(file)), nullptr);
  view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(GetTraceSampleCount(kModeRealTime), n);
  FiguresAt(view, {static_cast<int>(n) - 1});
  cursorField = dynamic_cast<CReadoutField*>(view->GetForm()->FindWindow(kCtlCursorPosition));
  ASSERT_NE(cursorField, nullptr);
  EXPECT_EQ(cursorField->GetValue(), wxString::Format("%d", newest)) << "opened again";
}

}  // namespace
