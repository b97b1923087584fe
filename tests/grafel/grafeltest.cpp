/*
 * Implements the shared test helpers. Control builds a model around a recording site and resets
 * it. Host lends memory to the model by handle and writes those handles into the model's trace
 * properties: count words and lanes from its own storage, and channels, lanes and status words
 * straight from the caller's vectors, which must then stay alive and unresized. RecordingCanvas
 * records each drawing call as a Call that copies the current pen, brush, font and colours, and it
 * keeps a stack of states for Save and Restore.
 */
#include "grafeltest.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testsupport.h"

namespace grafeltest {

// site is declared before model, so it is constructed first and the pointer passed here is valid.
Control::Control() : model(&site, testsupport::InstalledProgramFolder()) { model.ResetState(); }

// Looks the property up by name in the dispatch type info. An unknown name or a failed put fails
// the test with the name in the message.
void Control::Put(const char* name, const pd::Variant& value) {
  const pd::MemberInfo* m = grafel::GrafelModel::DispatchTypeInfo().FindByName(name);
  ASSERT_NE(m, nullptr) << name;
  ASSERT_EQ(model.Put(m->id, value), pd::S_OK) << name;
}

// Each LentMemory stays in lent_, so every handle stays valid for the host's lifetime.
uint32_t Host::Lend(const void* data, size_t bytes) {
  lent_.emplace_back(data, bytes);
  return lent_.back().handle();
}

// Each call stores and lends a new 4-byte word and points the property at it; earlier words stay
// lent. Real-time data also sets TraceSelect to 1.
void Host::SetCount(int32_t count, bool realTime) {
  // Growing storage_ moves the inner vectors, and a moved vector keeps its buffer, so earlier lent
  // pointers remain valid.
  storage_.emplace_back(sizeof(int32_t));
  std::memcpy(storage_.back().data(), &count, sizeof count);
  const int32_t h = static_cast<int32_t>(Lend(storage_.back().data(), sizeof count));
  if (realTime) {
    model_.props().TraceSelect = 1;
    model_.props().TraceRealCont = h;
  } else {
    model_.props().TraceHistCont = h;
  }
}

void Host::SetLane(int signal, const std::vector<uint8_t>& dg, const std::vector<uint8_t>& grg) {
  model_.props().L(grafel::Family::TraceMemDg, signal) = static_cast<int32_t>(Lend(dg.data(), dg.size()));
  model_.props().L(grafel::Family::TraceMemGrg, signal) = static_cast<int32_t>(Lend(grg.data(), grg.size()));
}

// Signals 1 to 8 each get two zero-filled buffers of n bytes; n = 0 lends present but empty spans.
void Host::SetAllLanes(int32_t n) {
  for (int m = 1; m <= 8; ++m) {
    storage_.emplace_back(static_cast<size_t>(n));
    model_.props().L(grafel::Family::TraceMemDg, m) =
        static_cast<int32_t>(Lend(storage_.back().data(), storage_.back().size()));
    storage_.emplace_back(static_cast<size_t>(n));
    model_.props().L(grafel::Family::TraceMemGrg, m) =
        static_cast<int32_t>(Lend(storage_.back().data(), storage_.back().size()));
  }
}

void Host::SetStatus(const std::vector<uint16_t>& words) {
  // The length is in bytes, two per word.
  model_.props().TraceStatus = static_cast<int32_t>(Lend(words.data(), words.size() * sizeof(uint16_t)));
}

// samples is initialised before the body runs, so the handle points at this member's buffer rather
// than at the argument's.
OneChannel::OneChannel(std::vector<int16_t> s, bool realTime) : samples(std::move(s)) {
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  host.SetCount(static_cast<int32_t>(samples.size()), realTime);
  host.SetChannel(1, samples, grafel::kInt16);
}

TwoAnalog::TwoAnalog() {
  // ch1 runs 0 to 100 and ch2 runs -50 (i = 0) to 150 (i = 100). The vectors are filled before
  // lending, so they do not reallocate afterwards.
  for (int i = 0; i <= 100; ++i) {
    ch1.push_back(static_cast<int16_t>(i));
    ch2.push_back(static_cast<int16_t>(i * 2 - 50));
  }
  c.p().DChCh4Enable = 0;
  c.p().SubXAxisWd = 10;
  host.SetCount(101);
  host.SetChannel(1, ch1, grafel::kInt16);
  host.SetChannel(2, ch2, grafel::kInt16);
}

void RecordingCanvas::Save() {
  saved_.push_back(state_);
  ++depth;
}

// An unbalanced Restore fails the test and leaves the state as it was.
void RecordingCanvas::Restore() {
  ASSERT_FALSE(saved_.empty());
  state_ = saved_.back();
  saved_.pop_back();
  --depth;
}

bool RecordingCanvas::SelectPen(const grafel::PenSpec& pen) {
  state_.pen = pen;
  return true;
}

bool RecordingCanvas::SelectBrush(const grafel::BrushSpec& brush) {
  state_.brush = brush;
  return true;
}

bool RecordingCanvas::SelectFont(const grafel::FontSpec& font) {
  state_.font = font;
  return true;
}

// Each record starts as a copy of the current state, so it holds the pen, brush, font, colours and
// transparency in force at the call.
Call RecordingCanvas::Make(const std::string& what) const {
  Call c = state_;
  c.what = what;
  c.points.clear();
  c.text.clear();
  return c;
}

void RecordingCanvas::FillRect(const grafel::DRect& rect, uint32_t rgb) {
  Call c = Make("fill");
  c.rect = rect;
  c.fillColor = rgb;
  calls.push_back(c);
}

void RecordingCanvas::FillBox(const grafel::DRect& rect) {
  Call c = Make("box");
  c.rect = rect;
  calls.push_back(c);
}

bool RecordingCanvas::Line(grafel::DPoint from, grafel::DPoint to) {
  Call c = Make("line");
  c.points = {from, to};
  calls.push_back(c);
  return true;
}

// Shorter polylines are still recorded, but only two or more points report success.
bool RecordingCanvas::Polyline(std::span<const grafel::DPoint> points) {
  Call c = Make("polyline");
  c.points.assign(points.begin(), points.end());
  calls.push_back(c);
  return points.size() >= 2;
}

bool RecordingCanvas::Polygon(std::span<const grafel::DPoint> points) {
  Call c = Make("polygon");
  c.points.assign(points.begin(), points.end());
  calls.push_back(c);
  return true;
}

bool RecordingCanvas::Rectangle(const grafel::DRect& rect) {
  Call c = Make("rect");
  c.rect = rect;
  calls.push_back(c);
  return true;
}

bool RecordingCanvas::Ellipse(const grafel::DRect& rect) {
  Call c = Make("ellipse");
  c.rect = rect;
  calls.push_back(c);
  return true;
}

bool RecordingCanvas::Text(grafel::DPoint at, std::string_view text) {
  Call c = Make("text");
  c.points = {at};
  c.text = std::string(text);
  calls.push_back(c);
  return true;
}

bool RecordingCanvas::TextInRect(const grafel::DRect& box, std::string_view text, uint32_t flags) {
  Call c = Make("textbox");
  c.rect = box;
  c.text = std::string(text);
  c.flags = flags;
  calls.push_back(c);
  return true;
}

// The pointers point into calls and become invalid once another call is recorded.
std::vector<const Call*> RecordingCanvas::Find(const std::string& what) const {
  std::vector<const Call*> out;
  for (const Call& c : calls)
    if (c.what == what) out.push_back(&c);
  return out;
}

// Matches whole strings among "text" calls only, not "textbox".
bool RecordingCanvas::HasText(const std::string& text) const {
  for (const Call* c : Texts())
    if (c->text == text) return true;
  return false;
}

}  // namespace grafeltest
