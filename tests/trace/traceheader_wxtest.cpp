// Trace files whose header holds impossible settings, opened with File >
// Open in both trace windows, and what the windows show of a file's
// trigger and where their file dialogs start: a field that says what the samples mean
// refuses the file, told once by name, before any window opens for it or
// the open window is asked about its own trace, which it keeps; a field
// that says how the trace is shown is held to its range, told by name, and
// the printed pages stay on the sheet. A file damaged otherwise is told
// once too, from a parameter window as from a trace window. Line styles of
// "LoaderSetting.INI" that the line attribute dialog does not offer are
// held to what it offers.
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "connectionfile.h"
#include "controls/listprinter.h"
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
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/graphfamily.h"
#include "trace/htmview.h"
#include "trace/rtmview.h"
#include "trace/tracedoc.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"
#include "tracvel.h"
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;
using shelltest::MainFrame;

constexpr uint32_t kSamples = 300;
constexpr const char* kKept = "The open trace is kept.";
constexpr int kSimulatorType = 4;  // the inverter type with signal tables

// The trigger level of channel 1 once its file is open: on the sheet (its
// level, percent and slider), in the header and so the printed legend and
// a later save.
struct LevelAfter {
  float level;
  int16_t percent;
  int16_t display;
  std::string shown;  // the sheet's level box
};

struct Field {
  const char* what;
  size_t offset;  // in the header
  std::vector<uint8_t> bytes;
  std::string named;  // as the message names it
  bool refuses;
  int16_t held = 0;  // the value a held field takes, or kWindowsOwn
  std::optional<LevelAfter> level = {};
  std::string alsoNamed = {};
};
// A connection or inverter type, which the window then takes from its
// station as for any file, or the view's start, which the window sets
// where it shows the trace.
constexpr int16_t kWindowsOwn = INT16_MIN;

std::vector<uint8_t> I16(int16_t v) { return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF)}; }
std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}
std::vector<uint8_t> F32(float v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}
constexpr size_t Wave(size_t offset) { return kTraceInfoWaveOffset + offset; }

std::vector<Field> Fields(int mode) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Field> fields = {
      {"gain NaN", offsetof(stTraceInfo, fGain), F32(nan), "gain of channel 1 (nan)", true},
      {"gain inf", offsetof(stTraceInfo, fGain) + 4, F32(std::numeric_limits<float>::infinity()),
       "gain of channel 2 (inf)", true},
      {"gain 1e38", offsetof(stTraceInfo, fGain), F32(1e38f), "gain of channel 1 (1e+38)", true},
      {"decimals", offsetof(stTraceInfo, nFormat), I16(0x7FFF), "decimals of channel 1 (32767)", true},
      {"trigger level", Wave(offsetof(stWaveSetting, fTrgLevelValue)), F32(nan), "trigger level of channel 1 (nan)",
       true},
      // The speed reference reaches -1500 to 1500 r/min.
      {"trigger level 99999", Wave(offsetof(stWaveSetting, fTrgLevelValue)), F32(99999),
       "trigger level of channel 1 (99999)", true},
      {"trigger level -1501", Wave(offsetof(stWaveSetting, fTrgLevelValue)), F32(-1501),
       "trigger level of channel 1 (-1501)", true},
      {"sampling index", Wave(offsetof(stWaveSetting, nSamplingIdx)), I16(99), "sampling index (99)", true},
      {"zoom", Wave(offsetof(stWaveSetting, nZoom)), I16(-300), "zoom of channel 1 (-300)", false, 0},
      {"position", Wave(offsetof(stWaveSetting, nYPos)) + 2, I16(32000), "position of channel 2 (32000)", false, 4000},
      {"reduction", Wave(offsetof(stWaveSetting, nYReduce)), I16(5000), "reduction of channel 1 (5000)", false, 999},
      {"connection", Wave(offsetof(stWaveSetting, nConnNo)), I16(999), "connection of channel 1 (999)", false,
       kWindowsOwn},
      {"inverter type", Wave(offsetof(stWaveSetting, nInvType)) + 2, I16(-32000),
       "inverter type of channel 2 (-32000)", false, kWindowsOwn},
      {"span index -7", Wave(offsetof(stWaveSetting, nSpanIdx)), I16(-7), "span index (-7)", false, 0},
      {"span index 300", Wave(offsetof(stWaveSetting, nSpanIdx)), I16(300), "span index (300)", false, 0},
  };
  const std::vector<Field> both = {
      {"gain -2", offsetof(stTraceInfo, fGain), F32(-2), "gain of channel 1 (-2)", true},
      {"pre-trigger", Wave(offsetof(stWaveSetting, nPreTrigger)), I16(30000), "pre-trigger (30000)", false, 511},
      {"range selection", Wave(offsetof(stWaveSetting, nRangeSel)) + 2, I16(-300),
       "range selection of channel 2 (-300)", false, -1},
      {"level in units", Wave(offsetof(stWaveSetting, nTrgLevelDisp)), I16(30000),
       "trigger level in display units (30000)", false, 333},
      // The readouts write the signal's own gain, at most the largest
      // factor of its table, and no offset.
      {"gain 1e6", offsetof(stTraceInfo, fGain), F32(1e6f), "gain of channel 1 (1e+06)", true},
      {"offset 1e9", offsetof(stTraceInfo, fOffset), F32(1e9f), "offset of channel 1 (1e+09)", true},
      {"offset -100", offsetof(stTraceInfo, fOffset) + 4, F32(-100), "offset of channel 2 (-100)", true},
      // The level the sheet shows is the truth; its percent and display
      // follow it, and a fractional one is the whole r/min the sheet shows.
      {"level against its percent", Wave(offsetof(stWaveSetting, fTrgLevelValue)), F32(1000),
       "trigger level in percent of channel 1 (22)", false, kWindowsOwn, LevelAfter{1000, 67, 1000, "1000"},
       "trigger level in display units (333)"},
      {"percent against its level", Wave(offsetof(stWaveSetting, nTrgLevel)), I16(50),
       "trigger level in percent of channel 1 (50)", false, 22, LevelAfter{333, 22, 333, "333"}},
      {"fractional level", Wave(offsetof(stWaveSetting, fTrgLevelValue)), F32(333.7f),
       "trigger level of channel 1 (333.7)", false, kWindowsOwn, LevelAfter{334, 22, 334, "334"},
       "trigger level in display units (333)"},
      {"trigger channel", offsetof(stTraceInfo, nTrgAnCh), I16(9), "trigger channel (9)", false, 0},
  };
  fields.insert(fields.end(), both.begin(), both.end());
  if (IsRealTime(mode)) {
    // A polled trace: its period is its header's.
    fields.push_back({"polled, no period", offsetof(stTraceInfo, nSampleMs), I16(0), "sampling period (0)", true});
    fields.push_back({"polled, 5 ms of 10", offsetof(stTraceInfo, nSampleMs), I16(5), "sampling period (5)", true});
    fields.push_back(
        {"record mode", Wave(offsetof(stWaveSetting, nRecMode)), I16(7), "record mode (7)", false, 0});
    fields.push_back({"view start", offsetof(stTraceInfo, nViewStartMs), U32(4000000000u),
                      "view start (4000000000)", false, kWindowsOwn});
    // Past the samples: the trace holds no trigger.
    fields.push_back({"trigger position", offsetof(stTraceInfo, nTrgPos), U32(99999), "trigger position (99999)",
                      false, 0});
  } else {
    fields.push_back(
        {"trace option", Wave(offsetof(stWaveSetting, nHistOption)), I16(-5), "trace option (-5)", false, 0});
    fields.push_back({"capacity", offsetof(stTraceInfo, nCapacity), U32(5000000), "capacity (5000000)", true});
    fields.push_back({"trigger position", offsetof(stTraceInfo, nTrgPos), U32(4000000000u),
                      "trigger position (4000000000)", true});
  }
  return fields;
}

class TraceHeaderTest : public shelltest::ShellTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    MainFrame()->SetSize(800, 600);
  }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) {
      TraceRunState(mode) = kTraceIdle;
      TraceUnsaved(mode) = 0;
    }
  }

  int Mode() const { return GetParam(); }
  const char* Ext() const { return IsRealTime(Mode()) ? shell::kExtRealTrace : shell::kExtHistTrace; }
  CTavrelDocTemplate* Kind() const { return App().FindTemplateByExt(Ext()); }
  CTraceDoc* Doc() const { return dynamic_cast<CTraceDoc*>(Kind()->FirstDocument()); }

  // A good trace of the sample drive's speed and torque current, as the
  // program writes it; polled for the real-time window, whose period its
  // header then holds.
  std::string GoodImage() {
    tracetest::RecordTrace(Mode(), 2, 0, kSamples);
    stTraceInfo& info = *GetTraceInfo(Mode());
    for (int s = 0; s < kSlotCount; ++s) {
      info.stWave.nInvType[s] = kSimulatorType;
      info.stWave.nConnNo[s] = 1;
    }
    info.stWave.bySignalSel[1] = 6;
    // Triggered on channel 1's speed reference at 333 r/min, 22 % of its
    // range, as the sheet sets it.
    info.stWave.nTrgOn[0] = 1;
    info.stWave.nTrgCond[0] = 1;
    info.stWave.fTrgLevelValue[0] = 333;
    info.stWave.nTrgLevel[0] = 22;
    info.stWave.nTrgLevelDisp = 333;
    std::snprintf(info.stWave.szTrgLevelUnit, sizeof info.stWave.szTrgLevelUnit, "[r/min]");
    if (IsRealTime(Mode())) info.stWave.nRealMethod = 0;
    const std::string path = files_.file(std::string("good") + Ext());
    EXPECT_EQ(SaveTraceFile(Mode(), path), SaveOutcome::Saved);
    DeleteModeTraceArea(Mode());
    ClearTraceInfo(Mode());
    return platform::ReadWholeFile(path).value_or("");
  }

  std::string WriteFile(const std::string& name, std::string image, const Field* field = nullptr) {
    if (field) std::memcpy(image.data() + field->offset, field->bytes.data(), field->bytes.size());
    const std::string path = files_.file(name + Ext());
    testsupport::WriteFile(path, image);
    return path;
  }

  // File > Open with the file chosen; the stations the file names are kept.
  void Open(const std::string& path) {
    messages_->Clear();
    messages_->QueueFile(path);
    messages_->QueueAnswer(IDCANCEL);
    tracewin::MenuCommand(wxID_OPEN);
    shelltest::Pump(100);
  }

  // Each printed page's ink lies on the sheet (A4, in points).
  void ExpectPrintedOnTheSheet(const std::string& name) {
    std::unique_ptr<wxPrintout> printout(Doc()->GetFirstView()->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    const std::string path = files_.file(name + ".ps");
    ASSERT_TRUE(PrintToPostScriptFile(*printout, wxString::FromUTF8(path)));
    const std::vector<testsupport::InkBox> pages = testsupport::PostScriptInkBoxes(path);
    ASSERT_FALSE(pages.empty()) << "Ghostscript reads the printed pages";
    const testsupport::InkBox sheet{0, 0, 595.28, 841.89};
    for (size_t page = 0; page < pages.size(); ++page)
      EXPECT_TRUE(testsupport::Inside(pages[page], sheet))
          << "page " << page + 1 << ": " << pages[page].left << " " << pages[page].bottom << " " << pages[page].right
          << " " << pages[page].top;
  }

  // Channel 1's level, percent and slider on the sheet, opened with the
  // window's button and cancelled.
  std::tuple<std::string, std::string, int> LevelOnTheSheet() {
    std::tuple<std::string, std::string, int> shown;
    wxWindow* form = IsRealTime(Mode()) ? dynamic_cast<CRtmView*>(Doc()->GetFirstView())->GetForm()
                                        : dynamic_cast<CHtmView*>(Doc()->GetFirstView())->Form();
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      ASSERT_TRUE(sheet->SelectPage(1));
      wxWindow* page = sheet->Page(1);
      shown = {shelltest::Control<wxTextCtrl>(page, kCtlLevelValue)->GetValue().utf8_string(),
               shelltest::Control<wxTextCtrl>(page, kCtlLevelPercent)->GetValue().utf8_string(),
               shelltest::Control<wxSlider>(page, kCtlLevelSlider)->GetValue()};
      if (IsRealTime(Mode()) == false) {
        shelltest::SaveWindowPicture(sheet, testsupport::ArtifactFolder() + "trace-level-held-sheet.png");
      }
      shelltest::ClickButton(sheet, wxID_CANCEL);
    });
    shelltest::ClickButton(form, IsRealTime(Mode()) ? kCtlSettings : kCmdHtmSettings);
    EXPECT_EQ(script.Opened(), 1);
    return shown;
  }

  // The one message of an open (beside the question a file taken asks
  // about the stations), with its text.
  std::string OneMessage(uint32_t id) {
    std::vector<uint32_t> ids = messages_->TextIds();
    std::erase(ids, kTextWithoutStations);
    EXPECT_EQ(ids, std::vector<uint32_t>{id});
    for (const auto& shown : messages_->Messages())
      if (shown.request.textId == id) return shown.request.text;
    return {};
  }

  testsupport::HubvoxProcess hubvox_;
  testsupport::TempDir files_;
};

TEST_P(TraceHeaderTest, AFieldOutsideItsRangeIsToldAndTheFileRefusedOrTheFieldHeld) {
  const std::string good = GoodImage();
  ASSERT_GT(good.size(), kTraceInfoBytes);

  // From a parameter window, with no trace window open: no window for a
  // refused file, and one message.
  const std::string parameters = files_.file("SampleDrive.FNC2");
  testsupport::WriteFile(parameters,
                         testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  ASSERT_NE(App().OpenDocumentFile(wxString::FromUTF8(parameters)), nullptr);
  wxWindow* parameterWindow = MainFrame()->GetActiveChild();
  const std::vector<Field> fields = Fields(Mode());
  const Field& refused = fields[0];
  // No trace window is open to keep a trace.
  Open(WriteFile("refused", good, &refused));
  const std::string refusal = OneMessage(kTextFieldsRefused);
  EXPECT_NE(refusal.find(refused.named), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find(kKept), std::string::npos) << refusal;
  Open(WriteFile("cut", good.substr(0, good.size() - 3)));
  const std::string damage = OneMessage(kTextFileDamaged);
  EXPECT_NE(damage.find(std::string("cut") + Ext()), std::string::npos) << damage;
  EXPECT_NE(damage.find(std::to_string(good.size() - 3) + " bytes where its header describes " +
                        std::to_string(good.size())),
            std::string::npos)
      << damage;
  EXPECT_EQ(damage.find(kKept), std::string::npos) << damage;
  EXPECT_FALSE(Kind()->HasOpenDocument()) << "no window for a refused file";
  EXPECT_EQ(MainFrame()->GetActiveChild(), parameterWindow);

  const std::string goodPath = WriteFile("good", good);
  Open(goodPath);
  ASSERT_NE(Doc(), nullptr) << testing::PrintToString(messages_->TextIds());
  for (const Field& field : fields) {
    SCOPED_TRACE(field.what);
    const std::string path = WriteFile(field.what, good, &field);
    // The window's trace counts as unsaved: a file it takes is asked about
    // first, one it refuses not.
    TraceUnsaved(Mode()) = field.refuses ? 1 : 0;
    const wxString before = Doc()->GetFilename();
    Open(path);
    ASSERT_NE(Doc(), nullptr);
    const std::string told = OneMessage(field.refuses ? kTextFieldsRefused : kTextFieldsHeld);
    EXPECT_EQ(messages_->Saw(kTextWithoutStations), !field.refuses);
    EXPECT_NE(told.find(field.named), std::string::npos) << told;
    EXPECT_NE(told.find(platform::FileNameOf(path)), std::string::npos) << told;
    EXPECT_EQ(GetTraceSampleCount(Mode()), kSamples);
    if (field.refuses) {
      EXPECT_EQ(Doc()->GetFilename(), before) << "the open trace is kept";
      EXPECT_TRUE(told.ends_with(kKept)) << told;
      continue;
    }
    EXPECT_EQ(Doc()->GetFilename(), wxString::FromUTF8(path));
    int16_t held = 0;
    std::memcpy(&held, reinterpret_cast<const char*>(GetTraceInfo(Mode())) + field.offset, sizeof held);
    if (field.held != kWindowsOwn) { EXPECT_EQ(held, field.held); }
    if (!field.alsoNamed.empty()) { EXPECT_NE(told.find(field.alsoNamed), std::string::npos) << told; }
    if (field.level) {
      // The sheet's slider runs from 100 at its foot to -100 for a signed
      // signal; a polled real-time trace has no trigger, and no slider.
      const auto [shown, percent, slider] = LevelOnTheSheet();
      EXPECT_EQ(shown, field.level->shown);
      EXPECT_EQ(percent, std::to_string(field.level->percent));
      if (!IsRealTime(Mode())) { EXPECT_EQ(slider, -field.level->percent); }
    }
    ExpectPrintedOnTheSheet(std::string(IsRealTime(Mode()) ? "realtime-" : "historical-") + field.what);
    if (field.level) {
      stWaveInfForPrint printed{};
      getWaveInfForPrint(static_cast<short>(Mode()), &printed);
      const int named = IsRealTime(Mode()) ? field.level->display : field.level->percent;
      const std::string legend = "level " + std::to_string(named) + " (" + field.level->shown + " [r/min])";
      EXPECT_NE(std::string(printed.triggerLines[0]).find(legend), std::string::npos) << printed.triggerLines[0];
    }
    // A later save writes what the window holds.
    const std::string saved = files_.file(std::string("saved ") + field.what + Ext());
    const std::string window(reinterpret_cast<const char*>(GetTraceInfo(Mode())), kTraceInfoBytes);
    tracewin::SaveAsFromMenu(saved);
    const std::string file = platform::ReadWholeFile(saved).value_or("");
    ASSERT_GE(file.size(), kTraceInfoBytes);
    EXPECT_EQ(file.substr(field.offset, field.bytes.size()), window.substr(field.offset, field.bytes.size()));
    if (field.level) {
      const stWaveSetting& saved = *reinterpret_cast<const stWaveSetting*>(file.data() + kTraceInfoWaveOffset);
      EXPECT_EQ(+saved.fTrgLevelValue[0], field.level->level);
      EXPECT_EQ(+saved.nTrgLevel[0], field.level->percent);
      EXPECT_EQ(+saved.nTrgLevelDisp, field.level->display);
    }
    if (field.offset == offsetof(stTraceInfo, nTrgPos)) {
      EXPECT_EQ(file.substr(offsetof(stTraceInfo, nTrgFound), 4), std::string(4, '\0')) << "no trigger";
    }
  }
}

TEST_P(TraceHeaderTest, LineStylesTheDialogDoesNotOfferAreHeldToIt) {
  const std::string prefix = IsRealTime(Mode()) ? "Real_" : "Hist_";
  WriteSetting("Trace", (prefix + "Color1").c_str(), "abc");
  WriteSetting("Trace", (prefix + "Thickness1").c_str(), "99999");
  WriteSetting("Trace", (prefix + "Kind2").c_str(), "50");
  WriteSetting("Trace", (prefix + "Thickness2").c_str(), "3");
  Open(WriteFile("good", GoodImage()));
  ASSERT_NE(Doc(), nullptr) << testing::PrintToString(messages_->TextIds());
  CGrafel& graph = IsRealTime(Mode()) ? dynamic_cast<CRtmView*>(Doc()->GetFirstView())->GetGraph()
                                      : dynamic_cast<CHtmView*>(Doc()->GetFirstView())->GetGraph();
  EXPECT_EQ(GetGraphLong(graph, "YLnCl", 1), 0x00FF00) << "the channel's own colour";
  EXPECT_EQ(GetGraphLong(graph, "YLnBor", 1), kLineWidths);
  EXPECT_EQ(GetGraphLong(graph, "YLine", 2), 0) << "solid";
  EXPECT_EQ(GetGraphLong(graph, "YLnBor", 2), 3);
  ExpectPrintedOnTheSheet(std::string(IsRealTime(Mode()) ? "realtime" : "historical") + "-line-styles");
}

// A trace triggered by a digital bit alone (the first digital channel's
// rising edge) shows its mark on that channel's lane, as the graph's trigger
// line at the trigger's sample alone may lie on the graph's left edge; and
// the window's file dialogs start beside its file, or in the user's folder
// while it has none, never in the folder the program was started from.
TEST_P(TraceHeaderTest, TheDigitalTriggerIsMarkedAndTheFileDialogsStartBesideTheFile) {
  tracetest::RecordTrace(Mode(), 2, 2, kSamples);
  stTraceInfo& info = *GetTraceInfo(Mode());
  for (int s = 0; s < kSlotCount; ++s) info.stWave.nInvType[s] = kSimulatorType;
  info.stWave.nTrgOn[2] = 1;
  info.stWave.nTrgCond[2] = 1;
  info.nTrgPos = 0;
  // The four graphs one below the other.
  for (int s = 0; s < 4; ++s) info.stWave.nYPos[s] = static_cast<int16_t>(200 * s);
  const std::string folder = files_.file("traces");
  std::filesystem::create_directories(folder);
  const std::string path = platform::JoinPath(folder, std::string("digital") + Ext());
  ASSERT_EQ(SaveTraceFile(Mode(), path), SaveOutcome::Saved);
  DeleteModeTraceArea(Mode());
  ClearTraceInfo(Mode());
  Open(path);
  ASSERT_NE(Doc(), nullptr) << testing::PrintToString(messages_->TextIds());
  CGrafel& graph = IsRealTime(Mode()) ? dynamic_cast<CRtmView*>(Doc()->GetFirstView())->GetGraph()
                                      : dynamic_cast<CHtmView*>(Doc()->GetFirstView())->GetGraph();
  EXPECT_EQ(graph.GetTrgPntX(), 0);
  EXPECT_EQ(graph.GetTrgANCh(), 0);
  for (int m = 1; m <= kSlotCount; ++m)
    EXPECT_EQ(grafel::wrap::GetBool(graph.GrafelDispatch(), GraphFamilyId("TrgDMak", m)) != 0, m == 1) << m;
  shelltest::Pump(200);
  shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-digital-trigger-" +
                                                (IsRealTime(Mode()) ? "realtime" : "historical") + ".png");

  // Every route to a file dialog of the window: File > Open (the menu, the
  // tool bar and Ctrl+O send it), File > Save As, and File > Save of a
  // trace without a file.
  struct Route {
    const char* what;
    int command;
    bool withFile;
  };
  for (const Route& route : {Route{"open", wxID_OPEN, true}, Route{"save as", wxID_SAVEAS, true},
                             Route{"open without a file", wxID_OPEN, false},
                             Route{"save as without a file", wxID_SAVEAS, false},
                             Route{"save without a file", wxID_SAVE, false}}) {
    SCOPED_TRACE(route.what);
    if (!route.withFile) Doc()->ForgetFile();
    messages_->Clear();
    tracewin::MenuCommand(route.command);
    shelltest::Pump(100);
    ASSERT_EQ(messages_->FileRequests().size(), 1u);
    EXPECT_EQ(messages_->FileRequests()[0].folder,
              route.withFile ? platform::FolderOf(path) : platform::HomeFolder());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TraceHeaderTest, testing::Values(kModeHistorical, kModeRealTime),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(IsRealTime(info.param) ? "RealTime" : "Historical");
                         });

}  // namespace
