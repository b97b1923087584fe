// Shared pieces of the graph control's tests: a site that records what the
// control asks of its window, a host that lends sample memory the way the
// trace views do, and a canvas that records drawing calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/model.h"
#include "dispatch/handles.h"

namespace grafeltest {

namespace pd = platform::dispatch;

class RecordingSite : public grafel::ControlSite {
 public:
  int repaints = 0;
  std::vector<grafel::DRect> invalidated;
  std::vector<grafel::DRect> moves;
  bool refuseMove = false;
  int cursorChanges = 0;
  bool hourglass = false;
  int busy = 0;
  int busyCalls = 0;

  void Repaint() override { ++repaints; }
  void InvalidateRect(const grafel::DRect& r) override { invalidated.push_back(r); }
  bool MoveControl(const grafel::DRect& r) override {
    moves.push_back(r);
    return !refuseMove;
  }
  void SetWindowCursor(bool h) override {
    ++cursorChanges;
    hourglass = h;
  }
  void BeginBusy() override {
    ++busy;
    ++busyCalls;
  }
  void EndBusy() override { --busy; }
};

// A model with a recording site, reset the way a container resets a fresh
// control.
struct Control {
  RecordingSite site;
  grafel::GrafelModel model;
  Control();
  grafel::GrafelProperties& p() { return model.props(); }
  // Property put through the dispatch interface, failing the test on error.
  void Put(const char* name, const pd::Variant& value);
  void Put(const char* name, int32_t value) { Put(name, pd::Variant::I4(value)); }
};

// Sample memory of a host: arrays it lends to the control by handle.
class Host {
 public:
  explicit Host(grafel::GrafelModel& model) : model_(model) {}
  // The count word the control reads (TraceHistCont or, for real-time data,
  // TraceRealCont), lent once; set() changes its value.
  void SetCount(int32_t count, bool realTime = false);
  template <class T>
  void SetChannel(int channel, const std::vector<T>& samples, int32_t type);
  void SetLane(int signal, const std::vector<uint8_t>& dg, const std::vector<uint8_t>& grg);
  void SetStatus(const std::vector<uint16_t>& words);
  // Lends every lane as empty-but-present spans of n bytes.
  void SetAllLanes(int32_t n);

 private:
  uint32_t Lend(const void* data, size_t bytes);
  grafel::GrafelModel& model_;
  std::vector<pd::LentMemory> lent_;
  std::vector<std::vector<uint8_t>> storage_;
  int32_t count_ = 0;
};

// Channel 1 (int16) alone in graph 1, channel 4 not digital; real-time
// data when asked.
struct OneChannel {
  Control c;
  Host host{c.model};
  std::vector<int16_t> samples;
  explicit OneChannel(std::vector<int16_t> s, bool realTime = false);
};

// Channel 1 (0 to 100) in graph 1 and channel 2 (-50 to 150) in graph 2,
// 101 samples of 1 ms, axis font 9 pt (12 x 6 units): the worked column
// layout.
struct TwoAnalog {
  Control c;
  Host host{c.model};
  std::vector<int16_t> ch1, ch2;
  TwoAnalog();
};

// One drawing call, with the state it was made in.
struct Call {
  std::string what;  // "line", "polyline", "polygon", "fill", "box", "rect", "ellipse", "text", "textbox"
  std::vector<grafel::DPoint> points;
  grafel::DRect rect;
  std::string text;
  uint32_t flags = 0;
  grafel::PenSpec pen;
  grafel::BrushSpec brush;
  grafel::FontSpec font;
  uint32_t textColor = 0;
  uint32_t fillColor = 0;
  bool transparent = false;
};

class RecordingCanvas : public grafel::Canvas {
 public:
  std::vector<Call> calls;
  int32_t charHeight = 12;
  int32_t charWidth = 6;
  int32_t ppi = 96;
  // Texts as wide and as high as their font is large (charWidth and
  // charHeight at 9 points).
  bool widthFollowsFont = false;
  int depth = 0;

  void Save() override;
  void Restore() override;
  bool SelectPen(const grafel::PenSpec& pen) override;
  bool SelectBrush(const grafel::BrushSpec& brush) override;
  bool SelectFont(const grafel::FontSpec& font) override;
  void SetTextColor(uint32_t rgb) override { state_.textColor = rgb; }
  void SetBackgroundColor(uint32_t) override {}
  void SetTransparent(bool t) override { state_.transparent = t; }
  int32_t TextHeight() override { return widthFollowsFont ? charHeight * state_.font.tenthsOfPoint / 90 : charHeight; }
  int32_t TextWidth(std::string_view text) override {
    const int32_t width = charWidth * static_cast<int32_t>(text.size());
    return widthFollowsFont ? width * state_.font.tenthsOfPoint / 90 : width;
  }
  int32_t PixelsPerInch() override { return ppi; }
  void FillRect(const grafel::DRect& rect, uint32_t rgb) override;
  void FillBox(const grafel::DRect& rect) override;
  bool Line(grafel::DPoint from, grafel::DPoint to) override;
  bool Polyline(std::span<const grafel::DPoint> points) override;
  bool Polygon(std::span<const grafel::DPoint> points) override;
  bool Rectangle(const grafel::DRect& rect) override;
  bool Ellipse(const grafel::DRect& rect) override;
  bool Text(grafel::DPoint at, std::string_view text) override;
  bool TextInRect(const grafel::DRect& box, std::string_view text, uint32_t flags) override;

  std::vector<const Call*> Find(const std::string& what) const;
  std::vector<const Call*> Texts() const { return Find("text"); }
  bool HasText(const std::string& text) const;

 private:
  Call Make(const std::string& what) const;
  Call state_;
  std::vector<Call> saved_;
};

template <class T>
void Host::SetChannel(int channel, const std::vector<T>& samples, int32_t type) {
  const uint32_t h = Lend(samples.data(), samples.size() * sizeof(T));
  model_.props().L(grafel::Family::TraceMemCh, channel) = static_cast<int32_t>(h);
  model_.props().L(grafel::Family::TraceMemDcl, channel) = type;
}

}  // namespace grafeltest
