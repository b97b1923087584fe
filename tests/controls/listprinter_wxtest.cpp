// The list printer on real device contexts: a two-page sample printed into
// a PostScript file and drawn as page pictures, and the abort dialog.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "controls/core/controlsids.h"
#include "controls/listprinter.h"
#include "testsupport.h"
#include "shelltest.h"

namespace {

// An alarm-history listing: current alarms, the data recorded with the
// alarm, and the alarm history.
class SamplePrinter : public CListPrinter {
 public:
  // Gives the base printer one line of the requested section per call. It copies the line into
  // buffer, reports its length and returns 1, and returns 0 once the section has no more rows. The
  // single row counter is reset only at that 0, so a section must be read to its end before the
  // next one starts, or the next section begins at the wrong row.
  int GetLine(char* buffer, int* length, int bufferSize, int section) override {
    std::string line;
    if (!LineOf(section, row_, line)) {
      row_ = 0;
      return 0;
    }
    ++row_;
    // snprintf cuts the line to bufferSize - 1 characters and always terminates it, so the length
    // below is measured from what was copied rather than from line.
    std::snprintf(buffer, bufferSize, "%s", line.c_str());
    *length = static_cast<int>(std::strlen(buffer));
    return 1;
  }
  std::vector<int> sectionsAsked;

 private:
  // Builds row `row` of a section as fixed-width text: a name left-aligned in 40 columns and a
  // value right-aligned in 20. Section 0 has 4 rows, section 1 has 60, section 2 has 6, and any
  // other section number has none.
  static bool LineOf(int section, int row, std::string& line) {
    static const char* alarms[] = {"OC1   Overcurrent during acceleration", "OH2   External alarm",
                                   "LV    Undervoltage", "---"};
    char text[200];
    switch (section) {
      case 0:
        if (row >= 4) return false;
        // Rows 0 to 2 get the code "E0012"; row 3 is the "---" line with an empty code column.
        std::snprintf(text, sizeof text, "%-40s %20s", alarms[row], row < 3 ? "E0012" : "");
        break;
      case 1:
        if (row >= 60) return false;
        // Row 3, for example, gives "Data item 4" with the value 3.75 and the unit "Hz", because
        // odd rows take Hz and even rows take A.
        std::snprintf(text, sizeof text, "%-40s %20.2f   %s", ("Data item " + std::to_string(row + 1)).c_str(),
                      row * 1.25, row % 2 ? "Hz" : "A");
        break;
      case 2:
        if (row >= 6) return false;
        // row % 3 repeats the first three alarms twice across six rows and never reaches the "---"
        // entry.
        std::snprintf(text, sizeof text, "%-40s %20s", alarms[row % 3], "E0012");
        break;
      default:
        return false;
    }
    line = text;
    return true;
  }
  int row_ = 0;
};

// Holds one heading slot per section, each kHeadingChars long. Headings writes 128 bytes at
// offsets 0, 128 and 256, so kHeadingChars must be at least 128.
char g_headings[3 * controls::kHeadingChars];

// Fills all three headings on every call, using the same 40/20 column widths as the lines they
// head, and returns the start of the shared buffer.
const char* Headings() {
  std::snprintf(g_headings, 128, "%-40s %20s", "Alarm", "Code");
  std::snprintf(g_headings + 128, 128, "%-40s %20s   %s", "Data Name", "Data", "Unit");
  std::snprintf(g_headings + 256, 128, "%-40s %20s", "Alarm History", "Code");
  return g_headings;
}

// With a null title, the first test checks that the prepared document's title is empty.
bool PrintSample(SamplePrinter& printer, const std::string& path) {
  return printer.PrintToFile(path, nullptr, "Data Type:Alarm Data", "Inverter Model:RV-4.0-4", "No. 1[  1] Lift A",
                             Headings(), 3, 60, 5);
}

}  // namespace

TEST(ListPrinterTest, SampleListingPrintsTwoPagesIntoAPostScriptFile) {
  SamplePrinter printer;
  const std::string path = testsupport::ArtifactFolder() + "controls-listprinter-sample.ps";
  ASSERT_TRUE(PrintSample(printer, path));
  const std::string ps = testsupport::ReadFile(path);
  // The file must open with the PostScript header and contain a page 2 but no page 3, so the 70
  // lines and their headings take exactly two pages.
  EXPECT_EQ(ps.rfind("%!PS-Adobe", 0), 0u);
  EXPECT_NE(ps.find("%%Page: 2"), std::string::npos);
  EXPECT_EQ(ps.find("%%Page: 3"), std::string::npos);

  // The document keeps every line of every section, 4, 60 and 6, matching LineOf's row limits.
  const controls::ListDocument& doc = printer.Document();
  ASSERT_EQ(doc.sections.size(), 3u);
  EXPECT_EQ(doc.sections[0].size(), 4u);
  EXPECT_EQ(doc.sections[1].size(), 60u);
  EXPECT_EQ(doc.sections[2].size(), 6u);
  EXPECT_EQ(doc.headings[1].substr(0, 9), "Data Name");
  EXPECT_TRUE(doc.title.empty());
}

TEST(ListPrinterTest, PagesDrawnAsPicturesForAPersonToRead) {
  SamplePrinter printer;
  testsupport::TempDir dir;
  ASSERT_TRUE(PrintSample(printer, dir.file("sample.ps")));
  // A4 at 96 dots per inch, as a preview shows it.
  const int ppi = 96;
  // A4 is 2100 by 2970 tenths of a millimetre, and an inch is 254 tenths. At 96 dpi, integer
  // division gives 201600 / 254 = 793 by 285120 / 254 = 1122 pixels.
  wxBitmap page(2100 * ppi / 254, 2970 * ppi / 254);
  CListPrintout printout(printer.Document());
  EXPECT_EQ(printout.GetTitle(), "KEMRIN");  // the spooler's name of the job
  // Printer and screen resolutions are the same, so one page pixel is one bitmap pixel; the sizes
  // below describe the bitmap as one A4 sheet.
  printout.SetPPIScreen(ppi, ppi);
  printout.SetPPIPrinter(ppi, ppi);
  printout.SetPageSizePixels(page.GetWidth(), page.GetHeight());
  printout.SetPageSizeMM(210, 297);
  printout.SetPaperRectPixels(wxRect(page.GetSize()));
  for (int p = 1; p <= 2; ++p) {
    {
      // The DC lives only in this block, so it releases the bitmap before SaveFile writes it.
      wxMemoryDC dc(page);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      printout.SetDC(&dc);
      // Layout runs once, on the first page while a DC is attached, and it must find the two pages
      // the loop draws.
      if (p == 1) {
        printout.OnPreparePrinting();
        ASSERT_EQ(printout.PageCount(), 2);
      }
      ASSERT_TRUE(printout.OnPrintPage(p));
      // The DC is detached before it is destroyed at the end of the block, so the printout never
      // holds a pointer to a dead DC.
      printout.SetDC(nullptr);
    }
    const std::string file = testsupport::ArtifactFolder() + "controls-listprinter-page" + std::to_string(p) + ".png";
    ASSERT_TRUE(page.SaveFile(file, wxBITMAP_TYPE_PNG));
  }
}

TEST(ListPrinterTest, AbortDialogCancelStopsTheJob) {
  ASSERT_TRUE(shelltest::InstallLanguageModule());

  SamplePrinter printer;
  testsupport::TempDir dir;
  ASSERT_TRUE(PrintSample(printer, dir.file("first.ps")));
  // The frame owns the printout's abort dialog, which is found below among its children.
  auto* owner = new wxFrame(nullptr, wxID_ANY, "Alarm history");
  owner->Show();
  wxPrintData data;
  data.SetFilename(dir.file("cancelled.ps"));
  // In file mode, the PostScript DC writes the job to cancelled.ps instead of sending it to a
  // printer.
  data.SetPrintMode(wxPRINT_MODE_FILE);
  wxPostScriptDC dc(data);
  CListPrintout printout(printer.Document(), owner);
  printout.SetUp(dc);
  printout.OnPreparePrinting();
  // Opening the document must leave the shared Cancelled flag false before any page is printed.
  ASSERT_TRUE(printout.OnBeginDocument(1, printout.PageCount()));
  EXPECT_FALSE(CListPrintout::Cancelled());
  // Each page is wrapped in StartPage/EndPage, as a print loop would do.
  dc.StartPage();
  EXPECT_TRUE(printout.OnPrintPage(1));
  dc.EndPage();
  // The user presses Cancel in the abort dialog.
  wxWindow* cancel = nullptr;
  // Searches every wxDialog child of the owner for a Cancel button; if there are several, the last
  // match is used.
  for (wxWindow* child : owner->GetChildren())
    if (auto* dialog = dynamic_cast<wxDialog*>(child)) cancel = dialog->FindWindow(wxID_CANCEL);
  ASSERT_TRUE(cancel);
  wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
  press.SetEventObject(cancel);
  // The button event goes straight to the button's own handlers, with the button as its source.
  cancel->ProcessWindowEvent(press);
  EXPECT_TRUE(CListPrintout::Cancelled());
  dc.StartPage();
  // Once the job is cancelled, the next page returns false, which stops the job.
  EXPECT_FALSE(printout.OnPrintPage(2));
  dc.EndPage();
  owner->Destroy();
  // Pumping lets the frame's deferred destruction finish before the next test runs.
  shelltest::Pump(50);
}

TEST(ListPrinterTest, LinesAreTakenUntilEachSectionEnds) {
  // A derived printer whose sections never end is cut off, not looped on.
  struct Endless : CListPrinter {
    using CListPrinter::Prepare;
    // Although the buffer is filled, the zero low half makes Prepare record no line, and the
    // section stays empty.
    int GetLine(char* buffer, int* length, int, int) override {
      std::strcpy(buffer, "again");
      *length = 5;
      return 0x10000;  // only the low 16 bits count: this means "no line"
    }
  } none;
  none.Prepare("T", nullptr, nullptr, nullptr, nullptr, 1, 0, 0);
  ASSERT_EQ(none.Document().sections.size(), 1u);
  EXPECT_TRUE(none.Document().sections[0].empty());

  struct Forever : CListPrinter {
    using CListPrinter::Prepare;
    // Never reports the end of a section, so Prepare must stop at kMaxSectionLines instead of
    // looping.
    int GetLine(char* buffer, int* length, int, int) override {
      buffer[0] = 'x';
      *length = 1;
      return 1;
    }
  } forever;
  forever.Prepare("T", nullptr, nullptr, nullptr, nullptr, 1, 0, 0);
  EXPECT_EQ(forever.Document().sections[0].size(), static_cast<size_t>(controls::kMaxSectionLines));
}
