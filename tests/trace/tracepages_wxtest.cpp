// Both trace windows' printed page as a person prints it: File > Print
// (Ctrl+P), the print dialog's "Print to File", on every paper from A6 to
// A3, upright and across, with a trace and without one. Each page is read
// back from its file: every mark and every character inside the printable
// area, the graph's own texts whole inside its frame and apart from one
// another, every text of the page (title, header lines, legends with their
// trigger, span and sampling lines, page number, the word of a page
// without samples) printed whole, and the graph taking most of the width
// of an upright paper.
#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "paths.h"
#include "printdialog.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/waveprintinf.h"
#include "trace/core/waveprintlayout.h"
#include "trace/shelltraceservices.h"
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;

constexpr uint32_t kSamples = 100;
constexpr int kDpi = 144;  // the picture a page is looked at in: two pixels a point
// A text smaller than this is not read on paper; Ghostscript reads sizes to
// a few hundredths of a point.
constexpr double kLeastPoints = 6.95;

struct Paper {
  const char* name;
  wxPaperSize id;
  double width, height;  // points, upright
};
constexpr Paper kPapers[] = {{"A6", wxPAPER_A6, 297.64, 419.53},
                             {"A5", wxPAPER_A5, 419.53, 595.28},
                             {"A4", wxPAPER_A4, 595.28, 841.89},
                             {"A3", wxPAPER_A3, 841.89, 1190.55}};

// The graph's frame on a page's picture, in points from the sheet's lower
// left corner: the black lines around the graph are the longest runs of
// dark ink across and down the page (the plot within leaves the time
// labels' row and the label column white; the legends' line samples are in
// the channels' colours, and may be longer where the graph is small).
struct Frame {
  bool found = false;
  double left = 0, bottom = 0, right = 0, top = 0;
};

Frame FindFrame(const wxImage& page, double sheetHeight) {
  const int w = page.GetWidth(), h = page.GetHeight();
  const auto ink = [&](int x, int y) {
    const int r = page.GetRed(x, y), g = page.GetGreen(x, y), b = page.GetBlue(x, y);
    return std::max({r, g, b}) < 160 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
  };
  std::vector<int> across(h, 0), down(w, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0, run = 0; x < w; ++x) {
      run = ink(x, y) ? run + 1 : 0;
      across[y] = std::max(across[y], run);
    }
  for (int x = 0; x < w; ++x)
    for (int y = 0, run = 0; y < h; ++y) {
      run = ink(x, y) ? run + 1 : 0;
      down[x] = std::max(down[x], run);
    }
  const int longestAcross = *std::max_element(across.begin(), across.end());
  const int longestDown = *std::max_element(down.begin(), down.end());
  Frame f;
  if (longestAcross < 20 || longestDown < 20) return f;
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < h; ++y)
    if (across[y] * 10 >= longestAcross * 9) (top < 0 ? top : bottom) = y, bottom = y;
  for (int x = 0; x < w; ++x)
    if (down[x] * 10 >= longestDown * 9) (left < 0 ? left : right) = x, right = x;
  const double point = 72.0 / kDpi;
  f.found = true;
  f.left = left * point;
  f.right = (right + 1) * point;
  f.top = sheetHeight - top * point;
  f.bottom = sheetHeight - (bottom + 1) * point;
  return f;
}

bool InsideFrame(const testsupport::PrintedText& t, const Frame& f) {
  constexpr double kSlack = 0.3;
  return t.left >= f.left - kSlack && t.right <= f.right + kSlack && t.bottom >= f.bottom - kSlack &&
         t.top <= f.top + kSlack;
}

std::string Where(const testsupport::PrintedText& t) {
  return "\"" + t.text + "\" " + std::to_string(t.left) + " " + std::to_string(t.bottom) + " " +
         std::to_string(t.right) + " " + std::to_string(t.top);
}

// Texts compared as they read, without the blanks a wrapped text loses.
std::string Letters(const std::string& text) {
  std::string letters;
  for (char c : text)
    if (c != ' ') letters += c;
  return letters;
}

// Every text the page of the window's trace holds, as its print record
// and channel names give them.
std::vector<std::string> PageTexts(int mode, bool samples) {
  const CWavePrintInf record(mode);
  std::string title;
  record.LoadTitle(title);
  std::vector<std::string> texts{title, record.HeaderLine1(), record.HeaderLine2(),
                                 Services().Text(kTextPrintSpan) + record.SpanText(),
                                 Services().Text(kTextPrintSampling) + record.SamplingText()};
  const stWaveSetting& w = *GetWaveSetting(mode);
  for (int ch = 0; ch < kSlotCount; ++ch) {
    const std::string name(w.szChName[ch], strnlen(w.szChName[ch], sizeof w.szChName[ch]));
    if (name.empty()) continue;
    std::string legend = ClipLegendText("CH" + std::to_string(ch + 1) + ":" + name) + ":";
    if (record.TriggerFlag(ch) != 0) legend += Services().Text(kTextPrintTrigger) + record.TriggerLine(ch);
    texts.push_back(legend);
  }
  if (!samples) texts.push_back(Services().Text(kTextNothingToPrint));
  return texts;
}

struct PagesCase {
  const char* name;
  int mode;
  bool samples;
};
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class TracePagesTest : public shelltest::ShellTest, public ::testing::WithParamInterface<PagesCase> {
 protected:
  void SetUp() override { WriteSetting("Pelvok", "InitialMenu", "0"); }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) {
      TraceRunState(mode) = kTraceIdle;
      TraceUnsaved(mode) = 0;
    }
  }
  int Mode() const { return GetParam().mode; }

  // The window with a saved trace of the settings' first analog channels
  // as the window lays them out at the main window's size, its first
  // channel with a trigger; or a new window, which holds none.
  wxDocument* Open() {
    const bool realTime = IsRealTime(Mode());
    if (!GetParam().samples) {
      shelltest::PostCommand(shelltest::MainFrame(), realTime ? shell::kCmdRealTrace : shell::kCmdHistTrace);
      CTavrelDocTemplate* kind = App().FindTemplateByExt(realTime ? shell::kExtRealTrace : shell::kExtHistTrace);
      if (!shelltest::PumpUntil([&] { return kind->HasOpenDocument(); })) return nullptr;
      return kind->FirstDocument();
    }
    // The settings' first channels as the window places them, of the
    // installation's first drive type that traces, as a window names them.
    EnsureShellTraceServices();
    stWaveSetting placed{};
    SetDefaultWaveSetting(&placed);
    tracetest::RecordTrace(Mode(), placed.nAnalogCh, placed.nDigitalCh, kSamples);
    stTraceInfo& info = *GetTraceInfo(Mode());
    info.stWave = placed;
    info.stWave.nSamplingIdx = 2;
    info.nSampleMs = 5;
    info.stWave.nSpanIdx = static_cast<int16_t>(realTime ? 0 : 2);  // 1000 and 500 ms
    info.stWave.nTrgOn[0] = 1;
    info.stWave.nTrgCond[0] = 1;
    if (!platform::MakeFolders(folder_)) return nullptr;
    // A name as a person gives it, too long for a line of the smallest papers.
    const std::string trace = folder_ + "Lift 3 door zone speed and torque after the controller change of 17 March" +
                              (realTime ? shell::kExtRealTrace : shell::kExtHistTrace);
    if (SaveTraceFile(Mode(), trace) != SaveOutcome::Saved) return nullptr;
    DeleteModeTraceArea(Mode());
    ClearTraceInfo(Mode());
    TraceUnsaved(Mode()) = 0;
    return tracewin::OpenKeepingStations(trace);
  }

  // File > Print by Ctrl+P on the paper and orientation of the page setup;
  // the print dialog's file printer writes the file it offers.
  std::string Print(wxPaperSize paper, wxPrintOrientation orientation, shelltest::PrintedSheet& sheet) {
    wxPrintData& data = App().GetDocManager()->GetPageSetupDialogData().GetPrintData();
    shelltest::ChooseFilePrinter(data);
    data.SetPaperId(paper);
    data.SetOrientation(orientation);
    // The dialog asks before it writes over a file.
    for (const std::string& folder : {folder_, home_})
      if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
          if (entry.path().extension() == ".pdf") std::filesystem::remove(entry.path());
    std::string path;
    {
      shelltest::PrintDialogAnswer answer;
      shelltest::PressControlKey(shelltest::MainFrame(), 'p');
      EXPECT_TRUE(shelltest::PumpUntil([&] { return answer.Answered(); }, 120000));
      sheet = answer.Sheet();
      path = answer.Offered().file;
    }
    EXPECT_TRUE(shelltest::WaitForPrintedFile(path)) << path;
    return path;
  }

  testsupport::TempDir files_;
  const std::string folder_ = files_.file("lift 3") + "/";
  const std::string home_ = files_.path();
  testsupport::ScopedEnv homeEnv_{"HOME", home_};
};

TEST_P(TracePagesTest, EveryPaperAndOrientationPrintsTheWholePage) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Ghostscript";
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  const bool realTime = IsRealTime(Mode());
  const bool samples = GetParam().samples;
  wxDocument* doc = Open();
  ASSERT_NE(doc, nullptr) << testing::PrintToString(messages_->TextIds());
  shelltest::Pump(300);
  const int channels = samples ? GetWaveSetting(Mode())->nAnalogCh : 0;
  const std::vector<std::string> pageTexts = PageTexts(Mode(), samples);

  const std::regex scale(R"(-?[0-9]+(\.[0-9]+)?(\[.*/div\])?)"), time(R"(-?[0-9]+m?s)"), channel(R"(Ch[1-8] 0)");
  const std::string title = realTime ? "Real-time trace" : "Historical trace";
  for (const Paper& paper : kPapers) {
    for (const wxPrintOrientation orientation : {wxPORTRAIT, wxLANDSCAPE}) {
      const bool across = orientation == wxLANDSCAPE;
      const std::string name = std::string(realTime ? "realtime-" : "historical-") + (samples ? "" : "empty-") +
                               paper.name + (across ? "-landscape" : "-portrait");
      SCOPED_TRACE(name);
      shelltest::PrintedSheet sheet;
      const std::string path = Print(paper.id, orientation, sheet);
      EXPECT_NEAR(sheet.width, across ? paper.height : paper.width, 1.0);
      // The print system turns the margins with the paper, though not
      // always as its dialog says: the page keeps inside the margins its
      // dialog gives, whichever way its printing turned them.
      constexpr double kSlack = 0.5;
      const testsupport::InkBox area{sheet.left - kSlack, sheet.bottom - kSlack, sheet.width - sheet.right + kSlack,
                                     sheet.height - sheet.top + kSlack};
      const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(path);
      ASSERT_FALSE(inks.empty()) << "Ghostscript reads the pages";
      for (const testsupport::InkBox& ink : inks)
        EXPECT_TRUE(testsupport::Inside(ink, area)) << ink.left << " " << ink.bottom << " " << ink.right << " " << ink.top;
      const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(path);
      const std::string png = testsupport::ArtifactFolder() + "trace-page-" + name + ".png";
      ASSERT_TRUE(testsupport::PostScriptPageToPng(path, 1, png, kDpi));
      const Frame frame = FindFrame(wxImage(png), sheet.height);
      ASSERT_TRUE(frame.found) << "the graph's frame on page 1";

      int scales = 0, times = 0, titles = 0, numbers = 0;
      std::vector<const testsupport::PrintedText*> page1;
      for (const testsupport::PrintedText& t : texts) {
        EXPECT_TRUE(testsupport::Inside(t, area)) << Where(t);
        const bool ofGraph = std::regex_match(t.text, scale) || std::regex_match(t.text, time) ||
                             std::regex_match(t.text, channel);
        // The page's own texts print large enough to read on every paper.
        if (!ofGraph) { EXPECT_GE(t.points, kLeastPoints) << Where(t) << " at " << t.points << " pt"; }
        // The page number stands above the bottom margin the print system's
        // dialog gives, whichever way its printing turns the margins.
        if (t.text.rfind("- ", 0) == 0) {
          EXPECT_GE(t.bottom, sheet.bottom - 0.5) << "the page number: " << Where(t) << " margin " << sheet.bottom;
        }
        if (t.page != 1) continue;
        page1.push_back(&t);
        if (ofGraph) { EXPECT_TRUE(InsideFrame(t, frame)) << "cut at the graph's frame: " << Where(t); }
        scales += std::regex_match(t.text, scale) ? 1 : 0;
        times += std::regex_match(t.text, time) ? 1 : 0;
        titles += t.text == title ? 1 : 0;
        numbers += t.text == PageNumberText(1, static_cast<int>(inks.size())) ? 1 : 0;
      }
      // Each lane's scale per division (with its unit where the window knows it).
      EXPECT_GE(scales, channels) << "every lane's scale per division, whole";
      if (samples) {
        EXPECT_GE(times, 2) << "the time axis is labelled";
      }
      EXPECT_EQ(titles, 1);
      EXPECT_EQ(numbers, 1);
      for (size_t i = 0; i < page1.size(); ++i)
        for (size_t j = i + 1; j < page1.size(); ++j)
          EXPECT_FALSE(testsupport::Overlap(*page1[i], *page1[j])) << Where(*page1[i]) << " / " << Where(*page1[j]);
      // Every text of the page is there whole, on one row or wrapped onto more.
      std::string printed;
      for (const testsupport::PrintedText* t : page1) printed += Letters(t->text);
      for (const std::string& text : pageTexts)
        EXPECT_NE(printed.find(Letters(text)), std::string::npos) << "not printed whole: \"" << text << "\"";
      // On every paper, upright and across, the graph takes most of the
      // width the text column leaves.
      EXPECT_GT(frame.right - frame.left, 0.75 * (area.right - area.left)) << frame.left << " " << frame.right;
    }
  }
  doc->GetFirstView()->GetFrame()->Close();
  shelltest::Pump(200);
}

INSTANTIATE_TEST_SUITE_P(Windows, TracePagesTest,
                         testing::Values(PagesCase{"Historical", kModeHistorical, true},
                                         PagesCase{"HistoricalEmpty", kModeHistorical, false},
                                         PagesCase{"RealTime", kModeRealTime, true},
                                         PagesCase{"RealTimeEmpty", kModeRealTime, false}),
                         [](const testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });

}  // namespace
