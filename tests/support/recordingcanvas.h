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
  controls::Pen pen;      // kLine
  controls::Point from;   // kLine; kText: top-left
  controls::Point to;     // kLine
  controls::Rect rect;    // kFill, kClip
  controls::Rgb rgb = 0;  // kFill, kText
  controls::Font font;    // kText
  std::string text;       // kText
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
    return {height_ + (font_.weight > 400 ? boldExtra_ : 0), leading_, width_};
  }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * width_; }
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

 private:
  controls::Pen pen_;
  controls::Font font_;
  int height_, leading_, width_, boldExtra_;
};

}  // namespace controlstest
