// The trace settings sheet and its pages under a display, driven through
// their controls as a user would, on the sample installation's signals.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

#include "modalscript.h"
#include "shelltest.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmothers.h"
#include "trace/rtmothers.h"
#include "trace/tracechanalogdetails.h"
#include "trace/tracechcomposition.h"
#include "trace/tracechdigitaldetails.h"
#include "trace/tracelinedlg.h"
#include "trace/tracesheet.h"
#include "tracetest.h"
#include "tracvel.h"
#include "parvio.h"

using namespace trace;
using shelltest::Control;

namespace {

// Page indices of the sheet: the composition page comes first, the eight channel pages follow, and
// then the summary and the others pages, eleven in all.
constexpr int kCompositionPage = 0;
constexpr int kSummaryPage = 9;
constexpr int kOthersPage = 10;
// Each channel slot has its own page at 1 + slot, so slot 0 is the tab "Channel 1". The analog and
// digital helpers give the same index because a slot's page is the same whichever kind the
// composition gives it.
int AnalogPage(int slot) { return 1 + slot; }
int DigitalPage(int slot) { return 1 + slot; }

// Each test builds windows and sheets over the sample installation, with scripted message boxes,
// so that refusals can be checked through the ids they show.
class TraceSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language module supplies the texts that the page labels and the titles are compared
    // with.
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    // Unit names from the sample installation's table.
    fixture_.services.iniFolder = testsupport::SourceFolder() + "data/program/";
    // The trace states are globals. Starting idle keeps a running state from another test from
    // disabling OK here.
    nRealTraceState = kTraceIdle;
    nHistReadState = kTraceIdle;
  }
  // The states are reset again because a test can set a running state and fail before it sets the
  // state back.
  void TearDown() override {
    nRealTraceState = kTraceIdle;
    nHistReadState = kTraceIdle;
  }

  // The mode's settings as a new window finds them, with the trigger
  // method on in the real-time mode, and the window's tables.
  std::unique_ptr<TraceWindowTables> Window(int mode) {
    // The trigger method flag is set before BackupWaveSetting, so that call sees the flag that the
    // sheet will open with.
    ReadWaveSetting(mode);
    GetWaveSetting(mode)->nRealMethod = IsRealTime(mode) ? 1 : 0;
    BackupWaveSetting(mode);
    auto window = std::make_unique<TraceWindowTables>(mode);
    window->Load();
    return window;
  }
  // The sheet has no parent window. A sheet that fails to load is reported here, but it is still
  // returned so the test can go on.
  std::unique_ptr<CTraceSheet> Sheet(TraceWindowTables& window) {
    auto sheet = std::make_unique<CTraceSheet>(nullptr, window);
    EXPECT_TRUE(sheet->IsLoaded());
    return sheet;
  }

  // fixture_ holds the sample installation's services; each test reads the shown message ids and
  // the saved settings from it.
  tracetest::TraceFixture fixture_{tracetest::SampleKemrin()};
  CScopedScriptedMessages messages_;
};

// The page classes are checked at the first and last special pages, and the tab texts at the first
// and last channel pages.
TEST_F(TraceSheetTest, SheetHasItsElevenPagesInOrder) {
  auto window = Window(kModeRealTime);
  auto sheet = Sheet(*window);
  ASSERT_EQ(sheet->PageCount(), 11);
  EXPECT_NE(dynamic_cast<CTraceChComposition*>(sheet->Page(kCompositionPage)), nullptr);
  EXPECT_NE(dynamic_cast<CRtmOthers*>(sheet->Page(kOthersPage)), nullptr);
  // The pages sit in a notebook, so the tab captions are read from the parent of page 0.
  auto* book = dynamic_cast<wxNotebook*>(sheet->Page(0)->GetParent());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetPageText(1), "Channel 1");
  EXPECT_EQ(book->GetPageText(8), "Channel 8");
  EXPECT_EQ(sheet->GetTitle(), "Real-Time Trace Settings");
}

}  // namespace

namespace {

// The settings are set up so that every page has something to show: 2 analog and 2 digital
// channels, slot 0 triggering with a level of 30, and slot 1 with a function and filter 5.
TEST_F(TraceSheetTest, ScreenshotsOfEveryPage) {
  auto window = Window(kModeRealTime);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nAnalogCh = 2;
  w.nDigitalCh = 2;
  w.nChKind[2] = kSlotDigital;
  w.nChKind[3] = kSlotDigital;
  w.byFileNo[3] = 1;
  w.bySignalSel[3] = 6;
  w.nTrgOn[0] = 1;
  w.nTrgCond[0] = 1;
  w.nTrgLevel[0] = 30;
  w.nChFunc[1] = 1;
  w.nFilter[1] = 5;
  auto sheet = Sheet(*window);
  sheet->Begin();
  sheet->Show();
  const char* names[] = {"composition", "channel1", "channel2", "channel3", "channel4", "channel5",
                         "channel6",    "channel7", "channel8", "summary",  "others"};
  for (int page = 0; page < sheet->PageCount(); ++page) {
    ASSERT_TRUE(sheet->SelectPage(page)) << page;
    // The event loop is pumped before each capture so that the newly selected page is drawn.
    shelltest::Pump(50);
    EXPECT_TRUE(shelltest::SaveWindowPicture(
        sheet.get(), testsupport::ArtifactFolder() + "trace-settings-" + names[page] + ".png"));
  }
  sheet->Hide();
}

}  // namespace

namespace {

// SelectPage can refuse to leave the current page. That shows as a failed EXPECT, and a page of
// the wrong class comes back as nullptr.
template <class Page>
Page* ShowPage(CTraceSheet& sheet, int index) {
  EXPECT_TRUE(sheet.SelectPage(index));
  return dynamic_cast<Page*>(sheet.Page(index));
}

// This reports whether the message id was shown at any point since services.shown was last
// cleared.
bool Saw(const tracetest::TestServices& services, uint32_t id) {
  return std::find(services.shown.begin(), services.shown.end(), id) != services.shown.end();
}

struct PreTriggerCase {
  int mode;
  int count;
  bool accepted;
};

// The count is checked only when the page is left, by trying to move to the summary. For example,
// a historical count of 512 is above the limit of 511, so the sheet stays on the page and shows
// the whole-number range message.
TEST_F(TraceSheetTest, PreTriggerCountIsCheckedAgainstTheLimitOfItsMode) {
  // Historical: the window's capacity (512) - 1; real-time: "Real_Trg_TraceDataNum" (128) - 1.
  const PreTriggerCase cases[] = {{kModeHistorical, 511, true}, {kModeHistorical, 512, false},
                                  {kModeHistorical, -1, false}, {kModeRealTime, 127, true},
                                  {kModeRealTime, 128, false},  {kModeRealTime, 0, true}};
  for (const PreTriggerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
    auto window = Window(c.mode);
    auto sheet = Sheet(*window);
    sheet->Begin();
    auto* page = ShowPage<CTraceOthersPage>(*sheet, kOthersPage);
    ASSERT_NE(page, nullptr);
    // The list is cleared so that only this case's refusal counts.
    fixture_.services.shown.clear();
    const int countId = IsRealTime(c.mode) ? kCtlRealPreEdit : kCtlHistPreEdit;
    // ChangeValue sends no text event, so nothing is checked until SelectPage.
    Control<wxTextCtrl>(page, countId)->ChangeValue(wxString::Format("%d", c.count));
    EXPECT_EQ(sheet->SelectPage(kSummaryPage), c.accepted);
    EXPECT_EQ(Saw(fixture_.services, kTextWholeNumberRange), !c.accepted);
    // The page's value is read only for an accepted count, because a refused count is never taken
    // in.
    if (c.accepted) { EXPECT_EQ(page->Values().preTrigger, c.count); }
  }
}

// A capacity of 100 gives a limit of 99. The stored 300 opens clamped to 99 in the edit, in the
// maximum label and in the working table.
TEST_F(TraceSheetTest, HistoricalCountAboveTheCapacityOpensAtTheLimit) {
  auto window = Window(kModeHistorical);
  window->capacity = 100;
  GetWaveSetting(kModeHistorical)->nPreTrigger = 300;
  auto sheet = Sheet(*window);
  sheet->Begin();
  auto* page = ShowPage<CHtmOthers>(*sheet, kOthersPage);
  EXPECT_EQ(Control<wxTextCtrl>(page, kCtlHistPreEdit)->GetValue(), "99");
  EXPECT_EQ(Control<wxStaticText>(page, kCtlMaxPreTrigger)->GetLabel(), "99");
  EXPECT_EQ(+GetTraceChTable(kModeHistorical)->nPreTrigger, 99);
  EXPECT_EQ(+GetWaveSetting(kModeHistorical)->nPreTrigger, 300);  // the settings wait for OK
}

// Typing a percent fills the value edit and moves the slider. A signed signal and an unsigned one
// show different values and slider positions for the same 30 %.
TEST_F(TraceSheetTest, LevelTypedInPercentShowsTheValueTheDriveWillStore) {
  auto window = Window(kModeRealTime);
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.bySignalSel[2] = 8;  // load factor: 0 to 100.0 %, 1,000 drive units
  auto sheet = Sheet(*window);
  sheet->Begin();

  auto* speed = ShowPage<CTraceChAnalogDetails>(*sheet, AnalogPage(0));  // speed reference, signed
  speed->TypePercent("30");
  EXPECT_EQ(Control<wxTextCtrl>(speed, kCtlLevelValue)->GetValue(), "450");
  EXPECT_EQ(Control<wxSlider>(speed, kCtlLevelSlider)->GetValue(), -30);

  auto* load = ShowPage<CTraceChAnalogDetails>(*sheet, AnalogPage(2));
  load->TypePercent("30");
  EXPECT_EQ(Control<wxTextCtrl>(load, kCtlLevelValue)->GetValue(), "30.0");
  EXPECT_EQ(Control<wxSlider>(load, kCtlLevelSlider)->GetValue(), 70);
  // The word the drive stores for that value is 30 % of the signal's 1,000 units.
  WORD raw = 0;
  // The page model's level value is passed through the drive-side call for this signal, and it
  // must come back as the raw word 300.
  srvPrd_wZokusei_XRd(3, 0, nullptr, load->Model().LevelValue(), &raw, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(raw, 300);

  // An unsigned signal has no negative percent: leaving the page is refused.
  load->TypePercent("-20");
  // A percent of -20 on the unsigned load signal is refused when the page is left, and the range
  // message is shown.
  EXPECT_FALSE(sheet->SelectPage(kSummaryPage));
  EXPECT_TRUE(Saw(fixture_.services, kTextWholeNumberRange));
  load->TypePercent("30");
  ASSERT_TRUE(sheet->SelectPage(kSummaryPage));
  // Only after leaving with a valid percent does the working table hold level 30 and the value
  // 30.0 for slot 2.
  const stWaveSetting& work = *GetTraceChTable(kModeRealTime);
  EXPECT_EQ(+work.nTrgLevel[2], 30);
  EXPECT_FLOAT_EQ(work.fTrgLevelValue[2], 30.0f);
}

// The composition is applied when the page is left. With 2 analog and 3 digital channels, slots 0
// and 1 are analog, slots 2 to 4 digital, and slots 5 to 7 unused.
TEST_F(TraceSheetTest, CompositionChangeLaysOutThePagesAndTheSummary) {
  auto window = Window(kModeRealTime);  // 3 analog, 0 digital
  GetWaveSetting(kModeRealTime)->nTrgOn[2] = 1;
  auto sheet = Sheet(*window);
  sheet->Begin();
  auto* composition = ShowPage<CTraceChComposition>(*sheet, kCompositionPage);
  composition->ChooseAnalog(2);
  // 16123 is the button for 3 digital channels when there are 2 analog channels.
  Control<wxRadioButton>(composition, 16123)->SetValue(true);  // 3 digital channels
  ASSERT_TRUE(sheet->SelectPage(AnalogPage(2)));
  const stWaveSetting& w = *GetTraceChTable(kModeRealTime);
  EXPECT_EQ(+w.nAnalogCh, 2);
  EXPECT_EQ(+w.nDigitalCh, 3);
  // Slot 2 was an analog trigger and now becomes digital, so its trigger is reset to off.
  EXPECT_EQ(+w.nTrgOn[2], 0);
  EXPECT_EQ(+w.nFilter[2], 5);
  const int16_t kinds[8] = {1, 1, 2, 2, 2, 0, 0, 0};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(+w.nChKind[s], kinds[s]) << s;

  // The page of slot 2 now shows the digital kind, with the first digital signal FWD chosen.
  EXPECT_EQ(Control<wxStaticText>(sheet->Page(AnalogPage(2)), kCtlAnKindText)->GetLabel(), "Digital channel");
  EXPECT_EQ(Control<wxChoice>(sheet->Page(AnalogPage(2)), kCtlAnSignalList)->GetStringSelection(), "FWD");
  ASSERT_TRUE(sheet->SelectPage(DigitalPage(4)));
  EXPECT_EQ(Control<wxStaticText>(sheet->Page(DigitalPage(4)), kCtlDgKindText)->GetLabel(), "Digital channel");
  ASSERT_TRUE(sheet->SelectPage(DigitalPage(5)));
  // An unused slot's page keeps its signal list disabled.
  EXPECT_FALSE(Control<wxChoice>(sheet->Page(DigitalPage(5)), kCtlDgSignalList)->IsEnabled());

  ASSERT_TRUE(sheet->SelectPage(kSummaryPage));
  wxWindow* summary = sheet->Page(kSummaryPage);
  EXPECT_EQ(Control<wxStaticText>(summary, kCtlSumKind[2])->GetLabel(), "Digital");
  EXPECT_EQ(Control<wxStaticText>(summary, kCtlSumSignal[4])->GetLabel(), "FWD");
  // An unused slot shows only its kind on the summary, and its connection text is left empty.
  EXPECT_EQ(Control<wxStaticText>(summary, kCtlSumKind[5])->GetLabel(), "Not used");
  EXPECT_EQ(Control<wxStaticText>(summary, kCtlSumConn[5])->GetLabel(), "");
}

TEST_F(TraceSheetTest, OkIsRefusedWhileTheTraceRuns) {
  auto window = Window(kModeRealTime);
  auto sheet = Sheet(*window);
  nRealTraceState = kTraceRunning;
  // Begin reads the trace state, so OK follows the state as it was when Begin last ran.
  sheet->Begin();
  EXPECT_FALSE(sheet->FindWindow(wxID_OK)->IsEnabled());
  EXPECT_FALSE(sheet->Accept());
  nRealTraceState = kTraceIdle;
  sheet->Begin();
  EXPECT_TRUE(sheet->FindWindow(wxID_OK)->IsEnabled());
}

// The change is made inside the modal run and is seen in the working table. Cancel must leave the
// settings, the working table and the file on disk byte for byte as before.
TEST_F(TraceSheetTest, CancelLeavesTheSettingsAndTheirFileAsTheyWere) {
  auto window = Window(kModeRealTime);
  const stWaveSetting before = *GetWaveSetting(kModeRealTime);
  const auto fileBefore = platform::ReadWholeFile(GetWaveSettingPath(kModeRealTime));
  auto sheet = Sheet(*window);
  shelltest::ModalScript script;
  script.Then([&](wxDialog*) {
    auto* composition = dynamic_cast<CTraceChComposition*>(sheet->Page(kCompositionPage));
    composition->ChooseAnalog(1);
    EXPECT_TRUE(sheet->SelectPage(AnalogPage(0)));
    EXPECT_EQ(+GetTraceChTable(kModeRealTime)->nAnalogCh, 1);
    shelltest::ClickButton(sheet.get(), wxID_CANCEL);
  });
  EXPECT_FALSE(sheet->Run(false));
  EXPECT_EQ(std::memcmp(GetWaveSetting(kModeRealTime), &before, sizeof before), 0);
  EXPECT_EQ(std::memcmp(GetTraceChTable(kModeRealTime), &before, sizeof before), 0);
  EXPECT_EQ(platform::ReadWholeFile(GetWaveSettingPath(kModeRealTime)), fileBefore);
}

// Inside the sheet's run: a pre-trigger count of 40 on the real-time page, then OK.
void AcceptWithPreTrigger40(CTraceSheet& sheet) {
  auto* others = ShowPage<CRtmOthers>(sheet, kOthersPage);
  Control<wxTextCtrl>(others, kCtlRealPreEdit)->ChangeValue("40");
  // Clicking OK ends the sheet's modal run.
  shelltest::ClickButton(&sheet, wxID_OK);
}

// The settings file holds the raw struct, so its size must equal sizeof(stWaveSetting) before the
// bytes are copied back and checked.
TEST_F(TraceSheetTest, OkAppliesTheWorkingCopyAndWritesTheSettingsFile) {
  auto window = Window(kModeRealTime);
  auto sheet = Sheet(*window);
  shelltest::ModalScript script;
  script.Then([&](wxDialog*) { AcceptWithPreTrigger40(*sheet); });
  EXPECT_TRUE(sheet->Run(false));
  EXPECT_EQ(+GetWaveSetting(kModeRealTime)->nPreTrigger, 40);
  const auto file = platform::ReadWholeFile(GetWaveSettingPath(kModeRealTime));
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->size(), sizeof(stWaveSetting));
  stWaveSetting written{};
  std::memcpy(&written, file->data(), sizeof written);
  EXPECT_EQ(+written.nPreTrigger, 40);
  // Accepting also writes the automatic-trace entries. Auto trace is off, and the start time is a
  // positive value.
  EXPECT_EQ(fixture_.services.SettingInt(kSectionTraceAuto, "Real_AutoTrace", -1), 0);
  EXPECT_GT(fixture_.services.SettingInt(kSectionTraceAuto, "Real_AutoTime", 0), 0);
}

TEST_F(TraceSheetTest, SamplesHeldAskFirstAndCancelThereKeepsTheOldSettings) {
  auto window = Window(kModeRealTime);
  auto sheet = Sheet(*window);
  shelltest::ModalScript script;
  script.Then([&](wxDialog*) { AcceptWithPreTrigger40(*sheet); });
  fixture_.services.answers = {kAnswerCancel};
  // With samples held, OK first asks whether to discard them. Answering cancel makes Run return
  // false, and both the settings and the working table keep a pre-trigger count of 0.
  EXPECT_FALSE(sheet->Run(true));
  EXPECT_TRUE(Saw(fixture_.services, kTextApplyDiscards));
  EXPECT_EQ(+GetWaveSetting(kModeRealTime)->nPreTrigger, 0);
  EXPECT_EQ(+GetTraceChTable(kModeRealTime)->nPreTrigger, 0);
}

}  // namespace

namespace {

// The fixture gives the line attribute dialog its texts and scripted messages.
class TraceLineDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shelltest::InstallLanguageModule()); }
  CScopedScriptedMessages messages_;
};

// The entry opens dotted, with the width list locked. Switching to solid unlocks it, and width
// item 3 is committed as thickness 4, the item plus one.
TEST_F(TraceLineDlgTest, OkWritesTheEntryAndCancelLeavesIt) {
  stLineStyle entry{0x00FF00, 2, 5};  // dotted: width list locked at 1
  {
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      auto* line = dynamic_cast<CTraceLineDlg*>(dialog);
      ASSERT_NE(line, nullptr);
      EXPECT_FALSE(dialog->FindWindow(kCtlLineWidthList)->IsEnabled());
      line->ChooseWidth(3);  // snaps back: not solid
      line->ChooseStyle(0);  // solid: the width list opens at width 1
      EXPECT_TRUE(dialog->FindWindow(kCtlLineWidthList)->IsEnabled());
      line->ChooseWidth(3);
      line->ChooseColor(0x0000FF);
      shelltest::Pump(50);
      EXPECT_TRUE(shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "trace-line-attributes.png"));
      shelltest::ClickButton(dialog, wxID_OK);
    });
    // The script queued above runs once this dialog is shown modally.
    CTraceLineDlg dialog(nullptr, &entry);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  }
  EXPECT_EQ(entry.color, 0x0000FF);
  EXPECT_EQ(entry.penKind, 0);
  EXPECT_EQ(entry.thickness, 4);
  {
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      // A color chosen and then cancelled is not written, so the entry keeps the color from the
      // first run.
      dynamic_cast<CTraceLineDlg*>(dialog)->ChooseColor(0x123456);
      shelltest::ClickButton(dialog, wxID_CANCEL);
    });
    CTraceLineDlg dialog(nullptr, &entry);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(entry.color, 0x0000FF);
}

}  // namespace
