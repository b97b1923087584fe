// Thin solid traces set straight into a memory bitmap's pixels against the
// same pictures drawn through the device: the same picture, pixel for
// pixel, except where the device's own line rendering strays by a pixel at
// the edge of a line.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dccanvas.h"
#include "grafeltest.h"
#include "testsupport.h"

namespace {

using grafel::DPoint;
using grafel::DRect;
using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;

// Trace colours of the four channels and the cursors, as 0x00BBGGRR.
constexpr uint32_t kTraceColours[] = {0x0000C0, 0x008000, 0xC00000, 0x808000};
constexpr uint32_t kCursorColour = 0x00FF00;
constexpr uint32_t kLevelColour = 0xFF00FF;

// Four channels of `count` samples over the whole window: a noisy sine, a
// square wave, a sawtooth and a slow swing, with level cursor A and time
// cursor A across them.
struct Picture {
  Control c;
  Host host{c.model};
  std::vector<std::vector<int16_t>> channels;
  int width, height;

  Picture(int count, bool markers, int w = 640, int h = 400) : width(w), height(h) {
    for (int ch = 0; ch < 4; ++ch) {
      std::vector<int16_t> v;
      for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        double y = 0;
        switch (ch) {
          // The noise is worked out in 64 bits: i times the prime leaves 32 bits.
          case 0: y = 6000 * std::sin(t * 40) + ((int64_t{i} * 7919) % 1501) - 750; break;
          case 1: y = (static_cast<int>(t * 23) % 2 ? 5000 : -5000) + ((int64_t{i} * 104729) % 301) - 150; break;
          case 2: y = 12000 * (t * 9 - std::floor(t * 9)) - 6000; break;
          default: y = 7000 * std::sin(t * 5) * std::cos(t * 31); break;
        }
        v.push_back(static_cast<int16_t>(y));
      }
      channels.push_back(std::move(v));
    }
    auto& p = c.p();
    for (int ch = 1; ch <= 4; ++ch) {
      p.L(Family::ChEnable, ch) = 1;
      p.L(Family::ShowCh, ch) = ch;
      p.L(Family::AxisYEnable, ch) = 1;
      p.L(Family::YLnCl, ch) = static_cast<int32_t>(kTraceColours[ch - 1]);
      if (markers) p.L(Family::YMaker, ch) = ch % 2 ? 1 : 4;
    }
    p.DChCh4Enable = 0;
    p.ScaleX = 1;
    p.AxisXScale = count - 1;
    p.SubXAxisWd = (count - 1) / 10;
    p.CursolEnable = 1;
    p.CursolClr = static_cast<int32_t>(kCursorColour);
    p.CursolXdat = count / 3;
    p.YkCursolEnable = 1;
    p.YkCursolYDat = 25.0f;
    p.YkCursolClr = static_cast<int32_t>(kLevelColour);
    p.TrgPntX = count / 2;
    host.SetCount(count);
    for (int ch = 1; ch <= 4; ++ch) host.SetChannel(ch, channels[static_cast<size_t>(ch - 1)], grafel::kInt16);
    p.Haba = width;
    p.Takasa = height;
    EXPECT_EQ(c.model.FuncGrpDraw(0), 0);
  }
};

// The segments of every solid polyline, by pen colour, as the picture is
// drawn through the canvas underneath.
class SegmentRecorder : public grafel::Canvas {
 public:
  explicit SegmentRecorder(grafel::Canvas& target) : t_(target) {}
  std::map<uint32_t, std::vector<std::pair<DPoint, DPoint>>> segments;

  void Save() override {
    pens_.push_back(pen_);
    t_.Save();
  }
  void Restore() override {
    if (!pens_.empty()) pen_ = pens_.back(), pens_.pop_back();
    t_.Restore();
  }
  bool SelectPen(const grafel::PenSpec& p) override {
    pen_ = p;
    return t_.SelectPen(p);
  }
  bool SelectBrush(const grafel::BrushSpec& b) override { return t_.SelectBrush(b); }
  bool SelectFont(const grafel::FontSpec& f) override { return t_.SelectFont(f); }
  void SetTextColor(uint32_t rgb) override { t_.SetTextColor(rgb); }
  void SetBackgroundColor(uint32_t rgb) override { t_.SetBackgroundColor(rgb); }
  void SetTransparent(bool on) override { t_.SetTransparent(on); }
  int32_t TextHeight() override { return t_.TextHeight(); }
  int32_t TextWidth(std::string_view text) override { return t_.TextWidth(text); }
  int32_t PixelsPerInch() override { return t_.PixelsPerInch(); }
  void FillRect(const DRect& r, uint32_t rgb) override { t_.FillRect(r, rgb); }
  void FillBox(const DRect& r) override { t_.FillBox(r); }
  bool Line(DPoint a, DPoint b) override { return t_.Line(a, b); }
  bool Polyline(std::span<const DPoint> points) override {
    if (pen_.style == grafel::kPenSolid)
      for (size_t i = 0; i + 1 < points.size(); ++i) segments[pen_.rgb].emplace_back(points[i], points[i + 1]);
    return t_.Polyline(points);
  }
  bool Polygon(std::span<const DPoint> points) override { return t_.Polygon(points); }
  bool Rectangle(const DRect& r) override { return t_.Rectangle(r); }
  bool Ellipse(const DRect& r) override { return t_.Ellipse(r); }
  bool Text(DPoint at, std::string_view text) override { return t_.Text(at, text); }
  bool TextInRect(const DRect& r, std::string_view text, uint32_t flags) override {
    return t_.TextInRect(r, text, flags);
  }

 private:
  grafel::Canvas& t_;
  grafel::PenSpec pen_;
  std::vector<grafel::PenSpec> pens_;
};

struct Drawn {
  wxImage image;
  size_t direct = 0;
  std::map<uint32_t, std::vector<std::pair<DPoint, DPoint>>> segments;  // device units
  wxPoint origin;
};

// Draws the picture into a fresh bitmap, with the device's origin moved and
// clipped as asked.
Drawn DrawInto(Picture& picture, bool direct, wxPoint origin = {0, 0}, wxRect clip = {}) {
  wxBitmap bitmap(picture.width, picture.height, 24);
  Drawn out;
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetDeviceOrigin(origin.x, origin.y);
    if (!clip.IsEmpty()) dc.SetClippingRegion(clip);
    grafel::DcCanvas canvas(dc);
    canvas.AllowDirectPixels(direct);
    SegmentRecorder recorder(canvas);
    picture.c.model.DrawGraph(recorder, {0, 0, picture.width, picture.height});
    out.direct = canvas.directPolylines();
    out.segments = std::move(recorder.segments);
    out.origin = origin;
  }
  out.image = bitmap.ConvertToImage();
  return out;
}

uint32_t Rgb(const wxImage& image, int x, int y) {
  return static_cast<uint32_t>(image.GetRed(x, y)) | (static_cast<uint32_t>(image.GetGreen(x, y)) << 8) |
         (static_cast<uint32_t>(image.GetBlue(x, y)) << 16);
}

struct Comparison {
  size_t tracePixels = 0;  // trace-coloured in both pictures
  size_t differing = 0;
  std::vector<std::string> strays;  // differing pixels that no line touches
};

// Whether the pixel at (x, y) overlaps the one-pixel band of a segment: its
// centre lies less than half a pixel plus half a pixel's diagonal from the
// segment. These are the pixels a line covers in part, where one renderer
// may set a pixel that another leaves, and which antialiasing shades.
bool TouchedBy(const std::vector<std::pair<DPoint, DPoint>>& segments, int x, int y) {
  constexpr double kReach = 0.5 + 0.70710678;
  for (const auto& [a, b] : segments) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
    if (ex * ex + ey * ey < kReach * kReach) return true;
  }
  return false;
}

// Every pixel that differs must hold, in one of the pictures, the colour of
// a line that covers it in part; everything else is the same.
Comparison Compare(const Drawn& direct, const Drawn& device) {
  const std::set<uint32_t> traces = {kTraceColours[0], kTraceColours[1], kTraceColours[2], kTraceColours[3],
                                     kCursorColour, kLevelColour};
  Comparison c;
  const auto lineAt = [&](uint32_t colour, int x, int y) {
    const auto it = device.segments.find(colour);
    return it != device.segments.end() && TouchedBy(it->second, x - device.origin.x, y - device.origin.y);
  };
  for (int y = 0; y < direct.image.GetHeight(); ++y)
    for (int x = 0; x < direct.image.GetWidth(); ++x) {
      const uint32_t a = Rgb(direct.image, x, y), b = Rgb(device.image, x, y);
      if (a == b) {
        c.tracePixels += traces.count(a);
        continue;
      }
      ++c.differing;
      if (!lineAt(a, x, y) && !lineAt(b, x, y) && c.strays.size() < 10)
        c.strays.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  return c;
}

void SaveArtefacts(const std::string& name, const Drawn& direct, const Drawn& device) {
  const std::string folder = testsupport::ArtifactFolder();
  if (folder.empty()) return;
  direct.image.SaveFile(wxString::FromUTF8(folder + name + "-direct.png"), wxBITMAP_TYPE_PNG);
  device.image.SaveFile(wxString::FromUTF8(folder + name + "-device.png"), wxBITMAP_TYPE_PNG);
}

TEST(GrafelDirectPixels, TracesMatchTheDeviceDrawing) {
  struct Case {
    const char* name;
    int samples;
    bool markers;
    wxSize size;
    wxPoint origin;
    wxRect clip;
    bool direct;          // the traces go straight into the pixels
    int differingPerMil;  // at most, of the trace pixels
  };
  const Case cases[] = {
      {"dense", 40000, false, {640, 400}, {0, 0}, {}, true, 5},
      {"moved-clipped", 40000, false, {640, 400}, {-37, 21}, {60, 40, 400, 250}, true, 5},
      {"three-per-column", 1800, false, {640, 400}, {0, 0}, {}, true, 40},
      // A band of a screen of long traces.
      {"wide-band", 100000, false, {1920, 135}, {0, 0}, {}, true, 1},
      // Sparse lines and markers go through the device: the very same picture.
      {"sparse", 230, true, {640, 400}, {0, 0}, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture(c.samples, c.markers, c.size.x, c.size.y);
    const Drawn direct = DrawInto(picture, true, c.origin, c.clip);
    const Drawn device = DrawInto(picture, false, c.origin, c.clip);
    SaveArtefacts(std::string("grafel-direct-") + c.name, direct, device);
    // Four traces and time cursor A's line straight into the pixels.
    if (c.direct) {
      EXPECT_GE(direct.direct, 5u);
    }
    else EXPECT_EQ(direct.direct, 1u);
    EXPECT_EQ(device.direct, 0u);
    ASSERT_EQ(direct.segments, device.segments);
    const Comparison cmp = Compare(direct, device);
    EXPECT_GT(cmp.tracePixels, 1000u);
    EXPECT_TRUE(cmp.strays.empty()) << "first: " << cmp.strays.front();
    // Few of them: where the device's rounding hands a long step over from
    // one column to the next a pixel early or late, or fills in a sharp join.
    EXPECT_LE(cmp.differing * 1000, cmp.tracePixels * c.differingPerMil) << cmp.differing << " of " << cmp.tracePixels;
    std::cout << c.name << ": " << cmp.differing << " pixels differ at line edges, " << cmp.tracePixels
              << " trace pixels alike\n";
  }
}

// A bitmap drawn through a zoomed mapping, or a pen of three pixels, goes
// through the device: the pixel writer knows only one-pixel pens drawn 1:1.
TEST(GrafelDirectPixels, WidePensAndScaledDevicesGoThroughTheDevice) {
  Picture picture(5000, false);
  wxBitmap bitmap(picture.width, picture.height, 24);
  wxMemoryDC dc(bitmap);
  grafel::DcCanvas canvas(dc);
  const auto directDraws = [&] {
    const size_t before = canvas.directPolylines();
    picture.c.model.DrawGraph(canvas, {0, 0, picture.width, picture.height});
    return canvas.directPolylines() - before;
  };
  const size_t allThin = directDraws();
  EXPECT_GT(allThin, 4u);
  picture.c.p().Y1LnBor = 3;
  ASSERT_EQ(picture.c.model.FuncGrpDraw(1), 0);
  EXPECT_LT(directDraws(), allThin);
  dc.SetUserScale(2, 2);
  EXPECT_EQ(directDraws(), 0u);
}

// A repaint of a strip skips what lies wholly outside it: inside the strip
// the picture comes out pixel for pixel as a whole repaint clipped to it,
// at the left edge with the axis texts, in the middle and at the right edge
// with the last time label, in both layouts, through the device and with
// direct pixels.
TEST(GrafelDirectPixels, AStripRepaintDrawsTheSamePixelsAsAWholeOne) {
  for (int32_t dispForm : {0, 1}) {
    Picture picture(4000, true);
    picture.c.p().DispForm = dispForm;
    ASSERT_EQ(picture.c.model.FuncGrpDraw(0), 0);
    for (bool direct : {false, true}) {
      for (const wxRect strip : {wxRect(0, 0, 40, 400), wxRect(300, 0, 36, 400), wxRect(604, 0, 36, 400),
                                 wxRect(0, 380, 640, 20)}) {
        SCOPED_TRACE(testing::Message() << "layout " << dispForm << (direct ? " direct" : " device") << " strip at "
                                        << strip.x << "," << strip.y);
        const auto draw = [&](bool limited) {
          wxBitmap bitmap(picture.width, picture.height, 24);
          {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetClippingRegion(strip);
            grafel::DcCanvas canvas(dc);
            canvas.AllowDirectPixels(direct);
            const DRect visible{strip.x, strip.y, strip.GetRight() + 1, strip.GetBottom() + 1};
            if (limited) canvas.LimitTo(visible);
            picture.c.model.DrawGraph(canvas, {0, 0, picture.width, picture.height});
          }
          return bitmap.ConvertToImage();
        };
        const wxImage whole = draw(false), limited = draw(true);
        size_t differing = 0, inked = 0;
        for (int y = strip.y; y <= strip.GetBottom(); ++y)
          for (int x = strip.x; x <= strip.GetRight(); ++x) {
            differing += Rgb(whole, x, y) != Rgb(limited, x, y);
            inked += Rgb(whole, x, y) != 0xFFFFFF;
          }
        EXPECT_GT(inked, 0u) << "the strip shows nothing to compare";
        EXPECT_EQ(differing, 0u);
      }
    }
  }
}

}  // namespace
