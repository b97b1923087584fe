// The parameter listing and the short listing printed on a sheet whose
// printer prints only inside margins, as GTK's printer context reports
// them: every page inside the printable area and measured from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/listprinter.h"
#include "paramedit/core/listingprint.h"
#include "paramedit/prmlistingprintout.h"
#include "paramtesthost.h"
#include "printdialog.h"
#include "testsupport.h"

namespace paramtest {
namespace {

using namespace paramedit;

constexpr double kPointsPerTwip = 72.0 / kTwipsPerInch;
constexpr const char* kStamp = "2026/03/01 - 10:20:30";

// A printout whose printer prints only inside the margins that the print
// system's page setup gives its file printer on A4.
class InsetListingPrintout : public CPrmListingPrintout {
 public:
  using CPrmListingPrintout::CPrmListingPrintout;

 protected:
  wxRect PrintableArea(const wxDC& dc) const override {
    return shelltest::PrintableAreaOf(dc, shelltest::FilePrinterA4());
  }
};

// 150 lines in groups of 30, each group after the three empty lines of a
// group break.
bool FillJob(ListingJob& job, bool columns) {
  std::memset(job.block.get(), 0, sizeof(stParaPrintBlock));
  std::strcpy(job.block->heading, "FNo. Set value");
  int n = 0;
  for (int group = 0; group < 5; ++group) {
    if (group > 0) n += kPrintGroupBreakLines;
    for (int i = 0; i < 30; ++i)
      std::snprintf(job.block->lines[n++], kPrintLineChars, "%c%02d  %5d", 'A' + group, i, i * 37);
  }
  job.block->lineCount = n;
  job.block->ownerField = columns ? 1 : 0;
  job.title = "Lift3.FNC2";
  job.modelName = "ZVR18.5LM-4C";
  job.stamp = kStamp;
  return true;
}

TEST(ListingPrintoutTest, EveryPageLiesInThePrintableAreaAndTheDateEndsWhereItIsMeasuredTo) {
  ScopedHost host(Host{[](uint32_t id) { return IdText(id) + "%s"; }});
  const shelltest::PrintedSheet sheet = shelltest::FilePrinterA4();
  const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
  for (const bool columns : {false, true}) {
    SCOPED_TRACE(columns ? "short listing in columns" : "listing");
    testsupport::TempDir dir;
    const std::string path = dir.file("listing.ps");
    InsetListingPrintout printout("Lift3", [columns](ListingJob& job, int) { return FillJob(job, columns); });
    {
      testsupport::PostScriptFontMetrics metrics;
      ASSERT_TRUE(metrics.ok());
      ASSERT_TRUE(PrintToPostScriptFile(printout, path));
    }
    // Measured from the printable area: A4 less the margins is 197 by 276
    // whole millimetres.
    const ListingGeometry g = printout.Geometry();
    EXPECT_EQ(g.width, ListingGeometryFor(197, 276).width);
    EXPECT_EQ(g.height, ListingGeometryFor(197, 276).height);
    const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(path);
    const std::vector<testsupport::PrintedText> texts = testsupport::PostScriptTexts(path);
    ASSERT_EQ(inks.size(), static_cast<size_t>(printout.PageCount())) << "Ghostscript reads every page";
    ASSERT_GE(printout.PageCount(), columns ? 1 : 2);
    for (int page = 1; page <= printout.PageCount(); ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const testsupport::InkBox& ink = inks[page - 1];
      EXPECT_TRUE(testsupport::Inside(ink, area))
          << ink.left << " " << ink.bottom << " " << ink.right << " " << ink.top;
      // The bars begin at the page rectangle's left, 453 twips into the area.
      EXPECT_NEAR(ink.left, area.left + g.left * kPointsPerTwip, 0.5);
      int stamps = 0;
      for (const testsupport::PrintedText& t : texts) {
        if (t.page != page) continue;
        EXPECT_TRUE(testsupport::Inside(t, area)) << t.text;
        if (t.text != kStamp) continue;
        ++stamps;
        // Right-aligned to end 100 twips left of the area's right edge, as
        // it was measured: its last digit's ink ends short of that by the
        // digit's side bearing only.
        const double end = area.left + (g.width - 100) * kPointsPerTwip;
        EXPECT_LE(t.right, end + 0.1);
        EXPECT_GT(t.right, end - 1.5);
      }
      EXPECT_EQ(stamps, 1);
    }
    testsupport::PostScriptPageToPng(
        path, 1, testsupport::ArtifactFolder() + (columns ? "listing-columns-inset.png" : "listing-inset.png"), 72);
  }
}

}  // namespace
}  // namespace paramtest
