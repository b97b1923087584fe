// A trace that follows on the control's own window: the strips of new
// samples go straight onto the window, outside the toolkit's repaint, and
// the screen then shows what a whole repaint shows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "dispatch/factory.h"
#include "dispatch/handles.h"
#include "grafel/grafelids.h"
#include "shownonscreen.h"
#include "testsupport.h"

namespace {

namespace pd = platform::dispatch;
using pd::Variant;
using shelltest::DifferingPixels;
using shelltest::KeepContentsWhole;
using shelltest::ShownOnScreen;

// Runs the toolkit's event loop for about ms milliseconds so that paints and queued events get
// handled. Yield(true) returns at once instead of nesting when a yield is already running, and the
// 5 ms sleep keeps the loop from spinning.
void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Checks done before each 10 ms pump, so a condition that already holds returns true without
// pumping. It returns false only once the deadline (5 s by default) has passed with done still
// false.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(10);
  }
  return true;
}

// Creates the control through the dispatch factory inside a 700 x 500 frame, sizes its own window
// to 640 x 400 and shows it. It counts every paint that window receives.
class FollowingTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(700, 500));
    ASSERT_EQ(pd::RegisterServer(testsupport::InstalledProgramFolder() + "libgrafel.so"), pd::S_OK);
    pd::CreateParams params;
    params.parentWindow = frame_;
    ASSERT_EQ(pd::CreateInstance(*pd::Guid::Parse(grafel::kControlClsid), params, &control_), pd::S_OK);
    window_ = static_cast<wxWindow*>(control_->NativeWindow());
    window_->SetSize(0, 0, 640, 400);
    frame_->Show();
    // Screen captures can only be compared if this holds, so setup stops when it fails.
    ASSERT_TRUE(KeepContentsWhole(frame_));
    // Skip lets the control's own paint handler still run. The counter only tells whether drawing
    // went through the toolkit's repaint.
    window_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      ++paints_;
      event.Skip();
    });
  }
  void TearDown() override { delete frame_; }

  // There is no model here to mirror the put, so only the control receives it.
  void Put(pd::DISPID id, const Variant& value) {
    pd::InvokeHelper(*control_, id, pd::InvokeKind::PropertyPut, pd::VarType::Empty, {value});
  }
  void Put(pd::DISPID id, int32_t value) { Put(id, Variant::I4(value)); }
  int32_t Call(pd::DISPID id, std::initializer_list<Variant> args = {}) {
    return pd::InvokeHelper(*control_, id, pd::InvokeKind::Method, pd::VarType::I4, args).i4();
  }

  // A framed graph of one channel with the time cursor at the newest
  // sample, as the real-time trace window sets it up.
  void StartFollowing(int32_t capacity, int32_t count) {
    // The samples are a sine of amplitude 6000 with a small 7-step sawtooth on top, so every strip
    // of new samples changes pixels. For example, i = 7 gives 6000 x sin(0.175), which truncates
    // to 1044.
    for (int32_t i = 0; i < capacity; ++i)
      samples_.push_back(static_cast<int16_t>(6000 * std::sin(i / 40.0) + (i % 7) * 150));
    count_ = count;
    // The control reads through these pointers. samples_ must not grow after this, and count_ can
    // change later without another put.
    lentSamples_ = pd::LentMemory(samples_.data(), samples_.size() * sizeof(int16_t));
    lentCount_ = pd::LentMemory(&count_, sizeof count_);
    Put(grafel::DISPID_TraceSelect, 1);
    Put(grafel::DISPID_TraceRealCont, lentCount_.property());
    Put(grafel::DISPID_TraceMemCh1, lentSamples_.property());
    Put(grafel::DISPID_Ch2Enable, Variant::Bool(false));
    Put(grafel::DISPID_DChCh4Enable, Variant::Bool(false));
    Put(grafel::DISPID_DispForm, 1);
    Put(grafel::DISPID_ScaleX, 1);
    // The axis spans every sample the buffer holds: 999 for a capacity of 1000.
    Put(grafel::DISPID_AxisXScale, capacity - 1);
    Put(grafel::DISPID_TraceDatRFlsh, 10);
    Put(grafel::DISPID_CursolEnable, Variant::Bool(true));
    // The cursor goes on the newest sample: 99 for a count of 100.
    Put(grafel::DISPID_CursolXdat, count - 1);
    ASSERT_EQ(Call(grafel::DISPID_FuncGrpDraw, {Variant::I4(0)}), 0);
  }

  // One poll of the window: the new count, the cursor on the newest sample.
  void Poll(int32_t count) {
    // The lent word changes in place, so the control sees the new count through the handle it
    // already has.
    count_ = count;
    Put(grafel::DISPID_CursolXdat, count - 1);
    Call(grafel::DISPID_FuncGrpRealRflash);
    Call(grafel::DISPID_FuncGrpXMove, {Variant::I4(0), Variant::I4(1)});
    // Pumping here would let any repaint that the refresh or the move posted arrive and be counted
    // before the next poll.
    Pump(20);
  }

  testsupport::TestRegistry store_;
  wxFrame* frame_ = nullptr;
  pd::DispatchObject* control_ = nullptr;
  wxWindow* window_ = nullptr;
  std::vector<int16_t> samples_;
  int32_t count_ = 0;
  pd::LentMemory lentSamples_, lentCount_;
  int paints_ = 0;
};

TEST_F(FollowingTrace, NewSamplesGoStraightOntoTheWindowAsAWholeRepaintShowsThem) {
  StartFollowing(1000, 100);
  // Waits for the first real paint, then settles, so that "before" is a finished picture.
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0 && window_->IsShownOnScreen(); }));
  Pump(100);
  const wxImage before = ShownOnScreen(window_);
  ASSERT_TRUE(before.IsOk());

  // Counting starts from here, so only paints caused by the ten polls (150 to 600 in steps of 50)
  // count.
  paints_ = 0;
  for (int32_t count = 150; count <= 600; count += 50) Poll(count);
  const wxImage followed = ShownOnScreen(window_);
  EXPECT_EQ(paints_, 0) << "the strips went through the toolkit's repaint";
  EXPECT_GT(DifferingPixels(before, followed), 0u) << "the new samples did not reach the screen";

  // Refresh plus Update forces a whole repaint. Its picture must match the followed one pixel for
  // pixel.
  window_->Refresh();
  window_->Update();
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0; }));
  Pump(50);
  const wxImage whole = ShownOnScreen(window_);
  const std::string artefacts = testsupport::ArtifactFolder();
  if (!artefacts.empty()) followed.SaveFile(wxString::FromUTF8(artefacts + "grafel-following.png"), wxBITMAP_TYPE_PNG);
  EXPECT_EQ(DifferingPixels(followed, whole), 0u);
}

// A window that does not show draws nothing outside its repaints, and shows
// everything once it is shown again.
TEST_F(FollowingTrace, AHiddenWindowCatchesUpWhenShown) {
  StartFollowing(1000, 100);
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0 && window_->IsShownOnScreen(); }));
  // While hidden, the six polls (150 to 400) must not reach the screen. Showing the window has to
  // repaint everything.
  window_->Hide();
  for (int32_t count = 150; count <= 400; count += 50) Poll(count);
  paints_ = 0;
  window_->Show();
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0; }));
  Pump(50);
  const wxImage shown = ShownOnScreen(window_);
  // A second, forced repaint gives the reference for what the first paint after showing should
  // already show.
  window_->Refresh();
  window_->Update();
  Pump(50);
  EXPECT_EQ(DifferingPixels(shown, ShownOnScreen(window_)), 0u);
}

}  // namespace
