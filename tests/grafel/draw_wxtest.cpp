// The control drawing itself into real device contexts: a memory bitmap,
// checked by a few pixels of a known picture, and an SVG file.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "core/model.h"
#include "dispatch/factory.h"
#include "dispatch/handles.h"
#include "grafel/grafelids.h"
#include "testsupport.h"

namespace {

namespace pd = platform::dispatch;
using pd::Variant;

class GrafelDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 500));
    ASSERT_EQ(pd::RegisterServer(testsupport::InstalledProgramFolder() + "libgrafel.so"), pd::S_OK);
    pd::CreateParams params;
    params.parentWindow = frame_;
    ASSERT_EQ(pd::CreateInstance(*pd::Guid::Parse(grafel::kControlClsid), params, &control_), pd::S_OK);
    // The same settings on a model of our own tell where things must land.
    model_.ResetState();
  }
  void TearDown() override { delete frame_; }

  void Put(pd::DISPID id, const Variant& value) {
    pd::InvokeHelper(*control_, id, pd::InvokeKind::PropertyPut, pd::VarType::Empty, {value});
    ASSERT_EQ(model_.Put(id, value), pd::S_OK);
  }
  void Put(pd::DISPID id, int32_t value) { Put(id, Variant::I4(value)); }
  void DrawBoth() {
    ASSERT_EQ(pd::InvokeHelper(*control_, grafel::DISPID_FuncGrpDraw, pd::InvokeKind::Method, pd::VarType::I4,
                               {Variant::I4(0)})
                  .i4(),
              0);
    ASSERT_EQ(model_.FuncGrpDraw(0), 0);
  }

  // A flat trace at half of a fixed 0 to 100 range over 101 samples, in a
  // yellow control with a red trace and a blue level cursor.
  void KnownPicture() {
    samples_.assign(101, 50);
    count_ = 101;
    lentSamples_ = pd::LentMemory(samples_.data(), samples_.size() * sizeof(int16_t));
    lentCount_ = pd::LentMemory(&count_, sizeof count_);
    Put(grafel::DISPID_Ch2Enable, Variant::Bool(false));
    Put(grafel::DISPID_DChCh4Enable, Variant::Bool(false));
    Put(grafel::DISPID_TraceHistCont, lentCount_.property());
    Put(grafel::DISPID_TraceMemCh1, lentSamples_.property());
    Put(grafel::DISPID_ScaleY, 1);
    Put(grafel::DISPID_AxisY1PScale, Variant::R4(100.0f));
    Put(grafel::DISPID_Y1LnCl, 0x0000FF);
    Put(grafel::DISPID_Y1LnBor, 3);
    Put(grafel::DISPID_SubXAxisEnable, Variant::Bool(false));
    Put(grafel::DISPID_TrgPntX, 5000);
    Put(grafel::DISPID_YkCursolEnable, Variant::Bool(true));
    Put(grafel::DISPID_YkCursolYDat, Variant::R4(40.0f));
    Put(grafel::DISPID_YkCursolClr, 0xFF0000);
    Put(grafel::DISPID_BackColor, 0x00FFFF);
    DrawBoth();
  }

  testsupport::TestRegistry store_;  // the control's registration goes here
  wxFrame* frame_ = nullptr;
  pd::DispatchObject* control_ = nullptr;
  grafel::GrafelModel model_{nullptr, ""};
  std::vector<int16_t> samples_;
  int32_t count_ = 0;
  pd::LentMemory lentSamples_, lentCount_;
};

// A pixel as "r,g,b", readable in a failure.
std::string Pixel(const wxImage& image, int x, int y) {
  return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
         std::to_string(image.GetBlue(x, y));
}
const std::string kRed = "255,0,0", kBlue = "0,0,255", kBlack = "0,0,0", kWhite = "255,255,255",
                  kYellow = "255,255,0";

TEST_F(GrafelDrawing, MemoryBitmapShowsTheKnownPicture) {
  KnownPicture();
  wxBitmap bitmap(300, 300, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    ASSERT_EQ(control_->AsViewObject()->Draw(dc, {0, 0, 300, 300}), pd::S_OK);
  }
  const wxImage image = bitmap.ConvertToImage();
  const std::string artefacts = testsupport::ArtifactFolder();
  if (!artefacts.empty()) image.SaveFile(wxString::FromUTF8(artefacts + "grafel-known-picture.png"), wxBITMAP_TYPE_PNG);
  const grafel::stGraphInfo& g = model_.graph(1);
  const int32_t traceY = model_.plots()[0].Pieces[0].points[50].y;
  const int32_t midX = (g.left + g.right) / 2;
  ASSERT_GT(g.bottom - g.top, 40);
  EXPECT_EQ(traceY, g.zeroY - (g.bottom - g.top) / 2);
  // The trace, three pixels wide, in red.
  EXPECT_EQ(Pixel(image, midX, traceY), kRed);
  EXPECT_EQ(Pixel(image, midX, traceY + 1), kRed);
  // The data area in the control's yellow, the axis in black.
  EXPECT_EQ(Pixel(image, midX, traceY - 20), kYellow);
  EXPECT_EQ(Pixel(image, g.left, g.top + 5), kBlack);
  // The level cursor across the data area in blue.
  EXPECT_EQ(Pixel(image, midX + 10, 40), kBlue);
  // Left of the data area nothing is filled.
  EXPECT_EQ(Pixel(image, 2, 150), kWhite);
}

TEST_F(GrafelDrawing, ZoomedDrawingFillsALargerBitmap) {
  KnownPicture();
  Put(grafel::DISPID_Zoom, Variant::Bool(true));
  wxBitmap bitmap(600, 600, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    control_->AsViewObject()->Draw(dc, {0, 0, 600, 600});
  }
  const wxImage image = bitmap.ConvertToImage();
  const grafel::stGraphInfo& g = model_.graph(1);
  const int32_t traceY = model_.plots()[0].Pieces[0].points[50].y * 2;
  EXPECT_EQ(Pixel(image, g.left + g.right, traceY), kRed);
  EXPECT_EQ(Pixel(image, g.left + g.right, traceY + 2), kRed);  // a pen of 3 x 2
  EXPECT_EQ(Pixel(image, g.left + g.right, traceY + 8), kYellow);
}

TEST_F(GrafelDrawing, VectorFileHoldsTheTraceAndTheTexts) {
  KnownPicture();
  Put(grafel::DISPID_TitleText, Variant::Bstr("Motor speed"));
  DrawBoth();
  testsupport::TempDir dir;
  const std::string file = dir.file("graph.svg");
  {
    wxSVGFileDC dc(wxString::FromUTF8(file), 300, 300);
    ASSERT_EQ(control_->AsViewObject()->Draw(dc, {0, 0, 300, 300}), pd::S_OK);
  }
  const std::string svg = testsupport::ReadFile(file);
  ASSERT_FALSE(svg.empty());
  EXPECT_NE(svg.find("Motor speed"), std::string::npos);
  EXPECT_NE(svg.find("Ch1 0"), std::string::npos);
  EXPECT_NE(svg.find("0ms"), std::string::npos);
  EXPECT_NE(svg.find("#FF0000"), std::string::npos);  // the red trace
  const std::string artefacts = testsupport::ArtifactFolder();
  if (!artefacts.empty()) testsupport::WriteFile(artefacts + "grafel-known-picture.svg", svg);
}

}  // namespace
