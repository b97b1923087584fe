// The graph display and cursor measurement pages against a real graph
// control showing a fixture trace, and graph printing into PostScript
// files: pages counted, one page turned into a picture.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "controls/listprinter.h"
#include "controls/readoutfield.h"
#include "dialogcontract.h"
#include "dispatch/factory.h"
#include "dispatch/handles.h"
#include "grafel/grafelids.h"
#include "modalscript.h"
#include "printdialog.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestore.h"
#include "trace/core/waveprintlayout.h"
#include "trace/grafel.h"
#include "trace/shelltraceservices.h"
#include "trace/tracegraphdlg.h"
#include "trace/tracegraphhost.h"
#include "trace/tracemeasuredlg.h"
#include "trace/traceprintout.h"
#include "tracvel.h"

namespace {

namespace pd = platform::dispatch;
using namespace trace;

constexpr int kSamples = 300;
constexpr int kSampleMs = 10;
constexpr int kSpanMs = 1000;
constexpr int kSpanDivisions = 10;  // a time label at each, and one at the start

// A trace view in miniature: a graph control showing a fixture trace of
// 300 samples of 10 ms (speed in 0.1 rpm, current in whole amperes), the
// two pages in a tab control beside it, and the view's side of the pages.
class FixtureView : public CTraceGraphHost {
 public:
  explicit FixtureView(int mode) : mode_(mode) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Historical trace", wxPoint(0, 0), wxSize(1240, 560));
    for (int i = 0; i < kSamples; ++i) {
      speed_.push_back(static_cast<int32_t>(std::lround(15000 * std::sin(i * 2 * M_PI / 200))));
      current_.push_back(static_cast<int32_t>(20 + (i % 50)));
    }
    count_ = kSamples;
    lentSpeed_ = pd::LentMemory(speed_.data(), speed_.size() * sizeof(int32_t));
    lentCurrent_ = pd::LentMemory(current_.data(), current_.size() * sizeof(int32_t));
    lentCount_ = pd::LentMemory(&count_, sizeof count_);
    EXPECT_TRUE(graph_.Create(nullptr, 0, wxRect(10, 10, 640, 480), frame_, kIdcGraph));
    graph_.SetTraceMem1Dcl(1);
    graph_.SetTraceMem2Dcl(1);
    graph_.SetTraceMemCh1(lentSpeed_.property());
    graph_.SetTraceMemCh2(lentCurrent_.property());
    graph_.SetTraceHistCont(lentCount_.property());
    graph_.SetDChCh4Enable(FALSE);
    graph_.SetScaleY(1);
    graph_.SetScaleX(1);
    graph_.SetAxisY1PScale(16000.0f);
    graph_.SetAxisY1NScale(-16000.0f);
    graph_.SetAxisY2PScale(80.0f);
    graph_.SetY1LnCl(0x00FF00);
    graph_.SetY2LnCl(0x00FFFF);
    graph_.SetY1LnBor(2);
    graph_.SetBackColor(0x402000);
    graph_.SetSampleTime(kSampleMs);
    graph_.SetAxisXScale(kSpanMs);
    graph_.SetSubXAxisWd(kSpanMs / kSpanDivisions);
    graph_.SetDispForm(1);
    graph_.SetXYTxtBkClr(0xE0E0E0);
    // The text font the views give their graph. The control's own default
    // face is one the font system takes for a serif.
    graph_.SetXYTxtFont(Services().Text(kTextGraphFont).c_str());
    graph_.SetXYTxtFontSize(kGraphFontSize);
    graph_.SetY1Text("Motor speed");
    graph_.SetY2Text("Output current");
    graph_.FuncGrpDraw(0);
    graph_.FuncGrpGraphIchiReset(0);

    stWaveSetting& w = *GetWaveSetting(mode_);
    w = {};
    w.nAnalogCh = 2;
    w.nDigitalCh = 1;
    w.nChKind[0] = w.nChKind[1] = kSlotAnalog;
    w.nChKind[2] = kSlotDigital;
    w.nYPos[0] = static_cast<int16_t>(graph_.GetY1Bias());
    w.nYPos[1] = static_cast<int16_t>(graph_.GetY2Bias());
    w.nSpanIdx = 2;  // historical 500 ms
    const int32_t colours[kSlotCount] = {0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0x0080FF};
    for (int i = 0; i < kLineStyles; ++i) styles_[i] = {i < kSlotCount ? colours[i] : 0xFFFFFF, 0, i == 0 ? 2 : 1};

    tabs_ = new wxNotebook(frame_, wxID_ANY, wxPoint(660, 10), wxSize(570, 520));
    measure_ = new CTraceMeasureDlg(*this, mode_, tabs_);
    display_ = new CTraceGraphDlg(*this, mode_, tabs_);
    tabs_->AddPage(measure_, "Measurement");
    tabs_->AddPage(display_, "Graph");
    measure_->ApplyLineSamples();
    display_->ApplyLineSamples();
    frame_->Show();
  }
  ~FixtureView() override { frame_->Destroy(); }

  CGrafel& GetGraph() override { return graph_; }
  CTraceSetting& GetTraceSetting() override { return setting_; }
  stLineStyle* GetLineStyles() override { return styles_; }
  int32_t GetBackColor() const override { return back_; }
  void SetBackColor(int32_t color) override { back_ = color; }
  void ApplyBackColor() override {
    graph_.SetBackColor(back_);
    graph_.FuncGrpDraw(0);
  }
  // The records into the graph, as far as the pages change them.
  void ApplyGraphSettings() override {
    ++applied;
    const stWaveSetting& w = *GetWaveSetting(mode_);
    graph_.SetY1Bias(w.nYPos[0]);
    graph_.SetY2Bias(w.nYPos[1]);
    graph_.SetY1Amplitude(w.nZoom[0] + 1);
    graph_.SetY2Amplitude(w.nZoom[1] + 1);
    graph_.SetAxisXScale(GetTraceSpanMs(mode_));
    graph_.SetSubXAxisWd(GetTraceSpanMs(mode_) / 10);
    graph_.FuncGrpDraw(1);
    display_->ClearChanged();
  }
  void SetPrintTriggerInfo() override { ++triggerInfos; }
  void SetTimeCursorScrollPos(int position) override { timeScroll = position; }
  void SetLevelScrollPos(int position) override { levelScroll = position; }
  // The measured values of the fixture's two analog channels and its
  // digital one (set every 4th sample).
  void UpdateMeasuredValues(int position) override {
    TimeCursorState s;
    s.choice = measure_->ButtonChoice();
    s.position = static_cast<uint32_t>(position);
    s.sampleCount = kSamples;
    s.sampleMs = kSampleMs;
    s.timeA = graph_.GetCursolXdat();
    s.timeB = graph_.GetCursolXdatB();
    s.analogCount = 2;
    s.digitalCount = 1;
    const SampleText analog = [this](int slot, uint32_t i, std::string* t) {
      if (i >= kSamples) return false;
      *t = slot == 0 ? ConvertedText({0.1, 1}, true, speed_[i]) : ConvertedText({1, 0}, true, current_[i]);
      return true;
    };
    const SampleText digital = [](int, uint32_t i, std::string* t) {
      *t = i % 4 == 0 ? "ON" : "OFF";
      return true;
    };
    MeasuredTexts texts;
    if (measure_->CursorKind() != kCursorTime || !MeasureTimeCursors(s, analog, digital, &texts)) return;
    measure_->SetPositions(texts.positionA, texts.positionB, texts.distance);
    for (int c = 0; c < kSlotCount; ++c) {
      measure_->SetValueA(c, texts.rows[c].a);
      measure_->SetValueB(c, texts.rows[c].b);
      measure_->SetValueDiff(c, texts.rows[c].diff);
    }
  }

  wxFrame* Frame() { return frame_; }
  wxNotebook* Tabs() { return tabs_; }
  CTraceGraphDlg& Display() { return *display_; }
  CTraceMeasureDlg& Measure() { return *measure_; }
  const std::vector<int32_t>& Speed() const { return speed_; }

  int applied = 0;
  int triggerInfos = 0;
  int timeScroll = -1;
  int levelScroll = -1;

 private:
  int mode_;
  wxFrame* frame_ = nullptr;
  wxNotebook* tabs_ = nullptr;
  CGrafel graph_;
  CTraceSetting setting_;
  stLineStyle styles_[kLineStyles];
  int32_t back_ = 0x402000;
  std::vector<int32_t> speed_, current_;
  int32_t count_ = 0;
  pd::LentMemory lentSpeed_, lentCurrent_, lentCount_;
  CTraceMeasureDlg* measure_ = nullptr;
  CTraceGraphDlg* display_ = nullptr;
};

class TraceGraphTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    ASSERT_EQ(pd::RegisterServer(testsupport::InstalledProgramFolder() + "libgrafel.so"), pd::S_OK);
    trace::EnsureShellTraceServices();
  }

  template <class T>
  static T* Ctl(wxWindow* page, int id) {
    return shelltest::Control<T>(page, id);
  }
  static std::string Text(wxWindow* page, int id) {
    wxWindow* w = page->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().utf8_string();
    if (auto* field = dynamic_cast<CReadoutField*>(w)) return field->GetValue().utf8_string();
    return w ? w->GetLabel().utf8_string() : "(missing)";
  }
  static void Spin(wxWindow* page, int id, bool up) {
    wxSpinEvent e(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, id);
    e.SetEventObject(page->FindWindow(id));
    page->FindWindow(id)->ProcessWindowEvent(e);
  }
  static void Click(wxWindow* page, int id) { shelltest::ClickButton(page, id); }
  static void Type(wxWindow* page, int id, const char* text) { Ctl<wxTextCtrl>(page, id)->SetValue(text); }
};

TEST_F(TraceGraphTest, PagesHaveTheControlsTheirClassesLookUp) {
  std::vector<shelltest::ControlContract> rows = {
      {kIddTraceGraph, kCtlGraphScaleEdit, "wxTextCtrl"},      {kIddTraceGraph, kCtlGraphZoomEdit, "wxTextCtrl"},
      {kIddTraceGraph, kCtlGraphOffsetEdit, "wxTextCtrl"},     {kIddTraceGraph, kCtlGraphScaleSpin, "wxSpinButton"},
      {kIddTraceGraph, kCtlGraphOffsetSpin, "wxSpinButton"},   {kIddTraceGraph, kCtlGraphZoomSpin, "wxSpinButton"},
      {kIddTraceGraph, kCtlGraphSpanList, "wxComboBox"},       {kIddTraceGraph, kCtlGraphChannelList, "wxComboBox"},
      {kIddTraceGraph, kCtlGraphResetPosition, "wxButton"},    {kIddTraceGraph, kCtlGraphScaleUp, "wxButton"},
      {kIddTraceGraph, kCtlGraphScaleDown, "wxButton"},        {kIddTraceGraph, kCtlGraphLineAttributes, "wxButton"},
      {kIddTraceGraph, kCtlGraphBackColor, "wxButton"},        {kIddTraceMeasure, kCtlMeasurePositionA, "unknown"},
      {kIddTraceMeasure, kCtlMeasurePositionB, "unknown"},  {kIddTraceMeasure, kCtlMeasureDistance, "unknown"},
  };
  for (int c = 0; c < kSlotCount; ++c) {
    rows.push_back({kIddTraceGraph, kCtlGraphLineSample1 + c, "unknown"});
    rows.push_back({kIddTraceGraph, kCtlGraphChannelLabels[c], "wxStaticText"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureLineSample1 + c, "unknown"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureName[c], "wxStaticText"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureUnit[c], "wxStaticText"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureValueA[c], "unknown"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureValueB[c], "unknown"});
    rows.push_back({kIddTraceMeasure, kCtlMeasureDiff[c], "unknown"});
  }
  for (int r = 0; r < 3; ++r) rows.push_back({kIddTraceMeasure, kCtlMeasureRadioA + r, "wxRadioButton"});
  for (int b = 0; b < 6; ++b) rows.push_back({kIddTraceMeasure, kCtlMeasureTimeA + b, "wxToggleButton"});
  shelltest::ExpectDialogContract(rows);
}

TEST_F(TraceGraphTest, DisplayPageChangesReachTheRecordsAndTheGraph) {
  FixtureView view(kModeHistorical);
  CTraceGraphDlg& page = view.Display();
  ASSERT_TRUE(page.IsLoaded());
  view.Tabs()->SetSelection(1);
  auto* channels = Ctl<wxComboBox>(&page, kCtlGraphChannelList);
  auto* spans = Ctl<wxComboBox>(&page, kCtlGraphSpanList);
  EXPECT_EQ(channels->GetCount(), 3u);
  EXPECT_EQ(channels->GetString(2), "CH-3");
  EXPECT_EQ(spans->GetCount(), 14u);
  EXPECT_EQ(spans->GetSelection(), 2);
  EXPECT_EQ(Text(&page, kCtlGraphScaleEdit), "1000");
  stWaveSetting& w = *GetWaveSetting(kModeHistorical);

  // Offset spin up: the graph moves, and its bias follows.
  const int offset = w.nYPos[0];
  Spin(&page, kCtlGraphOffsetSpin, true);
  EXPECT_EQ(w.nYPos[0], offset + 1);
  EXPECT_EQ(view.GetGraph().GetY1Bias(), offset + 1);
  EXPECT_EQ(Text(&page, kCtlGraphOffsetEdit), std::to_string(offset + 1));

  // A zoom of 25 typed is 20; a zoom of 0 and a text are refused with the range.
  Type(&page, kCtlGraphZoomEdit, "25");
  EXPECT_EQ(w.nZoom[0], 19);
  EXPECT_EQ(view.GetGraph().GetY1Amplitude(), 20);
  EXPECT_EQ(Text(&page, kCtlGraphZoomEdit), "20");
  messages_->Clear();
  Type(&page, kCtlGraphZoomEdit, "0");
  EXPECT_TRUE(messages_->Saw(kTextValueRange));
  EXPECT_EQ(w.nZoom[0], 19);
  EXPECT_EQ(Text(&page, kCtlGraphZoomEdit), "20");  // the refused text is put back
  Type(&page, kCtlGraphScaleEdit, "x");
  EXPECT_EQ(w.nYReduce[0], 0);
  EXPECT_EQ(Text(&page, kCtlGraphScaleEdit), "1000");

  // The level range: the scale typed, then the buttons at their ends.
  Type(&page, kCtlGraphScaleEdit, "250");
  EXPECT_EQ(w.nYReduce[0], 750);
  w.nYReduce[0] = 1;
  const int before = view.applied;
  Click(&page, kCtlGraphScaleDown);
  EXPECT_EQ(w.nYReduce[0], 1);
  EXPECT_EQ(view.applied, before);  // no redraw at the end
  EXPECT_EQ(Text(&page, kCtlGraphScaleEdit), "999");
  Spin(&page, kCtlGraphScaleSpin, true);  // up: a smaller reduction
  EXPECT_EQ(w.nYReduce[0], 0);
  EXPECT_EQ(Text(&page, kCtlGraphScaleEdit), "1000");

  // A span chosen: the graph's span and the historical print record.
  spans->SetSelection(5);
  wxCommandEvent chosen(wxEVT_COMBOBOX, kCtlGraphSpanList);
  chosen.SetEventObject(spans);
  spans->ProcessWindowEvent(chosen);
  EXPECT_EQ(w.nSpanIdx, 5);
  EXPECT_EQ(view.GetGraph().GetAxisXScale(), 5000);
  stWaveInfForPrint record{};
  getWaveInfForPrint(kModeHistorical, &record);
  EXPECT_STREQ(record.graphTitle1, "5000[ms]");
  EXPECT_GT(view.triggerInfos, 0);

  // The digital channel locks the level range.
  page.SelectChannel(2);
  EXPECT_FALSE(Ctl<wxButton>(&page, kCtlGraphScaleUp)->IsEnabled());
  EXPECT_FALSE(Ctl<wxSpinButton>(&page, kCtlGraphScaleSpin)->IsEnabled());
  EXPECT_FALSE(Ctl<wxTextCtrl>(&page, kCtlGraphScaleEdit)->IsEditable());
  EXPECT_TRUE(Ctl<wxTextCtrl>(&page, kCtlGraphOffsetEdit)->IsEditable());

  // Reset position takes the graph's own position of the channel.
  page.SelectChannel(0);
  Click(&page, kCtlGraphResetPosition);
  EXPECT_EQ(w.nZoom[0], 0);
  EXPECT_EQ(w.nYReduce[0], 0);
  EXPECT_EQ(w.nYPos[0], view.GetGraph().GetY1Bias());
  EXPECT_FALSE(page.IsChanged());  // the view read and cleared it

  // The line dialog, left with Cancel, still stores the view's styles.
  EXPECT_EQ(trace::Services().SettingString("Trace", "Hist_Color1"), "");
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
  Click(&page, kCtlGraphLineAttributes);
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_EQ(trace::Services().SettingString("Trace", "Hist_Color1"), std::to_string(0x00FF00));

  for (int c = 0; c < 3; ++c) page.FindWindow(kCtlGraphChannelLabels[c])->SetLabel(c == 0 ? "Motor speed" : c == 1 ? "Output current" : "Brake released");
  page.SelectChannel(0);
  shelltest::Pump(100);
  EXPECT_TRUE(shelltest::SaveWindowPicture(view.Frame(), testsupport::ArtifactFolder() + "trace-graphdisplay.png"));
}

TEST_F(TraceGraphTest, MeasurementPageShowsTheValuesAtCursorsOnKnownSamples) {
  FixtureView view(kModeHistorical);
  GetWaveSetting(kModeHistorical)->nSamplingIdx = 0;
  ASSERT_EQ(GetSamplingMs(kModeHistorical), 1);  // the mode's period the radios divide by
  CTraceMeasureDlg& page = view.Measure();
  ASSERT_TRUE(page.IsLoaded());
  page.ResetCursors();
  EXPECT_TRUE(Ctl<wxToggleButton>(&page, kCtlMeasureTimeA)->GetValue());
  EXPECT_TRUE(Ctl<wxRadioButton>(&page, kCtlMeasureRadioA)->GetValue());
  EXPECT_TRUE(Ctl<wxRadioButton>(&page, kCtlMeasureRadioA)->IsEnabled());
  EXPECT_FALSE(Ctl<wxRadioButton>(&page, kCtlMeasureRadioB)->IsEnabled());
  EXPECT_TRUE(view.GetGraph().GetCursolEnable());
  EXPECT_FALSE(view.GetGraph().GetCursolEnableB());

  page.SetChannelName(0, "Motor speed");
  page.SetChannelName(1, "Output current");
  page.SetChannelName(2, "Brake released");
  page.SetChannelUnit(0, 0);
  EXPECT_EQ(Text(&page, kCtlMeasureUnit[0]), "");

  struct Case {
    int button;
    int32_t timeA, timeB;  // ms
    std::string a0, b0, d0, a1, b1, d1, posA, posB, dist;
  };
  // speed[i] = 15000 sin(2 pi i / 200) in 0.1 rpm; current[i] = 20 + i % 50.
  const std::vector<Case> cases = {
      {kCtlMeasureTimeA, 500, 0, "1500.0", "", "", "20", "", "", "500", "", ""},
      {kCtlMeasureTimeA + 1, 0, 1000, "", "0.0", "", "", "20", "", "", "1000", ""},
      {kCtlMeasureTimeA + 2, 500, 1500, "1500.0", "-1500.0", "-3000.0", "20", "20", "0", "500", "1500", "1000"},
      {kCtlMeasureTimeA + 2, 1250, 300, "-1060.7", "1213.5", "2274.2", "45", "50", "5", "1250", "300", "-950"},
  };
  for (const Case& c : cases) {
    view.GetGraph().SetCursolXdat(c.timeA);
    view.GetGraph().SetCursolXdatB(c.timeB);
    // The fixture's samples are 10 ms apart: a cursor at t ms is on sample t / 10.
    GetWaveSetting(kModeHistorical)->nSamplingIdx = 0;
    page.ChooseCursors(c.button);
    view.UpdateMeasuredValues(c.button == kCtlMeasureTimeA + 1 ? c.timeB / kSampleMs : c.timeA / kSampleMs);
    EXPECT_TRUE(Ctl<wxToggleButton>(&page, c.button)->GetValue());
    auto value = [&](int id) {
      std::string t = Text(&page, id);
      return t.substr(t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
    };
    EXPECT_EQ(value(kCtlMeasureValueA[0]), c.a0) << c.button << " " << c.timeA;
    EXPECT_EQ(value(kCtlMeasureValueB[0]), c.b0) << c.button << " " << c.timeA;
    EXPECT_EQ(value(kCtlMeasureDiff[0]), c.d0) << c.button << " " << c.timeA;
    EXPECT_EQ(value(kCtlMeasureValueA[1]), c.a1) << c.button << " " << c.timeA;
    EXPECT_EQ(value(kCtlMeasureValueB[1]), c.b1) << c.button << " " << c.timeA;
    EXPECT_EQ(value(kCtlMeasureDiff[1]), c.d1) << c.button << " " << c.timeA;
    EXPECT_EQ(Text(&page, kCtlMeasurePositionA), c.posA);
    EXPECT_EQ(Text(&page, kCtlMeasurePositionB), c.posB);
    EXPECT_EQ(Text(&page, kCtlMeasureDistance), c.dist);
  }
  // With both cursors the view's scroll bar follows the earlier one.
  EXPECT_EQ(view.timeScroll, 300);
  EXPECT_EQ(Text(&page, kCtlMeasureValueA[0]).size(), 12u);  // right-aligned in 12 places

  // Level cursors: both shown, all radios open.
  page.ChooseCursors(kCtlMeasureLevelBoth);
  EXPECT_TRUE(view.GetGraph().GetYkCursolEnable());
  EXPECT_TRUE(view.GetGraph().GetYkCursolEnableB());
  EXPECT_FALSE(view.GetGraph().GetCursolEnable());
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(Ctl<wxRadioButton>(&page, kCtlMeasureRadioA + r)->IsEnabled());
  EXPECT_TRUE(Ctl<wxRadioButton>(&page, kCtlMeasureRadioBoth)->GetValue());

  // The picture: both time cursors on known samples.
  view.GetGraph().SetCursolXdat(500);
  view.GetGraph().SetCursolXdatB(1500);
  page.ChooseCursors(kCtlMeasureTimeA + 2);
  view.UpdateMeasuredValues(50);
  shelltest::Pump(100);
  EXPECT_TRUE(shelltest::SaveWindowPicture(view.Frame(), testsupport::ArtifactFolder() + "trace-measurement.png"));
}

// Prints every page of the printout into a PostScript file, its texts
// measured as Ghostscript draws them.
bool PrintToFile(CTracePrintout& printout, const std::string& path) {
  testsupport::PostScriptFontMetrics metrics;
  EXPECT_TRUE(metrics.ok()) << "Ghostscript's fonts give the PostScript context its text widths";
  return PrintToPostScriptFile(printout, path);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The texts of one page whose ink runs into one another's.
std::vector<std::string> OverlappingTexts(const std::vector<testsupport::PrintedText>& texts) {
  std::vector<std::string> pairs;
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (texts[i].page == texts[j].page && testsupport::Overlap(texts[i], texts[j]))
        pairs.push_back("page " + std::to_string(texts[i].page) + ": " + texts[i].text + " / " + texts[j].text);
  return pairs;
}

// The size of the font (the last "scalefont" before it) a text first
// prints in; 0 when the text is not printed.
double PrintedPoints(const std::string& ps, const std::string& text) {
  const size_t at = ps.find(text);
  if (at == std::string::npos) return 0;
  const std::string before = ps.substr(0, at);
  const std::regex size(R"(([0-9.]+) scalefont)");
  double points = 0;
  for (std::sregex_iterator it(before.begin(), before.end(), size), end; it != end; ++it) points = std::stod((*it)[1]);
  return points;
}

// The graph's own texts on every page of a printed trace of the fixture:
// its channel labels, its scales per division and its time labels print in
// the face of the page's own texts, readably and no larger than they. No
// text of a page runs into another, and each of the span's time labels
// (the start and every division's end) is a text of its own, the last one
// at the graph's right edge included.
void ExpectGraphTextsReadable(const std::vector<testsupport::PrintedText>& texts, int pages) {
  ASSERT_FALSE(texts.empty()) << "Ghostscript reads the printed texts";
  const std::regex timeLabel(R"(\d+ms)");
  const std::pair<const char*, std::regex> graphTexts[] = {{"channel label", std::regex(R"(Ch\d .*)")},
                                                           {"scale per division", std::regex(R"(.*/div\])")},
                                                           {"time label", timeLabel}};
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const testsupport::PrintedText* title = nullptr;
    for (const testsupport::PrintedText& t : texts)
      if (t.page == page && t.text == "Historical trace") title = &t;
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->points, 9.0, 0.5);
    for (const auto& [kind, pattern] : graphTexts) {
      int seen = 0;
      for (const testsupport::PrintedText& t : texts) {
        if (t.page != page || !std::regex_match(t.text, pattern)) continue;
        ++seen;
        EXPECT_GE(t.points, 6.0) << t.text;
        EXPECT_LE(t.points, title->points + 0.01) << t.text;
        EXPECT_EQ(t.face, title->face) << t.text;
      }
      EXPECT_GT(seen, 0) << kind;
    }
    int timeLabels = 0;
    for (const testsupport::PrintedText& t : texts)
      if (t.page == page && std::regex_search(t.text, timeLabel)) {
        EXPECT_TRUE(std::regex_match(t.text, timeLabel)) << "time labels run together: " << t.text;
        ++timeLabels;
      }
    EXPECT_EQ(timeLabels, kSpanDivisions + 1);
  }
  EXPECT_EQ(OverlappingTexts(texts), std::vector<std::string>{});
}

TEST_F(TraceGraphTest, AThreeSpanTracePrintsThreePagesWithHeaderLegendsAndPageNumbers) {
  FixtureView view(kModeHistorical);
  setWaveInfForPrintFileName(kModeHistorical, "/traces/lift3-door.HIM");
  setWaveInfForPrintTimeStamp(kModeHistorical, "2026/03/01 10:20:30");
  const int16_t flags[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  int record[4];
  std::memcpy(record, flags, sizeof record);
  setWaveInfForPrintGraph(kModeHistorical, "1000[ms]", "10[ms]", record, nullptr);
  setWaveInfForPrintTrgInf(kModeHistorical, 0, 1, 1, 1, 1, 0, 0, 50, "750", "[r/min]");
  stChannelNames names;
  names.names[0] = "Motor speed";
  names.names[1] = "Output current";
  const int pages = PrintPageCount(kSamples, view.GetGraph().GetSampleTime(), view.GetGraph().GetAxisXScale());
  ASSERT_EQ(pages, 3);

  testsupport::TempDir dir;
  const std::string path = dir.file("trace.ps");
  CTracePrintout printout(kModeHistorical, view.Frame(), view.GetGraph(), names, pages);
  ASSERT_TRUE(PrintToFile(printout, path));
  EXPECT_EQ(testsupport::PostScriptPages(path), 3);
  const std::string ps = FileText(path);
  EXPECT_NE(ps.find("File: /traces/lift3-door.HIM"), std::string::npos);
  EXPECT_NE(ps.find("CH1:Motor speed:* Trigger: Rising edge, level 50 \\(750 [r/min]\\)"), std::string::npos);
  EXPECT_NE(ps.find("CH2:Output current:)"), std::string::npos);  // no trigger: one colon
  EXPECT_NE(ps.find("-    3/   3 -"), std::string::npos);
  // The page's own texts print at 9 points, on the PostScript page's points.
  for (const char* text : {"(Historical trace)", "(File: /traces/lift3-door.HIM)", "(CH2:Output current:)", "-    3/   3 -"})
    EXPECT_NEAR(PrintedPoints(ps, text), 9.0, 0.5) << text;
  ExpectGraphTextsReadable(testsupport::PostScriptTexts(path), pages);
  EXPECT_NE(ps.find("(2010ms)"), std::string::npos) << "page 2's last label was looked at";
  // The view's graph keeps its window; each page had its own graph, gone with it.
  EXPECT_EQ(view.GetGraph().GetAxisXOffset(), 0);
  EXPECT_EQ(view.Frame()->FindWindow(kIdcPrintGraph), nullptr);

  // The second page as a picture, turned from the printed file when
  // Ghostscript is there, at a resolution its smallest texts read at.
  const std::string png = testsupport::ArtifactFolder() + "trace-printed-page.png";
  if (std::system("command -v gs >/dev/null 2>&1") == 0) {
    EXPECT_TRUE(testsupport::PostScriptPageToPng(path, 2, png, 110));
  }
}

// The PostScript of a printout without the lines that carry the time it was made.
std::string PrintedPages(CTracePrintout& printout, const std::string& path) {
  EXPECT_TRUE(PrintToFile(printout, path));
  std::istringstream in(FileText(path));
  std::string pages, line;
  while (std::getline(in, line))
    if (line.rfind("%%CreationDate", 0) != 0) pages += line + "\n";
  return pages;
}

TEST_F(TraceGraphTest, APrintedPageIsTheSameFromANarrowWindowAsFromAWideOne) {
  FixtureView view(kModeHistorical);
  setWaveInfForPrintFileName(kModeHistorical, "/traces/lift3-door.HIM");
  setWaveInfForPrintGraph(kModeHistorical, "1000[ms]", "10[ms]", nullptr, nullptr);
  stChannelNames names;
  names.names[0] = "Motor speed";
  names.names[1] = "Output current";
  names.names[2] = "Torque current";
  const int pages = PrintPageCount(kSamples, view.GetGraph().GetSampleTime(), view.GetGraph().GetAxisXScale());
  testsupport::TempDir dir;
  // The graph as a window of the main window's first size left it, and as a large window gives it.
  auto printFrom = [&](wxSize graphSize, const std::string& name) {
    view.GetGraph().GetWindow()->SetSize(graphSize);
    view.GetGraph().SetHaba(graphSize.x);
    view.GetGraph().SetTakasa(graphSize.y);
    shelltest::Pump(50);
    CTracePrintout printout(kModeHistorical, view.Frame(), view.GetGraph(), names, pages);
    return PrintedPages(printout, dir.file(name));
  };
  const std::string narrow = printFrom(wxSize(220, 503), "narrow.ps");
  const std::string wide = printFrom(wxSize(1100, 700), "wide.ps");
  EXPECT_NE(narrow.find("CH3:Torque current"), std::string::npos);
  EXPECT_NE(narrow.find("-    1/   3 -"), std::string::npos);
  EXPECT_TRUE(narrow == wide) << "the page changed with the size of the graph on the screen";
  const std::string png = testsupport::ArtifactFolder() + "fit-printed-from-narrow-window.png";
  if (std::system("command -v gs >/dev/null 2>&1") == 0) {
    EXPECT_TRUE(testsupport::PostScriptPageToPng(dir.file("narrow.ps"), 1, png));
  }
}

TEST_F(TraceGraphTest, ATraceWithoutSamplesPrintsOnePageThatSaysSo) {
  FixtureView view(kModeRealTime);
  testsupport::TempDir dir;
  const std::string path = dir.file("empty.ps");
  stChannelNames names;
  CTracePrintout printout(kModeRealTime, view.Frame(), view.GetGraph(), names,
                          PrintPageCount(0, kSampleMs, kSpanMs));
  ASSERT_TRUE(PrintToFile(printout, path));
  EXPECT_EQ(testsupport::PostScriptPages(path), 1);
  const std::string ps = FileText(path);
  EXPECT_NE(ps.find("there is nothing to print"), std::string::npos);
  EXPECT_NE(ps.find("Real-time trace"), std::string::npos);
}

// A printout whose printer prints only inside the margins that the print
// system's page setup gives its file printer on A4, reported as GTK's
// printer context reports them: the context spans the whole sheet.
class InsetTracePrintout : public CTracePrintout {
 public:
  using CTracePrintout::CTracePrintout;

 protected:
  wxRect PrintableArea(const wxDC& dc) const override {
    return shelltest::PrintableAreaOf(dc, shelltest::FilePrinterA4());
  }
};

const testsupport::PrintedText* FindText(const std::vector<testsupport::PrintedText>& texts, int page,
                                         const std::string& part) {
  for (const testsupport::PrintedText& t : texts)
    if (t.page == page && t.text.find(part) != std::string::npos) return &t;
  return nullptr;
}

// Points per device unit of the printout's printer.
double PointsPerUnit(const wxPrintout& printout) {
  int ppi = 0, ppiY = 0;
  printout.GetPPIPrinter(&ppi, &ppiY);
  return ppi > 0 ? 72.0 / ppi : 1.0;
}

void SetThreeSpanPrintRecord() {
  setWaveInfForPrintFileName(kModeHistorical, "/traces/lift3-door.HIM");
  setWaveInfForPrintTimeStamp(kModeHistorical, "2026/03/01 10:20:30");
  setWaveInfForPrintGraph(kModeHistorical, "1000[ms]", "10[ms]", nullptr, nullptr);
}

// Channels 1 and 3 named: channel 3's legend follows one line lower.
stChannelNames FirstAndThirdChannelNames() {
  stChannelNames names;
  names.names[0] = "Motor speed";
  names.names[2] = "Torque current";
  return names;
}

// Every mark of every page lies in the area, laid out from its corner: the
// graph's frame (with the legends' line samples) begins 480 units in, and
// the page number, the lowest mark, stands at the area's foot.
void ExpectPagesLaidOutIn(const std::vector<testsupport::InkBox>& inks, int pages, const testsupport::InkBox& area,
                          double unit) {
  ASSERT_EQ(inks.size(), static_cast<size_t>(pages)) << "Ghostscript reads every page";
  for (int page = 1; page <= pages; ++page) {
    const testsupport::InkBox& ink = inks[page - 1];
    SCOPED_TRACE("page " + std::to_string(page) + ", marks from " + std::to_string(ink.left) + " " +
                 std::to_string(ink.bottom) + " to " + std::to_string(ink.right) + " " + std::to_string(ink.top));
    EXPECT_TRUE(testsupport::Inside(ink, area));
    EXPECT_NEAR(ink.left, area.left + kPrintLeft * unit, 1.0);
    EXPECT_GE(ink.bottom, area.bottom);
    EXPECT_LT(ink.bottom, area.bottom + 4);
  }
}

TEST_F(TraceGraphTest, EveryPageIsLaidOutInThePrintableAreaItsPrinterReports) {
  FixtureView view(kModeHistorical);
  SetThreeSpanPrintRecord();
  const int pages = PrintPageCount(kSamples, view.GetGraph().GetSampleTime(), view.GetGraph().GetAxisXScale());
  testsupport::TempDir dir;
  const std::string path = dir.file("inset.ps");
  InsetTracePrintout printout(kModeHistorical, view.Frame(), view.GetGraph(), FirstAndThirdChannelNames(), pages);
  ASSERT_TRUE(PrintToFile(printout, path));

  const testsupport::InkBox area = shelltest::PrintableAreaInPoints(shelltest::FilePrinterA4());
  const double unit = PointsPerUnit(printout);
  ExpectPagesLaidOutIn(testsupport::PostScriptInkBoxes(path), pages, area, unit);
  // The title, the header lines, the legends and the span and sampling
  // lines start at the text column; the title's line 30 units below the
  // area's top, the page number's line ends at its foot (VR - PH).
  const double column = area.left + kPrintLeft * unit;
  const std::vector<testsupport::PrintedText> texts = testsupport::PostScriptTexts(path);
  const char* columnTexts[] = {"Historical trace", "File: /traces/lift3-door.HIM", "2026/03/01 10:20:30",
                               "CH1:Motor speed:", "CH3:Torque current:", "1000[ms]", "10[ms]"};
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    for (const char* part : columnTexts) {
      const testsupport::PrintedText* t = FindText(texts, page, part);
      ASSERT_NE(t, nullptr) << part;
      EXPECT_TRUE(testsupport::Inside(*t, area)) << part;
      EXPECT_GE(t->left, column - 0.1) << part;
      EXPECT_LT(t->left, column + 1.0) << part;
    }
    const testsupport::PrintedText* title = FindText(texts, page, "Historical trace");
    EXPECT_LE(title->top, area.top - 30 * unit);
    EXPECT_GT(title->top, area.top - 30 * unit - 9);
    const testsupport::PrintedText* number = FindText(texts, page, PageNumberText(page, pages));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(testsupport::Inside(*number, area));
    EXPECT_LT(number->bottom, area.bottom + 4);
  }
}

// The toolkit's own print path, as File > Print takes it: the print
// dialog's file printer writes the job with the print system's margins.
TEST_F(TraceGraphTest, PrintedThroughThePrintDialogEveryPageLiesInsideTheSheetLessItsMargins) {
  FixtureView view(kModeHistorical);
  SetThreeSpanPrintRecord();
  const int pages = PrintPageCount(kSamples, view.GetGraph().GetSampleTime(), view.GetGraph().GetAxisXScale());
  testsupport::TempDir dir;
  const std::string path = dir.file("dialog.pdf");
  CTracePrintout printout(kModeHistorical, view.Frame(), view.GetGraph(), FirstAndThirdChannelNames(), pages);
  const shelltest::PrintedSheet sheet = shelltest::PrintThroughPrintDialog(
      view.Frame(), printout, path, testsupport::ArtifactFolder() + "trace-print-dialog.png");
  ASSERT_TRUE(sheet.printed);
  // The print system keeps margins on every side: a page on the whole sheet runs into them.
  EXPECT_GT(std::min({sheet.left, sheet.top, sheet.right, sheet.bottom}), 0.0);
  ExpectPagesLaidOutIn(testsupport::PostScriptInkBoxes(path), pages, shelltest::PrintableAreaInPoints(sheet),
                       PointsPerUnit(printout));
  // The printer's context sizes and finds fonts its own way, and its page
  // of fewer dots gives the graph fewer points than a PostScript file's.
  ExpectGraphTextsReadable(testsupport::PdfTexts(path), pages);
  const std::string png = testsupport::ArtifactFolder() + "trace-printed-through-dialog.png";
  EXPECT_TRUE(testsupport::PostScriptPageToPng(path, 1, png, 110));
}

}  // namespace
