// Both trace windows at 800 x 600 against hubvox's simulated drive, its
// line timing on: a trace read or started from the drive is a new trace in
// no file until the user names one. Whatever file the window had (a trace
// file opened, one the trace was saved to, a CSV export) and however the
// new trace ended (read whole or stopped when it held samples, cut short
// by a link that fails, the historical Read/Stop that keeps nothing), each
// route of Save (Ctrl+S, File > Save, the tool bar's Save) and the
// questions of the window's close and the program's end ask for a name or
// find nothing to save; none writes over the earlier file, whose bytes
// stay as they were, and neither the question nor the printed page names
// it.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "paths.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmview.h"
#include "trace/rtmview.h"
#include "trace/tracedoc.h"
#include "tracewindowtest.h"
#include "tracvel.h"

namespace {

using namespace trace;
using shelltest::App;
using shelltest::MainFrame;
using shelltest::PumpUntil;

constexpr int kStation = 256;
constexpr int kHistSamples = 512;

enum class Earlier { OpenedFile, SavedFile, CsvExport };
enum class Ending { Whole, CutByTheLink, Stopped };

struct Case {
  std::string name;
  int mode;
  Earlier earlier;
  Ending ending;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The file the printed page names.
std::string PrintedFile(int mode) {
  stWaveInfForPrint print{};
  getWaveInfForPrint(static_cast<short>(mode), &print);
  return std::string(print.fileName, strnlen(print.fileName, sizeof print.fileName));
}

// When the printed page says the trace was recorded.
std::string PrintedStamp(int mode) {
  stWaveInfForPrint print{};
  getWaveInfForPrint(static_cast<short>(mode), &print);
  return std::string(print.timeStamp, strnlen(print.timeStamp, sizeof print.timeStamp));
}

class NewTraceTest : public shelltest::ShellTest, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kStation, "simulator"}}, 1);
    // A link that fails is given up at once: no retries, the shortest time-out.
    testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    MainFrame()->SetSize(800, 600);
    hubvox_.Must("trace 256 prepare=0 length=" + std::to_string(kHistSamples));
    mode_ = GetParam().mode;
  }
  void TearDown() override {
    for (int m : {kModeHistorical, kModeRealTime}) {
      TraceRunState(m) = kTraceIdle;
      TraceUnsaved(m) = 0;
    }
  }

  bool RealTime() const { return IsRealTime(mode_); }
  const char* Ext() const { return RealTime() ? shell::kExtRealTrace : shell::kExtHistTrace; }
  CTavrelDocTemplate* Kind() const { return App().FindTemplateByExt(Ext()); }
  CTraceDoc* Doc() const {
    return MainFrame() ? dynamic_cast<CTraceDoc*>(Kind()->FirstDocument()) : nullptr;
  }
  wxWindow* Form() const {
    CTraceDoc* doc = Doc();
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    if (auto* rtm = dynamic_cast<CRtmView*>(view)) return rtm->GetForm();
    if (auto* htm = dynamic_cast<CHtmView*>(view)) return htm->Form();
    return nullptr;
  }
  bool Busy() const {
    if (RealTime()) return nRealTraceState.load() != kTraceIdle;
    auto* view = dynamic_cast<CHtmView*>(Doc()->GetFirstView());
    return view && view->IsReading();
  }

  // The window's own command button, clicked as it stands.
  void Click(int id) {
    wxWindow* button = Form() ? Form()->FindWindow(id) : nullptr;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << id;
    shelltest::ClickButton(Form(), id);
  }
  int StartStop() const { return RealTime() ? kCtlStartStop : kCmdHtmRead; }

  void OpenWindow() {
    shelltest::PostCommand(MainFrame(), RealTime() ? shell::kCmdRealTrace : shell::kCmdHistTrace);
    ASSERT_TRUE(PumpUntil([&] { return Form() != nullptr; }, 8000));
    SetUpChannels();
  }

  // Settings a trace of the sample drive takes at once: the historical read
  // triggers on the speed, the real-time trace polls the drive.
  void SetUpChannels() {
    if (!RealTime()) {
      tracewin::SetUpHistoricalSpeedChannels(20);
      return;
    }
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nRealMethod = 0;
    w.nSamplingIdx = 3;
    for (int s = 0; s < kSlotCount; ++s) w.nConnNo[s] = 1;
  }

  // A trace taken with the window's button: read whole, or the real-time
  // trace stopped once it holds samples.
  void TakeWholeTrace() {
    Click(StartStop());
    ASSERT_TRUE(Busy()) << testing::PrintToString(messages_->TextIds());
    if (RealTime()) {
      ASSERT_TRUE(PumpUntil([] { return GetTraceSampleCount(kModeRealTime) > 20; }, 15000));
      Click(StartStop());
    }
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 30000)) << testing::PrintToString(messages_->TextIds());
    ASSERT_GT(GetTraceSampleCount(mode_), 0u);
  }

  // A trace cut short by a link that stops answering after samples came.
  void TakeCutTrace() {
    if (!RealTime()) hubvox_.Fault("station=256", "delay=30");
    const int blocks = tracewin::HistoricalBlocksRead(hubvox_.Must("trace 256"));
    Click(StartStop());
    ASSERT_TRUE(Busy()) << testing::PrintToString(messages_->TextIds());
    if (RealTime()) {
      ASSERT_TRUE(PumpUntil([] { return GetTraceSampleCount(kModeRealTime) > 20; }, 15000));
    } else {
      ASSERT_TRUE(PumpUntil([&] { return tracewin::HistoricalBlocksRead(hubvox_.Must("trace 256")) >= blocks + 4; },
                            20000));
    }
    hubvox_.Fault("station=256", "noreply");
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 30000));
    ASSERT_GT(GetTraceSampleCount(mode_), 0u) << "the samples before the failure are the trace";
    hubvox_.Must("clear");
  }

  // The historical Read/Stop keeps nothing; the real-time Stop keeps what
  // arrived.
  void TakeStoppedTrace() {
    if (!RealTime()) hubvox_.Must("trace 256 prepare=60000");
    Click(StartStop());
    ASSERT_TRUE(Busy()) << testing::PrintToString(messages_->TextIds());
    if (RealTime()) ASSERT_TRUE(PumpUntil([] { return GetTraceSampleCount(kModeRealTime) > 5; }, 15000));
    else shelltest::Pump(300);
    Click(StartStop());
    ASSERT_TRUE(PumpUntil([&] { return !Busy(); }, 20000));
    if (!RealTime()) { EXPECT_EQ(GetTraceSampleCount(mode_), 0u); }
  }

  // The earlier file of the case, its bytes and the name the window had.
  void MakeEarlierFile(Earlier earlier) {
    OpenWindow();
    TakeWholeTrace();
    const bool csv = earlier == Earlier::CsvExport;
    earlier_ = files_.file(std::string("earlier") + (csv ? ".csv" : Ext()));
    tracewin::SaveAsFromMenu(earlier_);
    ASSERT_TRUE(std::filesystem::exists(earlier_)) << testing::PrintToString(messages_->TextIds());
    if (earlier == Earlier::OpenedFile) {
      shelltest::PressControlKey(MainFrame(), 'w');
      ASSERT_TRUE(PumpUntil([&] { return !Kind()->HasOpenDocument(); }));
      messages_->QueueFile(earlier_);
      messages_->QueueAnswer(IDOK);  // with the stations connected now
      tracewin::MenuCommand(wxID_OPEN);
      ASSERT_TRUE(PumpUntil([&] { return Form() != nullptr; }));
      ASSERT_EQ(Doc()->GetFilename(), wxString::FromUTF8(earlier_));
      SetUpChannels();
    }
    bytes_ = platform::ReadWholeFile(earlier_);
    ASSERT_TRUE(bytes_.has_value());
  }

  void ExpectEarlierFileAsItWas() {
    EXPECT_EQ(platform::ReadWholeFile(earlier_), bytes_) << earlier_ << " was written over";
  }

  int mode_ = kModeHistorical;
  std::string earlier_;
  std::optional<std::string> bytes_;
  testsupport::TempDir files_;
  testsupport::HubvoxProcess hubvox_{[] {
    testsupport::HubvoxOptions options;
    options.lineTiming = true;
    return options;
  }()};
};

TEST_P(NewTraceTest, EveryRouteOfSaveAsksForANameAndLeavesTheEarlierFile) {
  const Case& c = GetParam();
  MakeEarlierFile(c.earlier);
  const std::string earlierName = platform::FileNameOf(earlier_);
  switch (c.ending) {
    case Ending::Whole: TakeWholeTrace(); break;
    case Ending::CutByTheLink: TakeCutTrace(); break;
    case Ending::Stopped: TakeStoppedTrace(); break;
  }
  if (HasFatalFailure()) return;
  const bool held = GetTraceSampleCount(mode_) > 0;
  EXPECT_EQ(held, RealTime() || c.ending != Ending::Stopped);
  EXPECT_TRUE(Doc()->GetFilename().empty()) << Doc()->GetFilename();
  EXPECT_EQ(Doc()->GetTitle().utf8_string().find("earlier"), std::string::npos) << Doc()->GetTitle();
  // The printed page says what the window holds, alike in both windows.
  EXPECT_EQ(PrintedFile(mode_), LangText(kTextPrintNoFile));
  EXPECT_EQ(PrintedStamp(mode_).empty(), !held) << PrintedStamp(mode_);

  struct Route {
    const char* name;
    std::function<void()> save;
    bool asks;  // a question before the file dialog
  };
  const std::vector<Route> routes = {
      {"Ctrl+S", [] { shelltest::PressControlKey(MainFrame(), 's'); }, false},
      {"File > Save", [] { tracewin::MenuCommand(wxID_SAVE); }, false},
      {"the tool bar's Save",
       [] {
         wxToolBar* tools = MainFrame()->GetToolBar();
         ASSERT_TRUE(tools && tools->GetToolEnabled(wxID_SAVE));
         tools->OnLeftClick(wxID_SAVE, false);
       },
       false},
      {"the window's close (Ctrl+W)", [] { shelltest::PressControlKey(MainFrame(), 'w'); }, true},
      {"the program's end (Ctrl+Q)", [] { shelltest::PressControlKey(MainFrame(), 'q'); }, true},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    ASSERT_NE(Doc(), nullptr);
    messages_->Clear();
    if (route.asks) messages_->QueueAnswer(IDYES);  // save it? yes; the file dialog is then cancelled
    route.save();
    shelltest::Pump(100);
    ExpectEarlierFileAsItWas();
    if (!held) {
      // Nothing to save: Save says so, the close and the end ask nothing.
      if (route.asks) {
        EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
        EXPECT_TRUE(PumpUntil([&] { return !Kind()->HasOpenDocument(); })) << "the window goes";
        return;
      }
      EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextNothingToSave});
      EXPECT_TRUE(messages_->FileRequests().empty());
      continue;
    }
    if (route.asks) {
      ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion});
      EXPECT_EQ(messages_->Messages()[0].request.text.find(earlierName), std::string::npos)
          << messages_->Messages()[0].request.text;
    } else {
      EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    }
    ASSERT_EQ(messages_->FileRequests().size(), 1u) << "a name is asked";
    EXPECT_NE(messages_->FileRequests()[0].fileName, earlierName);
    EXPECT_EQ("." + messages_->FileRequests()[0].defaultExt, Ext());
    EXPECT_TRUE(Kind()->HasOpenDocument()) << "the window stays";
  }

  // Named, the trace is that file's: Save writes it there without asking,
  // and the earlier file stays as it was.
  const std::string named = files_.file(std::string("new") + Ext());
  tracewin::SaveAsFromMenu(named);
  tracewin::ExpectFileHoldsTheTrace(mode_, named, Doc()->Setting().GetRealMaxTraceByteSize());
  EXPECT_EQ(PrintedFile(mode_), platform::FileNameOf(named));
  std::filesystem::remove(named);
  messages_->Clear();
  shelltest::PressControlKey(MainFrame(), 's');
  shelltest::Pump(100);
  EXPECT_TRUE(messages_->FileRequests().empty());
  tracewin::ExpectFileHoldsTheTrace(mode_, named, Doc()->Setting().GetRealMaxTraceByteSize());
  ExpectEarlierFileAsItWas();
}

std::vector<Case> Cases() {
  const std::pair<const char*, Earlier> earlier[] = {
      {"OpenedFile", Earlier::OpenedFile}, {"SavedFile", Earlier::SavedFile}, {"CsvExport", Earlier::CsvExport}};
  const std::pair<const char*, Ending> endings[] = {
      {"Whole", Ending::Whole}, {"CutByTheLink", Ending::CutByTheLink}, {"Stopped", Ending::Stopped}};
  std::vector<Case> cases;
  for (const auto& [window, mode] : {std::pair{"Historical", kModeHistorical}, std::pair{"RealTime", kModeRealTime}})
    for (const auto& [e, kind] : earlier)
      for (const auto& [n, ending] : endings)
        cases.push_back({std::string(window) + e + n, mode, kind, ending});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, NewTraceTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
