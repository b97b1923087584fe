// A canvas that records the calls a picture is made of, with fixed font
// metrics, so that tests check positions without a display. For suites
// that link a core drawing through controls::Canvas (the shared controls,
// the launcher's labels, meters).
#pragma once

#include <string>
#include <vector>

#include "controls/core/canvas.h"

namespace controlstest {

struct Call {
  enum Kind { kLine, kFill, kText, kClip, kUnclip } kind;
  controls::Pen pen{};      // kLine
  controls::Point from{};   // kLine; kText: top-left
  controls::Point to{};     // kLine
  controls::Rect rect{};    // kFill, kClip
  controls::Rgb rgb = 0;    // kFill, kText
  controls::Font font{};    // kText
  std::string text{};       // kText
};

class RecordingCanvas : public controls::Canvas {
 public:
  // Metrics of every font: height, external leading, average width; a
  // text is averageWidth per character wide. The bold font is
  // boldExtraHeight taller.
  RecordingCanvas(int height = 40, int leading = 2, int averageWidth = 20, int boldExtraHeight = 0)
      : height_(height), leading_(leading), width_(averageWidth), boldExtra_(boldExtraHeight) {}

  void SetPen(const controls::Pen& pen) override { pen_ = pen; }
  void Line(controls::Point from, controls::Point to) override {
    Call c{Call::kLine};
    c.pen = pen_;
    c.from = from;
    c.to = to;
    calls.push_back(c);
  }
  void FillRect(const controls::Rect& rect, controls::Rgb rgb) override {
    Call c{Call::kFill};
    c.rect = rect;
    c.rgb = rgb;
    calls.push_back(c);
  }
  void SetFont(const controls::Font& font) override { font_ = font; }
  controls::FontMetrics Metrics() override {
    return {Scaled(height_ + (font_.weight > 400 ? boldExtra_ : 0)), Scaled(leading_), Scaled(width_)};
  }
  // Characters, not bytes, each as wide as the font's average.
  int TextWidth(std::string_view text) override {
    int chars = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++chars;
    return chars * Scaled(width_);
  }
  void Text(controls::Point at, std::string_view text, controls::Rgb rgb) override {
    Call c{Call::kText};
    c.from = at;
    c.text = std::string(text);
    c.rgb = rgb;
    c.font = font_;
    calls.push_back(c);
  }
  void SetClip(const controls::Rect& rect) override {
    Call c{Call::kClip};
    c.rect = rect;
    calls.push_back(c);
  }
  void ResetClip() override { calls.push_back(Call{Call::kUnclip}); }

  std::vector<Call> Of(Call::Kind kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  const Call* TextCall(const std::string& text) const {
    for (const Call& c : calls)
      if (c.kind == Call::kText && c.text == text) return &c;
    return nullptr;
  }

  std::vector<Call> calls;
  // Metrics grow with the font's size, as they are at 10 points; off: the
  // same for every size.
  bool scaleWithPoints = false;

 private:
  int Scaled(int length) const { return scaleWithPoints ? length * font_.points / 10 : length; }

  controls::Pen pen_;
  controls::Font font_;
  int height_, leading_, width_, boldExtra_;
};

}  // namespace controlstest
