// The pages of the drive-monitor sheet against hubvox's simulated drive:
// I/O lamps and functions, system entries, the alarm history with its
// reset, clear, CSV file and printout; pictures of the three pages;
// closing the window while a slow read is in flight; every page emptied
// while its drive does not answer; and one link failure met by the drive
// monitor, its meters and the multi-monitor at once.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "controls/coloredit.h"
#include "controls/colorstatic.h"
#include "fakeshellservices.h"
#include "flexgrid.h"
#include "paths.h"
#include "profile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "monitorwindows.h"
#include "printdialog.h"
#include "monitor/core/monitorids.h"
#include "controls/listprinter.h"
#include "monitor/drivebreakdownmntpage.h"
#include "monitor/driveiomntpage.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/drivesystemmntpage.h"
#include "monitor/core/metermntdata.h"
#include "monitor/meterpage.h"
#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "monitor/multimonitordlg.h"
#include "monitor/multimonitordoc.h"
#include "monitor/multimonitorview.h"
#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "wxresources.h"

namespace {

constexpr int kSim = 256;
constexpr int kFastPeriodMs = 100;

class PagesTest : public monitortest::SheetFrameTest {
 protected:
  void SetUp() override {
    SheetFrameTest::SetUp();
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator"}});
  }
  void Open(int firstPage) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Drive Monitor");
    sheet_ = new CDriveMonitorPropSheet(monitor::kTxtSheetCaption, nullptr, firstPage);
    sheet_->Start(frame_, kFastPeriodMs);
    frame_->SetClientSize(sheet_->GetBestSize());
    frame_->Show();
  }
  template <class Page>
  Page* PageAt(int index) {
    return dynamic_cast<Page*>(sheet_->GetPage(index));
  }
  bool WaitForReads(int more = 2) {
    int goal = hubvox_.DataMessages() + more;
    return shelltest::PumpUntil([&] { return hubvox_.DataMessages() >= goal; }) &&
           shelltest::PumpUntil([&] { return !sheet_->IsBusy(); });
  }
  void Picture(const char* name) {
    shelltest::Pump(100);
    EXPECT_TRUE(shelltest::SaveWindowPicture(frame_, testsupport::ArtifactFolder() + name));
  }
};

TEST_F(PagesTest, PagesInTabOrder) {
  Open(0);
  ASSERT_EQ(sheet_->GetPageCount(), monitor::kPageCount);
  EXPECT_NE(PageAt<CDriveIOMntPage>(monitor::kPageIo), nullptr);
  EXPECT_NE(PageAt<CDriveSystemMntPage>(monitor::kPageSystem), nullptr);
  EXPECT_NE(PageAt<CDriveBreakDownMntPage>(monitor::kPageAlarm), nullptr);
  EXPECT_NE(PageAt<CMeterPage>(monitor::kPageMeter), nullptr);
  EXPECT_EQ(sheet_->GetTabControl()->GetPageText(2), "Alarm History");
}

TEST_F(PagesTest, IoLampsFollowTheTerminalsSwitchedOnTheDrive) {
  hubvox_.SetCode(kSim, "W40", 0x0011);  // X1 and FWD
  hubvox_.SetCode(kSim, "M15", 0x0001);  // Y1
  hubvox_.SetCode(kSim, "E02", 1005);
  Open(monitor::kPageIo);
  auto* page = PageAt<CDriveIOMntPage>(monitor::kPageIo);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->IsLampLit(monitor::kIoSideX, 0); }));
  EXPECT_FALSE(page->IsLampLit(monitor::kIoSideX, 1));
  EXPECT_TRUE(page->IsLampLit(monitor::kIoSideX, 4));
  EXPECT_TRUE(page->IsLampLit(monitor::kIoSideY, 0));
  const auto& x2 = page->Controls(monitor::kIoSideX, 1);
  EXPECT_TRUE(x2.caption->IsShown());
  EXPECT_EQ(x2.caption->GetLabel(), "X2");
  EXPECT_EQ(x2.function->GetValue(), "Coast to stop BX");
  EXPECT_EQ(x2.contact->GetValue(), "Close");
  EXPECT_FALSE(page->Controls(monitor::kIoSideX, 6).lamp->IsShown()) << "the drive has six inputs";
  EXPECT_FALSE(page->Controls(monitor::kIoSideY, 3).caption->IsShown());
  Picture("monitor-io-page.png");

  hubvox_.SetCode(kSim, "W40", 0x0002);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->IsLampLit(monitor::kIoSideX, 1); }));
  EXPECT_FALSE(page->IsLampLit(monitor::kIoSideX, 0));
  EXPECT_EQ(sheet_->FindWindow(monitor::kCtlStatusText)->GetLabel(), "Connected");
}

TEST_F(PagesTest, SystemEntriesShowTheDrivesValuesConverted) {
  hubvox_.SetCode(kSim, "M36", 3125);
  Open(monitor::kPageSystem);
  auto* page = PageAt<CDriveSystemMntPage>(monitor::kPageSystem);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->Shown().read; }));
  struct Case {
    int value;  // control id
    const char* text;
    bool enabled;
  } cases[] = {
      {12260, "3100", true},         {2615, "CANopen card", true}, {12262, "ZVR18.5LM-4C", true},
      {13310, "Terminals FWD/REV", true}, {13320, "Multistep speed", true}, {12290, "1234.5", true},
      {12284, "98.7", true},         {12285, "31.25", true},       {2774, "45", true},
      {12291, "", false},            {2771, "", false},
  };
  for (const Case& c : cases) {
    auto* control = dynamic_cast<wxStaticText*>(page->FindWindow(c.value));
    ASSERT_NE(control, nullptr) << c.value;
    EXPECT_EQ(control->GetLabel(), c.text) << c.value;
    EXPECT_EQ(control->IsEnabled(), c.enabled) << c.value;
  }
  Picture("monitor-system-page.png");
}

class AlarmPageTest : public PagesTest {
 protected:
  void OpenWithAlarms() {
    hubvox_.SetCode(kSim, "M09", 5000);
    hubvox_.SetCode(kSim, "M11", 3210);
    hubvox_.Must("alarm 256 8");
    hubvox_.SetCode(kSim, "M09", 1234);
    hubvox_.Must("alarm 256 1");
    hubvox_.SetCode(kSim, "M12", 3800);
    hubvox_.Must("alarm 256 5 7");
    OpenRead();
  }
  // Opens the window on the alarm page and waits for its first read.
  void OpenRead() {
    Open(monitor::kPageAlarm);
    page_ = PageAt<CDriveBreakDownMntPage>(monitor::kPageAlarm);
    ASSERT_NE(page_, nullptr);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return page_->Shown().read; }));
  }
  wxString Current(int row) {
    return dynamic_cast<CColorStatic*>(page_->FindWindow(monitor::kCtlCurrentValueFirst + row))->GetLabel();
  }
  wxString History(int row) {
    return dynamic_cast<CColorStatic*>(page_->FindWindow(monitor::kCtlHistoryValueFirst + row))->GetLabel();
  }
  void Click(int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(page_->FindWindow(id));
    page_->GetEventHandler()->ProcessEvent(click);
  }
  // Print... as the user prints the page: the print dialog's file printer,
  // on the paper and orientation chosen in its page setup. The page has no
  // document: the file it offers lies in the user's folder, here path's, and
  // is then moved to path.
  void PrintToFile(const std::string& path, wxPaperSize paper, wxPrintOrientation orientation,
                   shelltest::PrintedSheet& sheet, std::chrono::milliseconds hold = {}) {
    testsupport::ScopedEnv home("HOME", platform::FolderOf(path));
    const std::string offered = platform::FolderOf(path) + "AlarmData.pdf";
    ASSERT_TRUE(shelltest::ChooseFilePrinter(page_->Printer().PrintDialogData(), offered));
    page_->Printer().PrintDialogData().GetPrintData().SetPaperId(paper);
    page_->Printer().PrintDialogData().GetPrintData().SetOrientation(orientation);
    {
      shelltest::PrintDialogChoice choice;
      choice.hold = hold;
      shelltest::PrintDialogAnswer answer("", choice);
      Click(monitor::kCmdPrintAlarms);
      ASSERT_TRUE(answer.Answered());
      sheet = answer.Sheet();
    }
    ASSERT_TRUE(shelltest::WaitForPrintedFile(offered));
    ASSERT_EQ(std::rename(offered.c_str(), path.c_str()), 0);
  }
  // The printed columns of the three sections against the page's lines
  // (three current alarms, three in the history, then the data items, each
  // as name, value and unit): every value ends where its heading's last
  // column ends, and every unit starts on its value's row where "Unit" does.
  static void ExpectColumnsAligned(const std::vector<testsupport::PrintedText>& columns,
                                   const std::vector<std::vector<std::string>>& lines) {
    constexpr double kSlack = 0.5;  // points; a column apart is a character's width, 4 points or more
    size_t at = 0;
    auto next = [&](const std::string& text) -> const testsupport::PrintedText* {
      while (at < columns.size() && columns[at].text != text) ++at;
      return at < columns.size() ? &columns[at++] : nullptr;
    };
    // A heading, then its value and unit columns; nullptr when not found.
    auto heading = [&](const std::vector<std::string>& texts) {
      std::vector<const testsupport::PrintedText*> found;
      for (const std::string& text : texts) found.push_back(next(text));
      return found;
    };
    auto expectRow = [&](const std::vector<std::string>& parts, const std::vector<const testsupport::PrintedText*>& head) {
      SCOPED_TRACE(parts[0]);
      const testsupport::PrintedText* name = next(parts[0]);
      ASSERT_NE(name, nullptr);
      ASSERT_LT(at, columns.size());
      const testsupport::PrintedText& value = columns[at++];
      EXPECT_EQ(value.text, parts[1]);
      EXPECT_NEAR(value.right, head[1]->right, kSlack) << "\"" << value.text << "\" under \"" << head[1]->text << "\"";
      if (parts.size() < 3) return;
      ASSERT_LT(at, columns.size());
      const testsupport::PrintedText& unit = columns[at++];
      EXPECT_EQ(unit.text, parts[2]);
      EXPECT_NEAR(unit.left, head[2]->left, kSlack) << "\"" << unit.text << "\" under \"" << head[2]->text << "\"";
      EXPECT_EQ(unit.page, value.page);
      EXPECT_NEAR(unit.bottom, value.bottom, kSlack) << "\"" << unit.text << "\" on the row of \"" << value.text << "\"";
    };
    const auto current = heading({"Alarm", "Code"});
    ASSERT_TRUE(current[0] && current[1]);
    for (int row = 0; row < 3; ++row) expectRow(lines[2 * row], current);
    const auto items = heading({"Data Name", "Data", "Unit"});
    ASSERT_TRUE(items[0] && items[1] && items[2]);
    for (size_t row = 6; row < lines.size(); ++row) expectRow(lines[row], items);
    at = 0;
    const auto history = heading({"Alarm History", "Code"});
    ASSERT_TRUE(history[0] && history[1]);
    for (int row = 0; row < 3; ++row) expectRow(lines[2 * row + 1], history);
  }

  CDriveBreakDownMntPage* page_ = nullptr;
};

TEST_F(AlarmPageTest, ListsTheDrivesAlarmsAndTheirData) {
  OpenWithAlarms();
  EXPECT_EQ(Current(0), "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(Current(1), "LV Undervoltage");
  EXPECT_EQ(Current(3), "");
  EXPECT_FALSE(page_->FindWindow(monitor::kCtlCurrentValueFirst + 3)->IsEnabled());
  EXPECT_EQ(dynamic_cast<CColorEdit*>(page_->FindWindow(monitor::kCtlAlarmCount))->GetValue(), "3");
  EXPECT_EQ(History(0), "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(History(1), "OC1 Overcurrent (accelerating)");
  EXPECT_EQ(History(2), "OH1 Heat sink overheat");
  platform::ui::FlexGrid* table = page_->ItemTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetRows(), 9);
  EXPECT_EQ(table->GetTextMatrix(0, 1), "Data name");
  EXPECT_EQ(table->GetTextMatrix(1, 1), "Output frequency");
  EXPECT_EQ(table->GetTextMatrix(1, 2), "12.34");
  EXPECT_EQ(table->GetTextMatrix(1, 3), "Hz");
  EXPECT_EQ(table->GetTextMatrix(3, 2), "380.0");
  Picture("monitor-alarm-page.png");
}

TEST_F(AlarmPageTest, ResetWritesTheCommandWordAndTheAlarmGoes) {
  OpenWithAlarms();
  testsupport::FakeShellServices services;
  sheet_->SetServices(&services);
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdResetAlarm);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{monitor::kTxtResetQuestion});
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(hubvox_.GetCode(kSim, "S06"), 0x8000);
  EXPECT_EQ(services.suspensions, (std::vector<bool>{true, false})) << "polling pauses for the write";
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Current(0) == "---"; }));
  EXPECT_EQ(History(0), "OV2 Overvoltage (decelerating)") << "the history stays";

  // Cancel writes nothing.
  hubvox_.SetCode(kSim, "S06", 0);
  messages_->QueueAnswer(IDCANCEL);
  Click(monitor::kCmdResetAlarm);
  EXPECT_EQ(hubvox_.GetCode(kSim, "S06"), 0);

  // A drive that refuses the write is told.
  hubvox_.Fault("all", "status=0x4000 times=1");
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdResetAlarm);
  EXPECT_TRUE(messages_->Saw(monitor::kTxtResetRefused));
}

TEST_F(AlarmPageTest, ClearingTheHistoryEmptiesItOnTheDrive) {
  OpenWithAlarms();
  messages_->QueueAnswer(IDOK);
  Click(monitor::kCmdInitHistory);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{monitor::kTxtClearHistoryQuestion});
  EXPECT_EQ(hubvox_.Must("alarm 256"), "current=5 second=7 count=0 history=0,0,0,0");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return History(0) == "---"; }));
}

TEST_F(AlarmPageTest, CsvFileOfTheDrivesHistory) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  std::string path = dir.file("alarms.csv");
  messages_->QueueFile(path);
  Click(monitor::kCmdSaveCsv);
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  const FileRequest& asked = messages_->FileRequests()[0];
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.fileName, "AlarmData.csv");
  EXPECT_EQ(asked.defaultExt, "CSV");
  EXPECT_TRUE(asked.overwritePrompt);
  std::vector<std::string> lines = platform::SplitLines(testsupport::ReadFile(path));
  std::vector<std::string> expected = {
      "Current alarm",
      "Alarm 1,OV2 Overvoltage (decelerating)",
      "Alarm 2,LV Undervoltage",
      "Alarm 3,---",
      "",
      "Data recorded with the alarm",
      "Output frequency,12.34,Hz",
      "Output current,32.10,A",
      "Output voltage,380.0,V",
      "Detected speed,0.00,r/min",
      "Input terminals,0x0,-",
      "Output terminals,0x0,-",
      "Drive temperature,38,deg C",
      "Heat sink temperature,45,deg C",
      "",
      "Alarm history",
      "Latest,OV2 Overvoltage (decelerating)",
      "1 before,OC1 Overcurrent (accelerating)",
      "2 before,OH1 Heat sink overheat",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_NE(testsupport::ReadFile(path).find("\r\n"), std::string::npos);

  // A file that cannot be written is told, and nothing else happens.
  messages_->QueueFile(dir.file("no/such/folder/alarms.csv"));
  Click(monitor::kCmdSaveCsv);
  EXPECT_TRUE(messages_->Saw(monitor::kTxtCsvNotWritten));
}

TEST_F(AlarmPageTest, PrintsToAPostScriptFile) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  ASSERT_TRUE(page_->PrintToFile(wxString::FromUTF8(dir.file("alarms.ps"))));
  std::string printed = testsupport::ReadFile(dir.file("alarms.ps"));
  EXPECT_EQ(printed.rfind("%!PS", 0), 0u);
  char line[200];
  ASSERT_TRUE(page_->FormatLine(0, line, sizeof line, 1));
  EXPECT_EQ(std::string(line).substr(0, 16), "Output frequency");
  EXPECT_FALSE(page_->FormatLine(8, line, sizeof line, 1));
  std::string copy = testsupport::ArtifactFolder() + "monitor-alarm-printout.ps";
  testsupport::WriteFile(copy, printed);
}

// Print... as the user prints the page: through the print dialog's file
// printer, whose print system keeps margins on every side of the sheet.
// The listing lies in the printable area and its margins are measured from
// that area's edges: the lines' left edge, the date's and the page
// number's right edge and the page number's foot. The user looks at the
// dialog for a while: the date and time are those of Print, not of Print...
TEST_F(AlarmPageTest, PrintedThroughThePrintDialogEveryMarkLiesInThePrintableArea) {
  OpenWithAlarms();
  testsupport::TempDir dir;
  const std::string path = dir.file("alarm.pdf");
  shelltest::PrintedSheet sheet;
  const std::time_t asked = std::time(nullptr);
  ASSERT_NO_FATAL_FAILURE(PrintToFile(path, wxPAPER_A4, wxPORTRAIT, sheet, std::chrono::seconds(3)));
  const std::time_t written = std::time(nullptr);
  ASSERT_GE(sheet.pressed, asked + 3);
  EXPECT_GT(std::min({sheet.left, sheet.top, sheet.right, sheet.bottom}), 0.0);
  const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
  const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(path);
  ASSERT_EQ(inks.size(), 1u);
  EXPECT_TRUE(testsupport::Inside(inks[0], area))
      << inks[0].left << " " << inks[0].bottom << " " << inks[0].right << " " << inks[0].top;

  constexpr double kMargin = 72 * 10 / 25.4;  // 10 mm in points
  const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(path);
  const testsupport::PrintedText *line = nullptr, *time = nullptr, *number = nullptr;
  for (const testsupport::PrintedText& t : texts) {
    EXPECT_TRUE(testsupport::Inside(t, area)) << t.text;
    if (t.text.rfind("Output frequency", 0) == 0) line = &t;
    if (std::regex_search(t.text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}$"))) time = &t;
    if (t.text == "1 / 1") number = &t;
  }
  ASSERT_TRUE(line && time && number) << texts.size() << " texts";
  std::smatch stamp;
  ASSERT_TRUE(std::regex_search(time->text, stamp,
                                std::regex("([0-9]{4})/ ?([0-9]{1,2})/ ?([0-9]{1,2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$")))
      << time->text;
  std::tm printed{};
  printed.tm_year = std::stoi(stamp[1]) - 1900;
  printed.tm_mon = std::stoi(stamp[2]) - 1;
  printed.tm_mday = std::stoi(stamp[3]);
  printed.tm_hour = std::stoi(stamp[4]);
  printed.tm_min = std::stoi(stamp[5]);
  printed.tm_sec = std::stoi(stamp[6]);
  printed.tm_isdst = -1;
  const std::time_t printedAt = std::mktime(&printed);
  EXPECT_GE(printedAt, sheet.pressed) << time->text;
  EXPECT_LE(printedAt, written) << time->text;
  // Give or take what the text extraction takes for a character's box.
  EXPECT_NEAR(line->left, area.left + kMargin, 1.0);
  EXPECT_NEAR(time->right, area.right - kMargin, 1.0);
  EXPECT_NEAR(number->right, area.right - kMargin, 1.0);
  // The number's text stands on the foot margin: its descent below the
  // baseline, which is a fifth of its size here or there.
  EXPECT_NEAR(number->bottom, area.bottom + kMargin, 1.5);
  EXPECT_TRUE(testsupport::PostScriptPageToPng(path, 1, testsupport::ArtifactFolder() + "monitor-alarm-printed.png", 80));
}

// The columns of a printed listing: its texts parted where two blanks or
// more part them, each part with its own box (the body font is of fixed
// pitch: a character's place is the text's left and its index times the
// pitch), in the order printed.
std::vector<testsupport::PrintedText> PrintedColumns(const std::vector<testsupport::PrintedText>& texts) {
  std::vector<testsupport::PrintedText> columns;
  for (const testsupport::PrintedText& t : texts) {
    const std::wstring chars = wxString::FromUTF8(t.text).ToStdWstring();
    const double pitch = chars.empty() ? 0 : (t.right - t.left) / chars.size();
    size_t at = 0;
    while (at < chars.size()) {
      while (at < chars.size() && chars[at] == L' ') ++at;
      size_t end = at;
      while (end < chars.size() && !(chars[end] == L' ' && (end + 1 == chars.size() || chars[end + 1] == L' '))) ++end;
      if (end > at) {
        testsupport::PrintedText part = t;
        part.text = wxString(chars.substr(at, end - at)).utf8_string();
        part.left = t.left + at * pitch;
        part.right = t.left + end * pitch;
        columns.push_back(part);
      }
      at = end;
    }
  }
  return columns;
}

// Three alarms with their data, printed through the print dialog's file
// printer on every paper from A6 to A3, upright and across. Every text the
// page holds lies whole in the printable area, at least the list's margins
// inside it: on a narrow paper the listing prints smaller and, where that
// is not enough, wraps its lines; every line's name, value and unit are
// printed in that order, every alarm name whole. Each column keeps one
// alignment on every paper: the alarm names, short or longer than their
// column's 20 characters, end where "Code" ends, the data's values where
// "Data" ends, and each unit starts under "Unit" on its value's row.
TEST_F(AlarmPageTest, EveryPaperAndOrientationPrintsEveryTextWhole) {
  hubvox_.SetCode(kSim, "M09", 4321);
  hubvox_.Must("alarm 256 5 2");
  hubvox_.Must("alarm 256 3");  // "OC3 Overcurrent (constant speed)", 32 characters
  hubvox_.SetCode(kSim, "M09", 2500);
  hubvox_.Must("alarm 256 30 4");
  ASSERT_NO_FATAL_FAILURE(OpenRead());

  // What must be on the paper, each line's parts in order: the page's own
  // rows and table.
  std::vector<std::vector<std::string>> lines;
  for (int row = 0; row < 3; ++row) {
    lines.push_back({"Alarm " + std::to_string(row + 1), Current(row).utf8_string()});
    lines.push_back({page_->Texts().historyLabels[row], History(row).utf8_string()});
  }
  platform::ui::FlexGrid* table = page_->ItemTable();
  ASSERT_NE(table, nullptr);
  for (int row = 1; row < table->GetRows(); ++row)
    lines.push_back({table->GetTextMatrix(row, 1).utf8_string(), table->GetTextMatrix(row, 2).utf8_string(),
                     table->GetTextMatrix(row, 3).utf8_string()});
  EXPECT_EQ(lines[6], (std::vector<std::string>{"Output frequency", "25.00", "Hz"}));

  struct Paper {
    const char* name;
    wxPaperSize id;
    double width, height;  // points, upright
  } papers[] = {{"A6", wxPAPER_A6, 297.64, 419.53},
                {"A5", wxPAPER_A5, 419.53, 595.28},
                {"A4", wxPAPER_A4, 595.28, 841.89},
                {"A3", wxPAPER_A3, 841.89, 1190.55}};
  constexpr double kMargin = 72 * 10 / 25.4;  // the list's 10 mm, in points
  for (const Paper& paper : papers) {
    for (const wxPrintOrientation orientation : {wxPORTRAIT, wxLANDSCAPE}) {
      const std::string name = std::string(paper.name) + (orientation == wxPORTRAIT ? "-portrait" : "-landscape");
      SCOPED_TRACE(name);
      testsupport::TempDir dir;
      const std::string path = dir.file("alarm.pdf");
      shelltest::PrintedSheet sheet;
      ASSERT_NO_FATAL_FAILURE(PrintToFile(path, paper.id, orientation, sheet));
      const bool across = orientation == wxLANDSCAPE;
      EXPECT_NEAR(sheet.width, across ? paper.height : paper.width, 1.0);
      EXPECT_NEAR(sheet.height, across ? paper.width : paper.height, 1.0);
      const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
      // The list keeps its margins inside the printable area. The print
      // system turns the margins with the paper, though not always as its
      // dialog says: the smallest of them is taken on every side.
      const double least = std::min({sheet.left, sheet.top, sheet.right, sheet.bottom}) + kMargin - 0.5;
      const testsupport::InkBox textArea{least, least - 1.5, sheet.width - least, sheet.height - least};
      for (const testsupport::InkBox& ink : testsupport::PostScriptInkBoxes(path))
        EXPECT_TRUE(testsupport::Inside(ink, area)) << ink.left << " " << ink.bottom << " " << ink.right << " " << ink.top;
      const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(path);
      ASSERT_FALSE(texts.empty());
      std::string printed;  // every character in the order printed, without blanks
      for (const testsupport::PrintedText& t : texts) {
        EXPECT_TRUE(testsupport::Inside(t, textArea))
            << "\"" << t.text << "\" " << t.left << " " << t.bottom << " " << t.right << " " << t.top;
        for (char c : t.text)
          if (c != ' ') printed += c;
      }
      for (const auto& parts : lines) {
        std::string line;
        for (const std::string& part : parts)
          for (char c : part)
            if (c != ' ') line += c;
        EXPECT_NE(printed.find(line), std::string::npos) << line;
      }
      ExpectColumnsAligned(PrintedColumns(texts), lines);
      if (paper.id == wxPAPER_A6 || (paper.id == wxPAPER_A5 && !across)) {
        EXPECT_TRUE(testsupport::PostScriptPageToPng(
            path, 1, testsupport::ArtifactFolder() + "monitor-alarm-printed-" + name + ".png", 100));
      }
    }
  }
}

TEST(AlarmPagePrint, NothingReadYetIsTold) {
  CScopedScriptedMessages messages;
  ASSERT_TRUE(shelltest::InstallLanguageModule());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "page");
  auto* page = new CDriveBreakDownMntPage(nullptr);
  ASSERT_TRUE(page->CreatePage(frame));
  testsupport::TempDir dir;
  EXPECT_FALSE(page->PrintToFile(wxString::FromUTF8(dir.file("nothing.ps"))));
  EXPECT_EQ(messages->TextIds(), std::vector<uint32_t>{monitor::kTxtNothingToPrint});
  frame->Destroy();
}

// The window as the main window opens it, closed while a slow read runs.
class MonitorCloseTest : public monitortest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator"}}, 1);
  }
};

// Records what the sheet's status text says while each message is up.
class StatusUnderMessages : public CScriptedMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    statuses.push_back(status ? status->GetLabel() : wxString());
    return CScriptedMessageService::ShowMessage(request);
  }
  wxStaticText* status = nullptr;
  std::vector<wxString> statuses;
};

// The I/O page shows X1 and X3 lit when the message manager stops
// answering: within one call's bound the page says "Not connected" and
// asks, and says so while it asks; the meters tab keeps that text.
TEST_F(MonitorCloseTest, AStalledLinkIsToldOnTheIoPageWithinOneCallsBound) {
  const testsupport::FrozenManagerCase& settings = testsupport::FrozenManagerCases()[2];
  testsupport::WriteSerialSettings(registry_.settingsFolder(), settings.settings);
  hubvox_.Must("timing on");
  hubvox_.SetCode(kSim, "W40", 5);  // X1 and X3
  ASSERT_TRUE(Start());
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  auto* page = dynamic_cast<CDriveIOMntPage*>(sheet->GetPage(monitor::kPageIo));
  auto* status = dynamic_cast<wxStaticText*>(sheet->FindWindow(monitor::kCtlStatusText));
  ASSERT_TRUE(page && status);
  const wxString connected = platform::ui::LoadText(monitor::kTxtStatusRead);
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    return page->IsLampLit(monitor::kIoSideX, 0) && page->IsLampLit(monitor::kIoSideX, 2) &&
           status->GetLabel() == connected;
  }));

  auto recording = std::make_unique<StatusUnderMessages>();
  StatusUnderMessages& messages = *recording;
  messages.status = status;
  std::unique_ptr<CMessageService> scripted = SetMessageService(std::move(recording));
  const wxString notConnected = platform::ui::LoadText(monitor::kTxtStatusFailed);
  {
    testsupport::FrozenHubvox frozen(hubvox_);
    const auto stalled = std::chrono::steady_clock::now();
    EXPECT_TRUE(shelltest::PumpUntil([&] { return messages.Saw(monitor::kTxtReadFailedRetry); }, 30000));
    const auto told = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stalled);
    // The stall may come just after a read ended: the next read follows within the sheet's period.
    EXPECT_LE(told, settings.Bound() + std::chrono::milliseconds(monitor::kUpdatePeriodMs + 500)) << told.count() << " ms";
    ASSERT_FALSE(messages.statuses.empty());
    EXPECT_EQ(messages.Messages()[0].request.textId, monitor::kTxtReadFailedRetry);
    EXPECT_EQ(messages.statuses[0], notConnected) << "the question stands over the status that tells the fault";
    EXPECT_EQ(status->GetLabel(), notConnected);
    // At the first size the strip under the pages lies below the fold: scrolled to, as a user does.
    if (auto* host = dynamic_cast<wxScrolledWindow*>(sheet->GetParent())) host->Scroll(0, host->GetVirtualSize().y);
    shelltest::Pump(100);
    shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-io-page-stalled.png");

    sheet->GetTabControl()->SetSelection(monitor::kPageMeter);
    shelltest::Pump(100);
    EXPECT_EQ(status->GetLabel(), notConnected) << "the meters tab keeps the last status";
  }
  SetMessageService(std::move(scripted));
}

TEST_F(MonitorCloseTest, ClosingWhileAReadRunsWaitsForItAndThenCloses) {
  ASSERT_TRUE(Start());
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }));
  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  // The answers are slowed before the page reads, so that its read still
  // runs when the test looks, however slowly the test itself gets there.
  hubvox_.Fault("all", "delay=400");
  sheet->GetTabControl()->SetSelection(monitor::kPageAlarm);  // reads at once, in several requests
  ASSERT_TRUE(shelltest::PumpUntil([&] { return sheet->IsBusy(); }));
  wxWindow* frame = FirstView()->GetFrame();
  int before = hubvox_.DataMessages();
  EXPECT_TRUE(frame->Close()) << "the close waits for the update and goes through";
  EXPECT_FALSE(CTransferGate::Instance().IsBusy()) << "the close waited for the update; no worker was left to end alone";
  int afterClose = hubvox_.DataMessages();
  EXPECT_GE(afterClose, before);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }, 5000));
  shelltest::Pump(500);
  EXPECT_EQ(hubvox_.DataMessages(), afterClose) << "the worker ended with the close";
  EXPECT_FALSE(shelltest::MainFrame()->IsMonitorOpen());
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(MonitorCloseTest, AnAlarmTheMainWindowReportsIsResetOnTheAlarmPage) {
  testsupport::ProgramFolderCopy program;
  // A poll period above the alarm timer's lets the alarm timer see every poll.
  platform::Profile::Write(program.file("Kemrin.INI"), "Amp", "C_CheckInterval",
                           std::to_string(2 * shell::kAlarmPeriodMs).c_str());
  WriteSetting("Amp", "ConnectionCheck", "1");
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 5, "lift"}}, 2);
  ASSERT_TRUE(Start());
  messages_->QueueAnswer(IDYES);
  hubvox_.Must("alarm 5 11");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() != nullptr; }, 8000));
  const CStationPolling& polling = shelltest::MainFrame()->GetPolling();
  EXPECT_TRUE(polling.AlarmShown(1));

  CDriveMonitorPropSheet* sheet = FirstView()->GetSheet();
  sheet->GetTabControl()->SetSelection(monitor::kPageAlarm);
  auto* page = dynamic_cast<CDriveBreakDownMntPage*>(sheet->GetPage(monitor::kPageAlarm));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return page->Shown().current[0].value == "OLU Drive overload"; }));
  messages_->QueueAnswer(IDOK);
  wxCommandEvent click(wxEVT_BUTTON, monitor::kCmdResetAlarm);
  page->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return !polling.AlarmShown(1); }, 8000)) << "the main window sees the reset";
  EXPECT_TRUE(shelltest::PumpUntil([&] { return page->Shown().current[0].value == "---"; }));
}

// ---- a drive that stops answering --------------------------------------------

// What the window's pages show of the simulator's drive; every page that
// reads through the sheet.
class DrivePages {
 public:
  explicit DrivePages(CDriveMonitorPropSheet* sheet) : sheet_(sheet) {}
  CDriveIOMntPage* Io() const { return dynamic_cast<CDriveIOMntPage*>(sheet_->GetPage(monitor::kPageIo)); }
  CDriveSystemMntPage* System() const {
    return dynamic_cast<CDriveSystemMntPage*>(sheet_->GetPage(monitor::kPageSystem));
  }
  CDriveBreakDownMntPage* Alarm() const {
    return dynamic_cast<CDriveBreakDownMntPage*>(sheet_->GetPage(monitor::kPageAlarm));
  }
  CMeterPage* Meter() const { return dynamic_cast<CMeterPage*>(sheet_->GetPage(monitor::kPageMeter)); }
  wxString Status() const {
    return dynamic_cast<wxStaticText*>(sheet_->FindWindow(monitor::kCtlStatusText))->GetLabel();
  }
  static wxString Text(wxWindow* page, int id) {
    wxWindow* control = page->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue();
    return control ? control->GetLabel() : wxString("(missing)");
  }

  // The drive's values as hubvox was given them (DriveValues below).
  bool ShowsValues(int page) const {
    switch (page) {
      case monitor::kPageIo:
        return Io()->IsLampLit(monitor::kIoSideX, 0) && Io()->IsLampLit(monitor::kIoSideX, 2) &&
               Io()->Controls(monitor::kIoSideX, 1).function->GetValue() == "Coast to stop BX" &&
               Io()->Controls(monitor::kIoSideX, 1).contact->GetValue() == "Close";
      case monitor::kPageSystem:
        return Text(System(), 12260) == "3100" && Text(System(), 12285) == "31.25";
      case monitor::kPageAlarm:
        return Text(Alarm(), monitor::kCtlCurrentValueFirst) == "OV2 Overvoltage (decelerating)" &&
               Alarm()->ItemTable()->GetTextMatrix(1, 2) == "31.25" && !Text(Alarm(), monitor::kCtlAlarmCount).empty();
      default:
        return Meter()->Meter(monitor::kMeterLeft).Value() == 31.25;
    }
  }
  // Nothing of the drive: lamps without state, no function or contact, no
  // entry's value, no alarm, count, recorded value or history, the meters
  // at zero. Names and captions stay.
  bool ShowsNoValues(int page) const {
    switch (page) {
      case monitor::kPageIo:
        for (int side : {monitor::kIoSideX, monitor::kIoSideY})
          for (int i = 0; i < (side == monitor::kIoSideX ? monitor::kIoItemsX : monitor::kIoItemsY); ++i) {
            const CDriveIOMntPage::ItemControls& item = Io()->Controls(side, i);
            if (Io()->IsLampLit(side, i) || !item.function->GetValue().empty() || !item.contact->GetValue().empty())
              return false;
          }
        return !Io()->Controls(monitor::kIoSideX, 1).caption->IsShown() ||
               Io()->Controls(monitor::kIoSideX, 1).caption->GetLabel() == "X2";
      case monitor::kPageSystem:
        for (const monitor::SystemMonitorRow& row : monitor::kSystemMonitorTable)
          if (!Text(System(), row.value).empty()) return false;
        return true;
      case monitor::kPageAlarm: {
        for (int r = 0; r < monitor::kAlarmCurrentRows; ++r)
          if (!Text(Alarm(), monitor::kCtlCurrentValueFirst + r).empty()) return false;
        for (int r = 0; r < monitor::kAlarmHistoryRows; ++r)
          if (!Text(Alarm(), monitor::kCtlHistoryValueFirst + r).empty()) return false;
        platform::ui::FlexGrid* table = Alarm()->ItemTable();
        for (int r = 1; r < table->GetRows(); ++r)
          if (!table->GetTextMatrix(r, 2).empty() || !table->GetTextMatrix(r, 3).empty()) return false;
        return Text(Alarm(), monitor::kCtlAlarmCount).empty() &&
               (table->GetRows() == 1 || table->GetTextMatrix(1, 1) == "Output frequency");
      }
      default:
        return Meter()->Meter(monitor::kMeterLeft).Value() == 0 && Meter()->Meter(monitor::kMeterRight).Value() == 0;
    }
  }

 private:
  CDriveMonitorPropSheet* sheet_;
};

// The values the pages show: X1 and X3 on, X2 a normally closed BX, the
// system entries, OV2 with its data, and the meters' output frequency.
void DriveValues(const testsupport::HubvoxProcess& hubvox, int station) {
  hubvox.SetCode(station, "W40", 5);
  hubvox.SetCode(station, "E02", 1005);
  hubvox.SetCode(station, "M09", 3125);
  hubvox.SetCode(station, "M36", 3125);
  hubvox.Must("alarm " + std::to_string(station) + " 5 7");
}

// A hubvox on the port of one that was killed, as a person starts the
// manager again.
std::unique_ptr<testsupport::HubvoxProcess> RestartHubvox(int port) {
  testsupport::HubvoxOptions options;
  options.lineTiming = true;
  options.extraArgs = {"--port", std::to_string(port)};
  return std::make_unique<testsupport::HubvoxProcess>(options);
}

int ListState(int connection) {
  CConnectedSetData connections;
  stConnectedSet record{};
  if (connections.readData() != 0 || connections.getInformation(connection, &record) != 0) return -1;
  return record.nState;
}

// Runs the test's step for a message, if any, and records what the window
// shows at each, before the message is answered from the queue.
class PagesUnderQuestions : public CScriptedMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    const size_t index = Messages().size();
    emptied.push_back(pages && pages->ShowsNoValues(page));
    statuses.push_back(pages ? pages->Status() : wxString());
    if (index < steps.size() && steps[index]) steps[index]();
    return CScriptedMessageService::ShowMessage(request);
  }
  const DrivePages* pages = nullptr;
  int page = 0;
  std::vector<std::function<void()>> steps;
  std::vector<bool> emptied;
  std::vector<wxString> statuses;
};

// The drive falls silent (muted, its manager stopped with SIGSTOP or
// killed), or answers its monitor reads with another number of items than
// asked for.
enum class Silence { kMute, kStop, kKill, kWrongCount };
struct SilentDriveCase {
  const char* name;
  int page;  // in front
  Silence silence;
  int answer;
  int stateBefore = kConnectionUnknown;  // in the list when the window opens (1: an earlier Cancel)
};
void PrintTo(const SilentDriveCase& c, std::ostream* os) { *os << c.name; }

class SilentDriveTest : public monitortest::MainWindowTest, public testing::WithParamInterface<SilentDriveCase> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator", GetParam().stateBefore}},
                                     1);
    // Short time-outs: a silent drive is told within a second or two.
    testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    hubvox_.Must("timing on");
    DriveValues(hubvox_, kSim);
    WriteSetting(monitor::kMeterSection, "CurSelectCmbItemLeft", "0");  // output frequency
  }
};

// The page in front shows the drive's values; the drive stops answering
// (muted, or its manager killed), or answers with replies it cannot use.
// The question names the window, the connection and what the drive did;
// from the question on, the page shows none of the drive's values under
// "Not connected". Retry, with the drive answering again by then, fills it
// again, and the list says connected, also where an earlier Cancel had
// marked it not connected; after Cancel every page stays empty while the
// list says not connected, and the alarm page neither prints nor saves.
TEST_P(SilentDriveTest, APageShowsNoValuesWhileItsDriveDoesNotAnswer) {
  const SilentDriveCase& c = GetParam();
  CDriveMonitorPropSheet* sheet = StartWithDriveMonitor();
  ASSERT_NE(sheet, nullptr);
  DrivePages pages(sheet);
  sheet->GetTabControl()->SetSelection(c.page);
  const wxString connected = platform::ui::LoadText(monitor::kTxtStatusRead);
  const wxString notConnected = platform::ui::LoadText(monitor::kTxtStatusFailed);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return pages.ShowsValues(c.page) && pages.Status() == connected; }, 8000));

  monitortest::ScopedService<PagesUnderQuestions> questions;
  questions->pages = &pages;
  questions->page = c.page;
  questions->QueueAnswer(c.answer);
  std::unique_ptr<testsupport::HubvoxProcess> restarted;
  std::unique_ptr<testsupport::FrozenHubvox> stopped;
  if (c.answer == IDRETRY)
    questions->steps = {[&] {
      if (c.silence == Silence::kStop) return stopped.reset();
      if (c.silence != Silence::kKill) return hubvox_.ClearFaults();
      restarted = RestartHubvox(hubvox_.port());
      DriveValues(*restarted, kSim);
    }};
  const int port = hubvox_.port();
  if (c.silence == Silence::kKill) hubvox_.Kill();
  else if (c.silence == Silence::kStop) stopped = std::make_unique<testsupport::FrozenHubvox>(hubvox_);
  else hubvox_.Fault("station=256", c.silence == Silence::kMute ? "mute" : "echo=3");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !questions->Messages().empty(); }, 15000));
  const CScriptedMessageService::Shown& asked = questions->Messages()[0];
  EXPECT_EQ(asked.request.textId, monitor::kTxtReadFailedRetry);
  const std::string title = dynamic_cast<wxMDIChildFrame*>(FirstView()->GetFrame())->GetTitle().utf8_string();
  const std::string cause = c.silence == Silence::kWrongCount
                                ? "The drive answered with an error or without the values asked for."
                                : "The drive does not answer.";
  EXPECT_EQ(asked.request.text, title + " - No.1 \"simulator\", station SIM:\n" + cause +
                                    " Retry?\n(Cancel marks the station as not connected.)");
  EXPECT_TRUE(questions->emptied[0]) << "the question stands over a page without the drive's values";
  EXPECT_EQ(questions->statuses[0], notConnected);

  if (c.answer == IDRETRY) {
    ASSERT_EQ(hubvox_.port(), port);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return pages.ShowsValues(c.page) && pages.Status() == connected; }, 8000))
        << "the next good read fills the page again";
    EXPECT_TRUE(shelltest::PumpUntil([&] { return ListState(1) == kConnectionConnected; }))
        << "the Retry the drive answered is the list's last answer";
    EXPECT_EQ(questions->Messages().size(), 1u);
    return;
  }
  ASSERT_TRUE(shelltest::PumpUntil([&] { return ListState(1) == kConnectionNotConnected; }));
  stopped.reset();
  hubvox_.ClearFaults();
  shelltest::Pump(2 * monitor::kUpdatePeriodMs + 200);
  EXPECT_EQ(pages.Status(), notConnected);
  for (int page : {monitor::kPageIo, monitor::kPageSystem, monitor::kPageAlarm}) {
    sheet->GetTabControl()->SetSelection(page);
    shelltest::Pump(monitor::kUpdatePeriodMs + 200);
    EXPECT_TRUE(pages.ShowsNoValues(page)) << "page " << page;
    EXPECT_EQ(pages.Status(), notConnected) << "page " << page;
  }
  if (c.page == monitor::kPageAlarm) {
    testsupport::TempDir dir;
    EXPECT_FALSE(pages.Alarm()->PrintToFile(wxString::FromUTF8(dir.file("alarms.ps"))));
    EXPECT_TRUE(questions->Saw(monitor::kTxtNothingToPrint)) << "nothing of the drive is printed";
    // Save as CSV refuses alike, before a file is chosen.
    questions->QueueFile(dir.file("alarms.csv"));
    shelltest::ClickButton(pages.Alarm(), monitor::kCmdSaveCsv);
    EXPECT_TRUE(questions->Saw(monitor::kTxtNothingToSave)) << "nothing of the drive is saved";
    EXPECT_TRUE(questions->FileRequests().empty());
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir.file("alarms.csv"))));
  }
  sheet->GetTabControl()->SetSelection(c.page);
  if (auto* host = dynamic_cast<wxScrolledWindow*>(sheet->GetParent())) host->Scroll(0, host->GetVirtualSize().y);
  shelltest::Pump(200);
  shelltest::SaveWindowPicture(shelltest::MainFrame(),
                               testsupport::ArtifactFolder() + "monitor-silent-drive-" + std::string(c.name) + ".png");
  const std::vector<uint32_t> ids = questions->TextIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), monitor::kTxtReadFailedRetry), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SilentDriveTest,
    testing::Values(SilentDriveCase{"IoMutedRetry", monitor::kPageIo, Silence::kMute, IDRETRY},
                    SilentDriveCase{"IoKilledRetry", monitor::kPageIo, Silence::kKill, IDRETRY},
                    SilentDriveCase{"IoMutedCancel", monitor::kPageIo, Silence::kMute, IDCANCEL},
                    SilentDriveCase{"SystemMutedRetry", monitor::kPageSystem, Silence::kMute, IDRETRY},
                    SilentDriveCase{"SystemKilledRetry", monitor::kPageSystem, Silence::kKill, IDRETRY},
                    SilentDriveCase{"SystemMutedCancel", monitor::kPageSystem, Silence::kMute, IDCANCEL},
                    SilentDriveCase{"AlarmMutedRetry", monitor::kPageAlarm, Silence::kMute, IDRETRY},
                    SilentDriveCase{"AlarmKilledRetry", monitor::kPageAlarm, Silence::kKill, IDRETRY},
                    SilentDriveCase{"AlarmMutedCancel", monitor::kPageAlarm, Silence::kMute, IDCANCEL},
                    SilentDriveCase{"IoStoppedRetry", monitor::kPageIo, Silence::kStop, IDRETRY},
                    SilentDriveCase{"SystemStoppedRetry", monitor::kPageSystem, Silence::kStop, IDRETRY},
                    SilentDriveCase{"AlarmStoppedRetry", monitor::kPageAlarm, Silence::kStop, IDRETRY},
                    SilentDriveCase{"IoStoppedCancel", monitor::kPageIo, Silence::kStop, IDCANCEL},
                    SilentDriveCase{"IoMutedRetryAfterAnEarlierCancel", monitor::kPageIo, Silence::kMute, IDRETRY,
                                    kConnectionNotConnected},
                    SilentDriveCase{"SystemWrongCountRetry", monitor::kPageSystem, Silence::kWrongCount, IDRETRY},
                    SilentDriveCase{"AlarmWrongCountCancel", monitor::kPageAlarm, Silence::kWrongCount, IDCANCEL}),
    [](const testing::TestParamInfo<SilentDriveCase>& info) { return std::string(info.param.name); });

// ---- one link failure, three windows that read the drive ----------------------

// Which window answers last: the multi-monitor's Cancel first and the
// drive monitor's Retry last, or the other way round. Nested questions are
// answered as a person must answer them: the one on top first.
enum class LastAnswer { kRetry, kCancel };

// Answers the drive monitor's and the multi-monitor's questions about one
// failure as a person who started the manager again meanwhile: the window
// whose answer comes last holds its question open until the other window
// has asked on top of it and been answered. A window that asks while the
// other has not yet asked is told Retry, so that it asks again later.
class TwoWindowQuestions : public CScriptedMessageService {
 public:
  struct Asked {
    char window;  // 'S' the drive monitor, 'M' the multi-monitor, '?' neither
    uint32_t textId;
    std::string text;
    bool emptied;  // the drive monitor's page in front showed no values
  };
  int ShowMessage(const MessageRequest& request) override {
    const bool multiNew = multi->IsAsking() && !Holds('M');
    const bool sheetNew = sheet->IsAsking() && !Holds('S');
    const char window = multiNew ? 'M' : sheetNew ? 'S' : '?';
    asked.push_back({window, request.textId, request.text, pages->ShowsNoValues(page)});
    stack.push_back(window);
    const int answer = Decide(window);
    stack.pop_back();
    QueueAnswer(answer);
    return CScriptedMessageService::ShowMessage(request);
  }
  int Count(char window) const {
    return static_cast<int>(std::count_if(asked.begin(), asked.end(), [&](const Asked& a) { return a.window == window; }));
  }

  LastAnswer last = LastAnswer::kRetry;
  CDriveMonitorPropSheet* sheet = nullptr;
  CMultiMonitorDlg* multi = nullptr;
  const DrivePages* pages = nullptr;
  int page = 0;
  std::function<void()> restart;
  std::function<bool()> driveMonitorLive;
  std::vector<Asked> asked;
  bool done = false;

 private:
  bool Holds(char window) const { return std::find(stack.begin(), stack.end(), window) != stack.end(); }
  int Decide(char window) {
    if (done || window == '?') return IDRETRY;
    const char held = last == LastAnswer::kRetry ? 'S' : 'M';
    if (window != held) {
      if (!Holds(held)) return IDRETRY;  // asked before the other: asks again
      if (window == 'M') return IDCANCEL;
      restart();  // the drive monitor's Retry, on top of the multi-monitor's question
      return IDRETRY;
    }
    const char other = held == 'S' ? 'M' : 'S';
    const int before = Count(other);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return Count(other) > before && !Holds(other); }, 30000));
    if (held == 'S') {
      // The meters and the page go on failing under the open question: it
      // stays the drive monitor's only one.
      shelltest::Pump(1500);
      restart();
      done = true;
      return IDRETRY;
    }
    EXPECT_TRUE(shelltest::PumpUntil(driveMonitorLive, 15000)) << "the drive monitor reads again after its Retry";
    done = true;
    return IDCANCEL;
  }
  std::vector<char> stack;
};

struct OneFailureCase {
  const char* name;
  int page;  // in front
  LastAnswer last;
};
void PrintTo(const OneFailureCase& c, std::ostream* os) { *os << c.name; }

class OneFailureTest : public monitortest::MainWindowTest, public testing::WithParamInterface<OneFailureCase> {
 protected:
  static constexpr int kCarB = 3;      // the connection
  static constexpr int kStation = 2;   // its station
  static constexpr int kStatusCol = 3;  // the multi-monitor's "Status"
  static constexpr int kSpare = 5;

  void SetUp() override {
    MainWindowTest::SetUp();
    platform::Profile::Write(program_.file("Kemrin.INI"), monitor::kMeterSection, "Elapse", "200");
    // A connection not in use that the list calls connected: the windows'
    // own checks call it not connected, and no answer about Car B may
    // write that to the list.
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{kCarB, 1, kStation, "Car B"}, {kSpare, 0, 7, "Spare", kConnectionConnected}},
                                     kCarB);
    testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    WriteSetting(monitor::kMeterSection, "CurSelectCmbItemLeft", "0");  // output frequency
    WriteSetting(monitor::kMeterSection, "CurMaxValLeft", "60");
    hubvox_.Must("timing on");
    DriveValues(hubvox_, kStation);
  }
  static CMultiMonitorView* MultiView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CMultiMonitorDoc*>(doc)) return dynamic_cast<CMultiMonitorView*>(doc->GetFirstView());
    return nullptr;
  }
  static void Click(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  testsupport::ProgramFolderCopy program_;
};

// The drive monitor on Car B with its meters started earlier and a page in
// front, the multi-monitor open; the manager is killed and started again
// while the questions are open. The drive monitor asks once, whatever its
// page and its meters meet; its Retry brings it back live whatever the
// multi-monitor answered; the list keeps the state of the answer given last.
TEST_P(OneFailureTest, OneQuestionPerWindowAndTheLastAnswerHolds) {
  const OneFailureCase& c = GetParam();
  CDriveMonitorPropSheet* sheet = StartWithDriveMonitor();
  ASSERT_NE(sheet, nullptr);
  DrivePages pages(sheet);
  sheet->GetTabControl()->SetSelection(monitor::kPageMeter);
  ASSERT_NO_FATAL_FAILURE(Click(pages.Meter(), monitor::kCtlMeterStartStop));
  ASSERT_TRUE(pages.Meter()->IsRunning());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return pages.ShowsValues(monitor::kPageMeter); }, 8000));
  sheet->GetTabControl()->SetSelection(c.page);
  const wxString connected = platform::ui::LoadText(monitor::kTxtStatusRead);
  auto live = [&] {
    return pages.ShowsValues(c.page) && pages.ShowsValues(monitor::kPageMeter) && pages.Status() == connected;
  };
  ASSERT_TRUE(shelltest::PumpUntil(live, 8000));

  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdMultiMonitor);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return MultiView() != nullptr; }));
  CMultiMonitorDlg* multi = MultiView()->GetDialog();
  auto rowShown = [&] { return !multi->Grid()->GetTextMatrix(kCarB, kStatusCol).empty(); };
  ASSERT_TRUE(shelltest::PumpUntil(rowShown, 8000));

  std::unique_ptr<testsupport::HubvoxProcess> restarted;
  monitortest::ScopedService<TwoWindowQuestions> questions;
  questions->last = c.last;
  questions->sheet = sheet;
  questions->multi = multi;
  questions->pages = &pages;
  questions->page = c.page;
  questions->driveMonitorLive = live;
  questions->restart = [&] {
    restarted = RestartHubvox(hubvox_.port());
    DriveValues(*restarted, kStation);
  };
  hubvox_.Kill();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return questions->done; }, 90000));
  EXPECT_TRUE(shelltest::PumpUntil(live, 8000)) << "the Retry the drive answered brings the drive monitor back";

  const std::vector<TwoWindowQuestions::Asked> asked = questions->asked;
  // A second question of the drive monitor while its first is open would
  // count here, as any other message.
  EXPECT_EQ(questions->Count('?'), 0) << "no other message";
  // Each question names its window and the connection.
  auto titleOf = [](wxView* view) {
    auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame());
    return frame ? frame->GetTitle().utf8_string() : std::string("(no frame)");
  };
  const std::string about = " - No.3 \"Car B\", station 2:\nThe drive does not answer. Retry?";
  const std::string sheetTitle = titleOf(FirstView());
  const std::string multiTitle = titleOf(MultiView());
  EXPECT_NE(sheetTitle, multiTitle);
  for (const TwoWindowQuestions::Asked& a : asked) {
    if (a.window == 'M') {
      EXPECT_EQ(a.textId, monitor::kTxtMultiReadFailedRetry);
      EXPECT_EQ(a.text.rfind(multiTitle + about, 0), 0u) << a.text;
    }
    if (a.window != 'S') continue;
    EXPECT_EQ(a.text.rfind(sheetTitle + about, 0), 0u) << a.text;
    EXPECT_TRUE(a.textId == monitor::kTxtReadFailedRetry || a.textId == monitor::kTxtMeterReadFailedRetry) << a.textId;
    EXPECT_TRUE(a.emptied) << "the drive monitor asks over a page without values";
  }
  // Held open until the end, the drive monitor's question is its only one.
  // Told Retry while the manager is still gone, it asks again at its next
  // failed read.
  if (c.last == LastAnswer::kRetry) {
    EXPECT_EQ(questions->Count('S'), 1);
  }

  const int last = c.last == LastAnswer::kRetry ? kConnectionConnected : kConnectionNotConnected;
  EXPECT_TRUE(shelltest::PumpUntil([&] { return ListState(kCarB) == last; }, 5000)) << ListState(kCarB);
  shelltest::Pump(2 * monitor::kMultiPeriodMs + 500);
  EXPECT_EQ(ListState(kCarB), last) << "the answer given last holds";
  EXPECT_EQ(ListState(kSpare), kConnectionConnected) << "no window wrote a connection it did not ask about";
  EXPECT_TRUE(live()) << "the drive monitor reads on";
  if (c.last == LastAnswer::kRetry) {
    EXPECT_TRUE(rowShown()) << "the multi-monitor reads the station again";
  } else {
    EXPECT_FALSE(rowShown()) << "the multi-monitor shows the station as not connected";
  }
  EXPECT_EQ(questions->asked.size(), asked.size()) << "nothing more is asked";
  const std::string picture = testsupport::ArtifactFolder() + "monitor-one-failure-" + std::string(c.name);
  shelltest::SaveWindowPicture(shelltest::MainFrame(), picture + "-multimonitor.png");
  if (auto* frame = dynamic_cast<wxMDIChildFrame*>(FirstView()->GetFrame())) frame->Activate();
  shelltest::Pump(monitor::kUpdatePeriodMs + 200);
  EXPECT_TRUE(live());
  shelltest::SaveWindowPicture(shelltest::MainFrame(), picture + "-drivemonitor.png");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OneFailureTest,
    testing::Values(OneFailureCase{"IoRetryLast", monitor::kPageIo, LastAnswer::kRetry},
                    OneFailureCase{"SystemRetryLast", monitor::kPageSystem, LastAnswer::kRetry},
                    OneFailureCase{"AlarmRetryLast", monitor::kPageAlarm, LastAnswer::kRetry},
                    OneFailureCase{"MetersRetryLast", monitor::kPageMeter, LastAnswer::kRetry},
                    OneFailureCase{"SystemCancelLast", monitor::kPageSystem, LastAnswer::kCancel},
                    OneFailureCase{"MetersCancelLast", monitor::kPageMeter, LastAnswer::kCancel}),
    [](const testing::TestParamInfo<OneFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
