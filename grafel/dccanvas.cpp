#include "dccanvas.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <unordered_map>

#include "core/grafelconst.h"
#include "wxfontscale.h"
#include "core/thinline.h"

#if defined(__WXGTK3__) && defined(GRAFEL_HAVE_CAIRO)
#include <cairo.h>
#define GRAFEL_DIRECT_PIXELS 1
#endif

namespace grafel {

namespace {

wxPenStyle PenStyleOf(int32_t style) {
  switch (style) {
    case kPenDash: return wxPENSTYLE_SHORT_DASH;
    case kPenDot: return wxPENSTYLE_DOT;
    case kPenDashDot:
    case kPenDashDotDot: return wxPENSTYLE_DOT_DASH;
    case kPenNull: return wxPENSTYLE_TRANSPARENT;
    default: return wxPENSTYLE_SOLID;
  }
}

wxString Wx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// Cairo strokes long paths in more than linear time: solid lines go out in
// short runs, which draw the same pixels.
constexpr size_t kSolidRun = 64;

// Axis-aligned rectangles on whole pixels come out the same with or
// without antialiasing, and far faster with it.
class RectangleMode {
 public:
  explicit RectangleMode(wxDC& dc) : gc_(dc.GetGraphicsContext()) {
    if (gc_) gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
  }
  ~RectangleMode() {
    if (gc_) gc_->SetAntialiasMode(wxANTIALIAS_NONE);
  }

 private:
  wxGraphicsContext* gc_;
};

// The 8 x 8 checkerboard of the lane-B boxes: set bits in the colour, the
// others in the background colour.
wxBitmap PatternBitmap(const wxColour& fore, const wxColour& back) {
  wxBitmap bitmap(8, 8, 24);
  wxMemoryDC mdc(bitmap);
  mdc.SetBackground(wxBrush(back));
  mdc.Clear();
  mdc.SetPen(wxPen(fore));
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (kDigitalPatternRows[row] & (0x80 >> col)) mdc.DrawPoint(col, row);
  mdc.SelectObject(wxNullBitmap);
  return bitmap;
}

#if GRAFEL_DIRECT_PIXELS

bool IsWhole(double v) { return v == static_cast<double>(static_cast<int32_t>(v)) && v > -(1 << 24) && v < (1 << 24); }

// The image behind a memory DC when the DC draws into it 1:1, with the
// clipping of the moment as one rectangle; nothing otherwise.
bool ImageBehind(wxDC& dc, PixelSurface& out, cairo_surface_t*& image) {
  if (!dynamic_cast<wxMemoryDC*>(&dc) || dc.GetLogicalFunction() != wxCOPY) return false;
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!gc || gc->GetAntialiasMode() != wxANTIALIAS_NONE) return false;
  auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
  const cairo_operator_t op = cairo_get_operator(cr);
  if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE) return false;
  image = cairo_get_target(cr);
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(image, &scaleX, &scaleY);
  cairo_surface_get_device_offset(image, &offsetX, &offsetY);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (scaleX != 1 || scaleY != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
  if (!IsWhole(m.x0 + offsetX) || !IsWhole(m.y0 + offsetY)) return false;
  out.offsetX = static_cast<int32_t>(m.x0 + offsetX);
  out.offsetY = static_cast<int32_t>(m.y0 + offsetY);
  cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
  const bool oneBox = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles <= 1;
  DRect clip{0, 0, 0, 0};
  bool whole = oneBox;
  if (oneBox && clips->num_rectangles == 1) {
    const cairo_rectangle_t& r = clips->rectangles[0];
    whole = IsWhole(r.x) && IsWhole(r.y) && IsWhole(r.width) && IsWhole(r.height);
    clip = {static_cast<int32_t>(r.x) + out.offsetX, static_cast<int32_t>(r.y) + out.offsetY,
            static_cast<int32_t>(r.x + r.width) + out.offsetX, static_cast<int32_t>(r.y + r.height) + out.offsetY};
  }
  cairo_rectangle_list_destroy(clips);
  if (!whole) return false;
  out.clip = {std::max(clip.left, 0), std::max(clip.top, 0),
              std::min(clip.right, cairo_image_surface_get_width(image)),
              std::min(clip.bottom, cairo_image_surface_get_height(image))};
  cairo_surface_flush(image);
  out.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  out.stride = cairo_image_surface_get_stride(image) / 4;
  return out.pixels != nullptr;
}

#endif

}  // namespace

wxColour DcCanvas::Colour(uint32_t rgb) {
  return wxColour(static_cast<unsigned char>(rgb & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
                  static_cast<unsigned char>((rgb >> 16) & 0xFF));
}

// A window's context sizes fonts as the screen does by its nature; measuring
// it on every repaint cost more than the rest of a strip's drawing.
DcCanvas::DcCanvas(wxDC& dc) : DcCanvas(dc, dynamic_cast<wxWindowDC*>(&dc) ? 1.0 : FontPointScale(dc)) {
  screen_ = dynamic_cast<wxWindowDC*>(&dc) != nullptr;
}

DcCanvas::DcCanvas(wxDC& dc, ScreenFonts) : DcCanvas(dc, 1.0) { screen_ = true; }

DcCanvas::DcCanvas(wxDC& dc, double fontScale) : dc_(dc), fontScale_(fontScale) {
  // Crisp one-pixel lines, as the graphs have always been drawn, and far
  // cheaper for long traces.
  if (wxGraphicsContext* gc = dc_.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void DcCanvas::Save() {
  saved_.push_back({dc_.GetPen(), dc_.GetBrush(), dc_.GetFont(), dc_.GetTextForeground(), dc_.GetBackgroundMode(),
                    escapement_, glyphBound_, fontKey_});
}

void DcCanvas::Restore() {
  if (saved_.empty()) return;
  const State& s = saved_.back();
  dc_.SetPen(s.pen.IsOk() ? s.pen : *wxBLACK_PEN);
  dc_.SetBrush(s.brush.IsOk() ? s.brush : *wxWHITE_BRUSH);
  if (s.font.IsOk()) dc_.SetFont(s.font);
  dc_.SetTextForeground(s.text);
  dc_.SetBackgroundMode(s.backgroundMode);
  escapement_ = s.escapement;
  glyphBound_ = s.glyphBound;
  fontKey_ = s.fontKey;
  saved_.pop_back();
}

bool DcCanvas::SelectPen(const PenSpec& pen) {
  wxPen p(Colour(pen.rgb), std::max(1, pen.width), PenStyleOf(pen.style));
  if (!p.IsOk()) return false;
  dc_.SetPen(p);
  return true;
}

bool DcCanvas::SelectBrush(const BrushSpec& brush) {
  switch (brush.kind) {
    case BrushSpec::Null: dc_.SetBrush(*wxTRANSPARENT_BRUSH); return true;
    case BrushSpec::Solid: dc_.SetBrush(wxBrush(Colour(brush.rgb))); return true;
    case BrushSpec::Pattern: {
      wxBrush b(PatternBitmap(Colour(brush.rgb), background_));
      if (!b.IsOk()) return false;
      dc_.SetBrush(b);
      return true;
    }
  }
  return false;
}

bool DcCanvas::SelectFont(const FontSpec& font) {
  const double points = std::max(1.0, font.tenthsOfPoint / 10.0) * fontScale_;
  wxFont f(wxFontInfo(points).FaceName(Wx(font.face)));
  if (!f.IsOk()) f = wxFont(wxFontInfo(points));
  if (!f.IsOk()) return false;
  dc_.SetFont(f);
  escapement_ = font.escapement;
  if (boundPpi_ == 0) boundPpi_ = BoundPpi();
  glyphBound_ = static_cast<int32_t>(points * boundPpi_ / 72.0 * 1.5) + 2;
  fontKey_ = font.face + '\x1f' + std::to_string(font.tenthsOfPoint) + '\x1f';
  return true;
}

// A window's context finds its resolution through the monitor the window is
// on, a round trip to the display each time; the toolkit sizes every
// window's fonts by the one resolution of the screen.
int32_t DcCanvas::BoundPpi() {
  static const int screenPpi = wxGetDisplayPPI().y;
  const int ppi = dynamic_cast<wxWindowDC*>(&dc_) ? screenPpi : dc_.GetPPI().y;
  return ppi > 0 ? ppi : kScreenDpi;
}

bool DcCanvas::Outside(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t margin) const {
  if (!limited_) return false;
  return right + margin < visible_.left || left - margin > visible_.right || bottom + margin < visible_.top ||
         top - margin > visible_.bottom;
}

bool DcCanvas::OutsideLine(std::span<const wxPoint> points) const {
  if (!limited_ || points.empty()) return false;
  int32_t left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (const wxPoint& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Caps, joins and the odd antialiased pixel reach past the points.
  return Outside(left, top, right, bottom, dc_.GetPen().GetWidth() + 2);
}

void DcCanvas::SetTextColor(uint32_t rgb) { dc_.SetTextForeground(Colour(rgb)); }

void DcCanvas::SetBackgroundColor(uint32_t rgb) {
  background_ = Colour(rgb);
  dc_.SetTextBackground(background_);
}

void DcCanvas::SetTransparent(bool transparent) { dc_.SetBackgroundMode(transparent ? wxTRANSPARENT : wxSOLID); }

int32_t DcCanvas::TextHeight() { return dc_.GetCharHeight(); }

int32_t DcCanvas::TextWidth(std::string_view text) { return TextExtent(text).x; }

wxSize DcCanvas::TextExtent(std::string_view text) {
  if (!screen_ || fontKey_.empty()) return dc_.GetTextExtent(Wx(text));
  // The labels of a graph are few and come back on every repaint.
  constexpr size_t kRemembered = 4096;
  static std::unordered_map<std::string, wxSize> known;
  std::string key = fontKey_;
  key.append(text);
  if (auto found = known.find(key); found != known.end()) return found->second;
  if (known.size() >= kRemembered) known.clear();
  const wxSize extent = dc_.GetTextExtent(Wx(text));
  known.emplace(std::move(key), extent);
  return extent;
}

// No character is wider than the bound; the bytes of a text are at least as
// many as its characters.
int32_t DcCanvas::TextReach(std::string_view text) { return glyphBound_ * static_cast<int32_t>(text.size()); }

int32_t DcCanvas::PixelsPerInch() {
  const int ppi = dc_.GetPPI().y;
  return ppi > 0 ? ppi : kScreenDpi;
}

void DcCanvas::FillRect(const DRect& rect, uint32_t rgb) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  if (Outside(rect.left, rect.top, rect.right, rect.bottom, 1)) return;
  const wxPen pen = dc_.GetPen();
  const wxBrush brush = dc_.GetBrush();
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(Colour(rgb)));
  {
    RectangleMode mode(dc_);
    dc_.DrawRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  dc_.SetPen(pen);
  dc_.SetBrush(brush);
}

void DcCanvas::FillBox(const DRect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const wxPen pen = dc_.GetPen();
  dc_.SetPen(*wxTRANSPARENT_PEN);
  {
    RectangleMode mode(dc_);
    dc_.DrawRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  }
  dc_.SetPen(pen);
}

bool DcCanvas::Line(DPoint from, DPoint to) {
  const wxPoint ends[] = {{from.x, from.y}, {to.x, to.y}};
  if (OutsideLine(ends)) return true;
  dc_.DrawLine(from.x, from.y, to.x, to.y);
  return true;
}

bool DcCanvas::DirectPolyline(std::span<const DPoint> points) {
#if GRAFEL_DIRECT_PIXELS
  if (!directPixels_) return false;
  const wxPen& pen = dc_.GetPen();
  if (!pen.IsOk() || pen.GetStyle() != wxPENSTYLE_SOLID || pen.GetWidth() > 1 || pen.GetCap() != wxCAP_ROUND) return false;
  const wxColour colour = pen.GetColour();
  if (colour.Alpha() != wxALPHA_OPAQUE) return false;
  // Only dense lines, two points or more to a column and never more than
  // one column at a step: traces reduced per column, where the time goes.
  // There the device and the pixel rule part only in the odd pixel at a
  // line's edge; at the sharp joins of sparser lines the device fills in
  // more, so those, fewer points anyway, draw through it as before. Far-off
  // points would overflow the pixel arithmetic.
  constexpr int32_t kFar = 1 << 24;
  int32_t left = points[0].x, right = points[0].x;
  for (size_t i = 0; i < points.size(); ++i) {
    const DPoint& p = points[i];
    if (p.x <= -kFar || p.x >= kFar || p.y <= -kFar || p.y >= kFar) return false;
    if (i > 0 && std::abs(p.x - points[i - 1].x) > 1) return false;
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  if (points.size() < 2 * static_cast<size_t>(right - left + 1)) return false;
  PixelSurface surface;
  cairo_surface_t* image = nullptr;
  if (!ImageBehind(dc_, surface, image)) return false;
  const uint32_t pixel = 0xFF000000u | (uint32_t{colour.Red()} << 16) | (uint32_t{colour.Green()} << 8) | colour.Blue();
  const DRect dirty = StrokeThinPolyline(surface, points, pixel);
  if (dirty.right > dirty.left)
    cairo_surface_mark_dirty_rectangle(image, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
  ++directPolylines_;
  return true;
#else
  (void)points;
  return false;
#endif
}

bool DcCanvas::Polyline(std::span<const DPoint> points) {
  if (points.size() < 2) return false;
  if (DirectPolyline(points)) return true;
  points_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) points_[i] = wxPoint(points[i].x, points[i].y);
  const bool solid = dc_.GetPen().GetStyle() == wxPENSTYLE_SOLID;
  const size_t run = solid ? kSolidRun : points_.size();
  for (size_t start = 0; start + 1 < points_.size(); start += run - 1) {
    const size_t count = std::min(run, points_.size() - start);
    // A dashed line's pattern runs on from its start, so it goes whole.
    if (OutsideLine(std::span<const wxPoint>(points_.data() + start, count))) continue;
    dc_.DrawLines(static_cast<int>(count), points_.data() + start);
  }
  return true;
}

bool DcCanvas::Polygon(std::span<const DPoint> points) {
  if (points.size() < 2) return false;
  points_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) points_[i] = wxPoint(points[i].x, points[i].y);
  dc_.DrawPolygon(static_cast<int>(points_.size()), points_.data());
  return true;
}

bool DcCanvas::Rectangle(const DRect& rect) {
  dc_.DrawRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return true;
}

bool DcCanvas::Ellipse(const DRect& rect) {
  dc_.DrawEllipse(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return true;
}

bool DcCanvas::Text(DPoint at, std::string_view text) {
  if (text.empty()) return true;
  if (escapement_ == 0 && limited_) {
    if (Outside(at.x, at.y, at.x + TextReach(text), at.y + glyphBound_, glyphBound_)) return true;
    // Near the visible box: its own box decides, with room for glyphs that
    // reach past it.
    const wxSize box = TextExtent(text);
    if (Outside(at.x, at.y, at.x + box.x, at.y + box.y, glyphBound_ / 3 + 2)) return true;
  }
  if (escapement_ != 0) dc_.DrawRotatedText(Wx(text), at.x, at.y, escapement_ / 10.0);
  else dc_.DrawText(Wx(text), at.x, at.y);
  return true;
}

bool DcCanvas::TextInRect(const DRect& box, std::string_view text, uint32_t flags) {
  if (text.empty() || box.right <= box.left || box.bottom <= box.top) return true;
  if (Outside(box.left, box.top, box.right, box.bottom, 1)) return true;
  const wxString s = Wx(text);
  wxDCClipper clip(dc_, wxRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
  const wxSize extent = dc_.GetTextExtent(s);
  if (escapement_ != 0) {
    // Turned text starts at the bottom of the box and reads upwards.
    dc_.DrawRotatedText(s, box.left, box.bottom, escapement_ / 10.0);
    return true;
  }
  int x = box.left;
  int y = box.top;
  if (flags & kTextCenter) x = box.left + (box.right - box.left - extent.x) / 2;
  if (flags & kTextVCenter) y = box.top + (box.bottom - box.top - extent.y) / 2;
  else if (flags & kTextBottom) y = box.bottom - extent.y;
  dc_.DrawText(s, x, y);
  return true;
}

void DcCanvas::ClipTo(const DRect& box) {
  dc_.DestroyClippingRegion();
  dc_.SetClippingRegion(box.left, box.top, std::max(box.right - box.left, 0), std::max(box.bottom - box.top, 0));
}

void DcCanvas::TakeClipAway() { dc_.DestroyClippingRegion(); }

}  // namespace grafel
