// Every window's print dialog as a person uses it twice in a row: File >
// Print by Ctrl+P in the parameter and trace windows, or File > Print
// Preview and the preview's Print button, and the alarm page's Print...
// button. At the first job the person picks another paper and
// orientation on the dialog's page setup and types a file name without a
// folder into the "Print to File" printer's file dialog: the file lands in
// the document's folder (the user's folder for the alarm page, which has
// no document). At the next job in the same window the dialog offers what
// was chosen: "Print to File", that paper and orientation, and a file of
// the document's name in that folder. Each page is read back from its file.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/prntbase.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "monitor/core/monitorids.h"
#include "monitor/drivebreakdownmntpage.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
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
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;

enum class Window { kParameter, kHistoricalTrace, kRealTimeTrace, kAlarmPage };
enum class Route { kPrint, kPreview };

struct PrintCase {
  const char* name;
  Window window;
  Route route;
  const char* paper;  // the print system's name
  bool landscape;
  double width, height;  // the paper upright, in points
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

constexpr double kA3[] = {841.89, 1190.55}, kA5[] = {419.53, 595.28}, kA6[] = {297.64, 419.53};

// The first page's size in a PDF the print system wrote, in points.
bool PageSize(const std::string& pdf, double& width, double& height) {
  std::smatch box;
  const std::string text = testsupport::ReadFile(pdf);
  if (!std::regex_search(text, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"))) return false;
  width = std::stod(box[1]);
  height = std::stod(box[2]);
  return true;
}

class PrintDialogTest : public shelltest::ShellTest, public ::testing::WithParamInterface<PrintCase> {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(platform::MakeFolders(documents_));
    ASSERT_TRUE(platform::MakeFolders(home_));
  }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) TraceUnsaved(mode) = 0;
    ShutDown();
  }

  // Opens the case's window at the main window's first size; the folder
  // its printed file goes to, and the name the file printer offers.
  void OpenWindow(Window window, std::string& folder, std::string& name) {
    ASSERT_TRUE(Start());
    shelltest::MainFrame()->SetSize(800, 600);
    folder = documents_;
    switch (window) {
      case Window::kParameter: {
        const std::string path = documents_ + "Lift.FNC2";
        testsupport::WriteFile(path, testsupport::ReadFile(testsupport::InstalledProgramFolder() +
                                                           "samples/SampleDrive.FNC2"));
        ASSERT_NE(App().OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
        name = "Lift";
        break;
      }
      case Window::kHistoricalTrace:
      case Window::kRealTimeTrace: {
        const bool realTime = window == Window::kRealTimeTrace;
        const int mode = realTime ? kModeRealTime : kModeHistorical;
        tracetest::RecordTrace(mode, 2, 0, 100);
        name = realTime ? "Run" : "Trip";
        const std::string path = documents_ + name + (realTime ? shell::kExtRealTrace : shell::kExtHistTrace);
        ASSERT_EQ(SaveTraceFile(mode, path), SaveOutcome::Saved);
        DeleteModeTraceArea(mode);
        ClearTraceInfo(mode);
        ASSERT_NE(tracewin::OpenKeepingStations(path), nullptr);
        break;
      }
      case Window::kAlarmPage:
        ASSERT_NO_FATAL_FAILURE(OpenAlarmPage());
        folder = home_;
        name = "AlarmData";
        break;
    }
    shelltest::Pump(200);
  }

  void OpenAlarmPage() {
    hubvox_ = std::make_unique<testsupport::HubvoxProcess>();
    ASSERT_TRUE(hubvox_->started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
    hubvox_->Must("alarm 256 5 7");
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
    CTavrelDocTemplate* kind = App().FindTemplateByExt(shell::kExtDriveMonitor);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return kind->HasOpenDocument(); }));
    auto* view = dynamic_cast<CMonitor2View*>(kind->FirstDocument()->GetFirstView());
    ASSERT_NE(view, nullptr);
    CDriveMonitorPropSheet* sheet = view->GetSheet();
    sheet->GetTabControl()->SetSelection(monitor::kPageAlarm);
    alarms_ = dynamic_cast<CDriveBreakDownMntPage*>(sheet->GetPage(monitor::kPageAlarm));
    ASSERT_NE(alarms_, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return alarms_->Shown().read; }, 10000));
  }

  // Print as the person asks for it in the window.
  void Print(Window window, Route route) {
    if (window == Window::kAlarmPage) {
      wxCommandEvent click(wxEVT_BUTTON, monitor::kCmdPrintAlarms);
      click.SetEventObject(alarms_->FindWindow(monitor::kCmdPrintAlarms));
      alarms_->GetEventHandler()->ProcessEvent(click);
      return;
    }
    const int command = route == Route::kPrint ? wxID_PRINT : wxID_PREVIEW;
    wxMenuItem* item = shelltest::MainFrame()->GetMenuBar()->FindItem(command);
    ASSERT_NE(item, nullptr);
    item->GetMenu()->UpdateUI();
    EXPECT_TRUE(item->IsEnabled()) << "the File menu offers it";
    if (route == Route::kPrint) {
      shelltest::PressControlKey(shelltest::MainFrame(), 'p');
      return;
    }
    tracewin::MenuCommand(command);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
    ASSERT_NE(preview, nullptr) << "the preview opens";
    wxCommandEvent click(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
    click.SetEventObject(preview->GetControlBar());
    preview->GetControlBar()->ProcessWindowEvent(click);
    preview->Close(true);
  }

  // One job through the dialog, answered with choice; what the dialog
  // offered.
  shelltest::PrintDialogOffer PrintOnce(const PrintCase& c, const shelltest::PrintDialogChoice& choice,
                                        const std::string& file) {
    std::remove(file.c_str());  // the dialog asks before it writes over a file
    shelltest::PrintDialogAnswer answer("", choice);
    Print(c.window, c.route);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return answer.Answered(); }, 120000)) << "the print dialog came";
    EXPECT_TRUE(shelltest::WaitForPrintedFile(file)) << file;
    return answer.Offered();
  }

  testsupport::TempDir files_;
  const std::string documents_ = files_.file("lift 3") + "/";
  const std::string home_ = files_.file("home") + "/";
  testsupport::ScopedEnv homeEnv_{"HOME", home_};
  std::unique_ptr<testsupport::HubvoxProcess> hubvox_;
  CDriveBreakDownMntPage* alarms_ = nullptr;
};

TEST_P(PrintDialogTest, TheNextJobOffersWhatWasChosenAndABareFileNameLandsBesideTheDocument) {
  const PrintCase& c = GetParam();
  // The print system offers its file printer only, as a machine without
  // printers does; the window's first job starts from a fresh setup, in
  // which the person picks it.
  wxPrintData fresh;
  shelltest::ChooseFilePrinter(fresh);
  std::string folder, name;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(c.window, folder, name));
  const double width = c.landscape ? c.height : c.width, height = c.landscape ? c.width : c.height;

  const std::string typed = std::string("typed-") + c.name + ".pdf";
  const shelltest::PrintDialogOffer first = PrintOnce(c, {true, c.paper, c.landscape, typed}, folder + typed);
  EXPECT_EQ(first.file, folder + name + ".pdf") << "offered beside the document, never in the program's folder";

  const shelltest::PrintDialogOffer next = PrintOnce(c, {}, folder + name + ".pdf");
  EXPECT_EQ(next.printer, "Print to File");
  EXPECT_NEAR(next.width, width, 1.0) << "the paper chosen";
  EXPECT_NEAR(next.height, height, 1.0);
  EXPECT_EQ(next.landscape, c.landscape);
  EXPECT_EQ(next.file, folder + name + ".pdf");

  for (const std::string& printed : {folder + typed, folder + name + ".pdf"}) {
    SCOPED_TRACE(printed);
    double pageWidth = 0, pageHeight = 0;
    ASSERT_TRUE(PageSize(printed, pageWidth, pageHeight));
    EXPECT_NEAR(std::min(pageWidth, pageHeight), c.width, 1.0);
    EXPECT_NEAR(std::max(pageWidth, pageHeight), c.height, 1.0);
    EXPECT_FALSE(testsupport::PdfTexts(printed).empty()) << "the page has its texts";
  }
  EXPECT_TRUE(testsupport::PostScriptPageToPng(folder + name + ".pdf", 1,
                                               testsupport::ArtifactFolder() + "print-kept-" + c.name + ".png", 50));
}

INSTANTIATE_TEST_SUITE_P(
    WindowsAndPapers, PrintDialogTest,
    ::testing::Values(
        PrintCase{"ParameterA5", Window::kParameter, Route::kPrint, "iso_a5", false, kA5[0], kA5[1]},
        PrintCase{"ParameterA3Landscape", Window::kParameter, Route::kPrint, "iso_a3", true, kA3[0], kA3[1]},
        PrintCase{"ParameterPreviewA6", Window::kParameter, Route::kPreview, "iso_a6", false, kA6[0], kA6[1]},
        PrintCase{"HistoricalTraceA6", Window::kHistoricalTrace, Route::kPrint, "iso_a6", false, kA6[0], kA6[1]},
        PrintCase{"HistoricalTracePreviewA5Landscape", Window::kHistoricalTrace, Route::kPreview, "iso_a5", true,
                  kA5[0], kA5[1]},
        PrintCase{"RealTimeTraceA3Landscape", Window::kRealTimeTrace, Route::kPrint, "iso_a3", true, kA3[0], kA3[1]},
        PrintCase{"AlarmPageA5Landscape", Window::kAlarmPage, Route::kPrint, "iso_a5", true, kA5[0], kA5[1]}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
