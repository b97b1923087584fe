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
#include "trace/tracesheet.h"
#include "tracetest.h"
#include "tracvel.h"
#include "parvio.h"

using namespace trace;
using shelltest::Control;

namespace {

constexpr int kCompositionPage = 0;
constexpr int kSummaryPage = 9;
constexpr int kOthersPage = 10;
int AnalogPage(int slot) { return 1 + slot; }
int DigitalPage(int slot) { return 1 + slot; }

class TraceSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    // Unit names from the sample installation's table.
    fixture_.services.iniFolder = testsupport::SourceFolder() + "data/program/";
    nRealTraceState = kTraceIdle;
    nHistReadState = kTraceIdle;
  }
  void TearDown() override {
    nRealTraceState = kTraceIdle;
    nHistReadState = kTraceIdle;
  }

  // The mode's settings as a new window finds them, with the trigger
  // method on in the real-time mode, and the window's tables.
  std::unique_ptr<TraceWindowTables> Window(int mode) {
    ReadWaveSetting(mode);
    GetWaveSetting(mode)->nRealMethod = IsRealTime(mode) ? 1 : 0;
    BackupWaveSetting(mode);
    auto window = std::make_unique<TraceWindowTables>(mode);
    window->Load();
    return window;
  }
  std::unique_ptr<CTraceSheet> Sheet(TraceWindowTables& window) {
    auto sheet = std::make_unique<CTraceSheet>(nullptr, window);
    EXPECT_TRUE(sheet->IsLoaded());
    return sheet;
  }

  tracetest::TraceFixture fixture_{tracetest::SampleKemrin()};
  CScopedScriptedMessages messages_;
};

TEST_F(TraceSheetTest, SheetHasItsElevenPagesInOrder) {
  auto window = Window(kModeRealTime);
  auto sheet = Sheet(*window);
  ASSERT_EQ(sheet->PageCount(), 11);
  EXPECT_NE(dynamic_cast<CTraceChComposition*>(sheet->Page(kCompositionPage)), nullptr);
  EXPECT_NE(dynamic_cast<CRtmOthers*>(sheet->Page(kOthersPage)), nullptr);
  auto* book = dynamic_cast<wxNotebook*>(sheet->Page(0)->GetParent());
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetPageText(1), "Channel 1");
  EXPECT_EQ(book->GetPageText(8), "Channel 8");
  EXPECT_EQ(sheet->GetTitle(), "Real-Time Trace Settings");
}

}  // namespace

namespace {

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
    shelltest::Pump(50);
    EXPECT_TRUE(shelltest::SaveWindowPicture(
        sheet.get(), testsupport::ArtifactFolder() + "trace-settings-" + names[page] + ".png"));
  }
  sheet->Hide();
}

}  // namespace
