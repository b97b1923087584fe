// The real-time window following a running trace of hubvox's drive at the
// line's own timing, in a main window of 800 x 600, read through the
// drive's trace buffer and by monitor polling: on every poll the cursor
// line, the "Cursor [ms]" box, the measurement page's time A and its
// figures name one and the same sample, from the first poll on and
// whichever page of the window is in front, and the CSV export after the
// trace ended (stopped, or ended by a failed link) holds those figures at
// those times.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "connectionfile.h"
#include "controls/readoutfield.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "paths.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracemeasuredlg.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;

constexpr int kStation = 256;
constexpr int kPolled = 0;
constexpr int kBuffer = 1;
constexpr int kMeasurementTab = 0;
constexpr int kGraphDisplayTab = 1;

// Every readout of the cursor at one moment.
struct Readout {
  int32_t line = 0;                 // the cursor line's time in ms
  int32_t ms = 0;                   // the trace's period as the window holds it
  std::string box, timeA;           // "Cursor [ms]", the measurement page's "A [ms]"
  std::vector<std::string> values;  // the A figures of the three channels
  int tab = kMeasurementTab;
};
void PrintTo(const Readout& r, std::ostream* os) {
  *os << "line " << r.line << " (" << r.ms << " ms a sample), box " << r.box << ", A " << r.timeA << ", values "
      << testing::PrintToString(r.values) << ", tab " << r.tab;
}

class TraceFollowTest : public shelltest::ShellTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kStation, "simulator"}}, 1);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    shelltest::MainFrame()->SetSize(800, 600);
    hubvox_.SetCode(kStation, "F03", 1500);
    hubvox_.Must("trace 256 clock=real");
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return (view_ = View()) != nullptr; }))
        << testing::PrintToString(messages_->TextIds());
    // Speed reference and motor speed, and the drive's FWD input, every
    // 10 ms through the drive's trace buffer or as fast as the line polls
    // them, without a trigger.
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nAnalogCh = 2;
    w.nDigitalCh = 1;
    w.nChKind[0] = w.nChKind[1] = kSlotAnalog;
    w.nChKind[2] = kSlotDigital;
    w.bySignalSel[0] = 0;
    w.bySignalSel[1] = 1;
    w.byFileNo[2] = 0;
    w.bySignalSel[2] = 0;
    w.nSamplingIdx = 3;
    w.nRealMethod = GetParam();
    for (int s = 0; s < kSlotCount; ++s) {
      w.nConnNo[s] = 1;
      w.nTrgOn[s] = 0;
    }
    view_->GetMeasureDlg()->ChooseCursors(kCtlMeasureTimeA);
  }
  void TearDown() override {
    if (view_ && nRealTraceState != kTraceIdle) StartOrStop();
    bRealTraceUnsaved = 0;
    ShutDown();
    nRealTraceState = kTraceIdle;
  }

  CRtmView* View() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CRtmDoc*>(doc)) return dynamic_cast<CRtmView*>(doc->GetFirstView());
    return nullptr;
  }

  // The Start / Stop button clicked.
  void StartOrStop() { shelltest::ClickButton(view_->GetForm(), kCtlStartStop); }

  Readout Read() {
    Readout r;
    r.line = view_->GetGraph().GetCursolXdat();
    r.ms = GetTraceInfo(kModeRealTime)->nSampleMs;
    auto* box = dynamic_cast<CReadoutField*>(view_->GetForm()->FindWindow(kCtlCursorPosition));
    r.box = box ? box->GetValue().utf8_string() : "(no box)";
    CTraceMeasureDlg& measure = *view_->GetMeasureDlg();
    r.timeA = tracewin::FieldText(&measure, kCtlMeasurePositionA);
    r.values = tracewin::ValuesA(measure, 3);
    r.tab = Tabs()->GetSelection();
    return r;
  }

  wxNotebook* Tabs() { return dynamic_cast<wxNotebook*>(view_->GetForm()->FindWindow(kCtlTabs)); }
  // A page of the window's tabs chosen, as a click on its tab chooses it.
  void ChooseTab(int page) {
    ASSERT_NE(Tabs(), nullptr);
    Tabs()->SetSelection(static_cast<size_t>(page));
  }

  // Readouts taken at every poll that moved the line, until count of them
  // were taken; the page of the window in front changes at the given counts.
  std::vector<Readout> Follow(size_t count, const std::vector<std::pair<size_t, int>>& tabChanges) {
    std::vector<Readout> readouts;
    // From the first poll that found samples on.
    EXPECT_TRUE(shelltest::PumpUntil([&] { return !Read().timeA.empty(); }, 15000));
    EXPECT_TRUE(shelltest::PumpUntil(
        [&] {
          const Readout r = Read();
          if (!readouts.empty() && r.line == readouts.back().line) return false;
          readouts.push_back(r);
          for (const auto& [at, page] : tabChanges)
            if (readouts.size() == at) {
              ChooseTab(page);
              // The figures the change shows name the line as it stands.
              readouts.push_back(Read());
            }
          return readouts.size() >= count;
        },
        30000))
        << "the line moved " << readouts.size() << " times";
    return readouts;
  }

  // Each readout names the time of the line in the box and in A, and its
  // figures are the CSV's for the line's sample (at that time, where the
  // trace kept the period it had then).
  void ExpectReadoutsAgree(const std::vector<Readout>& readouts, const std::string& csv) {
    const std::vector<std::string> rows = tracewin::CsvRows(platform::ReadWholeFile(csv).value_or(""));
    const std::string on = Services().Text(kTextDigitalOn), off = Services().Text(kTextDigitalOff);
    const int32_t finalMs = GetTraceInfo(kModeRealTime)->nSampleMs;
    for (const Readout& r : readouts) {
      SCOPED_TRACE(testing::PrintToString(r));
      const std::string time = std::to_string(r.line);
      EXPECT_EQ(r.box, time) << "the Cursor box";
      EXPECT_EQ(r.timeA, time) << "the measurement page's A";
      ASSERT_GT(r.ms, 0);
      EXPECT_EQ(r.line % r.ms, 0) << "on a sample";
      const size_t row = static_cast<size_t>(r.line / r.ms);
      ASSERT_LT(row, rows.size());
      if (r.ms == finalMs) {
        EXPECT_EQ(tracewin::CsvColumn(rows[row], 0), time);
      }
      ASSERT_EQ(r.values.size(), 3u);
      EXPECT_EQ(r.values[0], tracewin::CsvColumn(rows[row], 1)) << "speed reference";
      EXPECT_EQ(r.values[1], tracewin::CsvColumn(rows[row], 2)) << "motor speed";
      EXPECT_EQ(r.values[2], tracewin::CsvColumn(rows[row], 3) == "1" ? on : off) << "FWD";
    }
  }

  std::string ExportCsv(const std::string& name) {
    const std::string csv = files_.file(name);
    tracewin::SaveAsFromMenu(csv);
    EXPECT_TRUE(platform::FileExists(csv)) << testing::PrintToString(messages_->TextIds());
    return csv;
  }

  testsupport::HubvoxProcess hubvox_{[] {
    testsupport::HubvoxOptions options;
    options.lineTiming = true;
    return options;
  }()};
  testsupport::TempDir files_;
  CRtmView* view_ = nullptr;
};

// Poll after poll while the trace runs: on the measurement page, with the
// graph display page in front, and as the measurement page comes back.
TEST_P(TraceFollowTest, EveryReadoutOfTheCursorNamesTheLinesSampleOnEveryPoll) {
  StartOrStop();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceRunning; }, 10000))
      << testing::PrintToString(messages_->TextIds());
  const std::vector<Readout> readouts = Follow(24, {{8, kGraphDisplayTab}, {16, kMeasurementTab}});
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-follow-running-" +
                                                        std::to_string(GetParam()) + ".png");
  StartOrStop();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceIdle; }, 10000));
  ASSERT_GE(readouts.size(), 24u);
  const Readout stopped = Read();
  EXPECT_EQ(stopped.line, static_cast<int32_t>(GetTraceSampleCount(kModeRealTime) - 1) * stopped.ms)
      << "stopped, the cursor stands on the newest sample";
  std::vector<Readout> all = readouts;
  all.push_back(stopped);
  ExpectReadoutsAgree(all, ExportCsv("follow.csv"));
}

// A link that fails in the middle of the trace: the readouts agree up to
// the failure and after it, where the window reviews what arrived.
TEST_P(TraceFollowTest, TheReadoutsAgreeWhenTheLinkFailsMidTrace) {
  StartOrStop();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState == kTraceRunning; }, 10000))
      << testing::PrintToString(messages_->TextIds());
  std::vector<Readout> readouts = Follow(8, {});
  hubvox_.Fault("all", "noreply");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !view_->PollRunning(); }, 30000));
  EXPECT_TRUE(messages_->Saw(kTextTraceBroken)) << testing::PrintToString(messages_->TextIds());
  hubvox_.ClearFaults();
  const Readout ended = Read();
  EXPECT_EQ(ended.line, static_cast<int32_t>(GetTraceSampleCount(kModeRealTime) - 1) * ended.ms);
  readouts.push_back(ended);
  ExpectReadoutsAgree(readouts, ExportCsv("failed.csv"));
}

INSTANTIATE_TEST_SUITE_P(Methods, TraceFollowTest, testing::Values(kBuffer, kPolled),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == kBuffer ? "TraceBuffer" : "MonitorPolling");
                         });

}  // namespace
