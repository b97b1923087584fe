// The meter control's layers on the display's graphics: the needle layer
// lies over the scale in true colours, and a new value redraws the needles
// only.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "monitor/meterctrl.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

wxColour PixelAt(const wxBitmap& bitmap, wxPoint at) {
  const wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

class MeterCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shelltest::InstallLanguageModule());
    meter_.SetRange(0, 100);
    meter_.SetAlertValue(80);
    meter_.SetTitle("Output current");
    meter_.SetUnit("A");
    meter_.SetValueDecimals(1);
  }

  // Paints the meter into a window-sized bitmap as a paint handler would.
  wxBitmap Paint(const wxRect& rect) {
    wxBitmap target(rect.GetRight() + 10, rect.GetBottom() + 10, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    meter_.Draw(dc, rect);
    dc.SelectObject(wxNullBitmap);
    return target;
  }

  CMeterCtrl meter_;
};

TEST_F(MeterCtrlTest, NeedlesLieOverTheScaleInTrueColours) {
  const wxRect rect(5, 5, 240, 240);
  meter_.SetValues(0, 0);
  wxBitmap before = Paint(rect);
  const auto& dial = meter_.Layout();
  // Straight up at mid-scale: white background before, the blue needle after.
  const wxPoint onNeedle(rect.x + dial.centre.x, rect.y + dial.centre.y - dial.radius / 2);
  EXPECT_EQ(PixelAt(before, onNeedle), *wxWHITE);
  EXPECT_EQ(PixelAt(before, {rect.x + 1, rect.y + 1}), *wxWHITE);  // the background slot
  EXPECT_EQ(PixelAt(before, {2, 2}), *wxLIGHT_GREY);               // outside: untouched

  EXPECT_TRUE(meter_.SetValues(50, 70));
  EXPECT_FALSE(meter_.SetValues(50, 70));
  EXPECT_FALSE(meter_.IsDirty());  // the scale stays as it was
  wxBitmap after = Paint(rect);
  after.SaveFile(testsupport::ArtifactFolder() + "monitor-meterctrl.png", wxBITMAP_TYPE_PNG);
  const wxColour needle = PixelAt(after, onNeedle);  // smoothed edges: nearly blue
  EXPECT_GT(needle.Blue(), 200);
  EXPECT_LT(needle.Red(), 60);
  EXPECT_LT(needle.Green(), 60);
}

TEST_F(MeterCtrlTest, NothingBeforeTheFirstDraw) {
  CMeterCtrl fresh;
  EXPECT_FALSE(fresh.SetValues(10, 10));
  EXPECT_EQ(fresh.GetRect(), wxRect());
}

}  // namespace
