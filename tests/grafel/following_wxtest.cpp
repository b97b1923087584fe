// A trace that follows on the control's own window: the strips of new
// samples go straight onto the window, outside the toolkit's repaint, and
// the screen then shows what a whole repaint shows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "dispatch/factory.h"
#include "dispatch/handles.h"
#include "grafel/grafelids.h"
#include "testsupport.h"

namespace {

namespace pd = platform::dispatch;
using pd::Variant;

void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump(10);
  }
  return true;
}

// The other tests' windows share the display and may come over this one:
// the display keeps the window's contents off the screen, whole, whatever
// covers it, and a window covered and shown again needs no repaint.
bool KeepContentsWhole(wxWindow* frame) {
  using Redirect = void (*)(void* display, unsigned long window, int update);
  using Xid = unsigned long (*)(void* gdkWindow);
  using WidgetWindow = void* (*)(void* widget);
  using Sync = int (*)(void* display, int discard);
  using QueryExtension = int (*)(void* display, const char* name, int* opcode, int* event, int* error);
  constexpr int kRedirectAutomatic = 0;
  // A display without the extension would answer the request with an error
  // that ends the program: there the window stays as it is.
  const auto query = reinterpret_cast<QueryExtension>(dlsym(RTLD_DEFAULT, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  if (!query || !query(wxGetDisplay(), "Composite", &opcode, &event, &error)) return true;
  void* composite = dlopen("libXcomposite.so.1", RTLD_NOW);
  const auto redirect = composite ? reinterpret_cast<Redirect>(dlsym(composite, "XCompositeRedirectWindow")) : nullptr;
  const auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
  void* gdkWindow = widgetWindow ? widgetWindow(frame->GetHandle()) : nullptr;
  if (!redirect || !xid || !sync || !gdkWindow) return false;
  redirect(wxGetDisplay(), xid(gdkWindow), kRedirectAutomatic);
  sync(wxGetDisplay(), 0);
  return true;
}

// What the display holds of a window, read back from the display itself: a
// repaint of the window's contents would not show what went straight onto it.
wxImage ShownOnScreen(wxWindow* window) {
  using FromWindow = void* (*)(void* gdkWindow, int x, int y, int width, int height);
  using Pixels = unsigned char* (*)(void* pixbuf);
  using Count = int (*)(void* pixbuf);
  using Unref = void (*)(void* object);
  static const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
  static const auto pixels = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
  static const auto stride = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
  static const auto channels = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
  static const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  if (!fromWindow || !pixels || !stride || !channels || !unref) return {};
  const wxSize size = window->GetClientSize();
  void* pixbuf = fromWindow(window->GTKGetDrawingWindow(), 0, 0, size.x, size.y);
  if (!pixbuf) return {};
  wxImage image(size.x, size.y);
  const unsigned char* data = pixels(pixbuf);
  const int rowBytes = stride(pixbuf), step = channels(pixbuf);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      const unsigned char* p = data + y * rowBytes + x * step;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  unref(pixbuf);
  return image;
}

size_t DifferingPixels(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize()) return static_cast<size_t>(-1);
  size_t differing = 0;
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, pa += 3, pb += 3)
    differing += pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2];
  return differing;
}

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
    ASSERT_TRUE(KeepContentsWhole(frame_));
    window_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      ++paints_;
      event.Skip();
    });
  }
  void TearDown() override { delete frame_; }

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
    for (int32_t i = 0; i < capacity; ++i)
      samples_.push_back(static_cast<int16_t>(6000 * std::sin(i / 40.0) + (i % 7) * 150));
    count_ = count;
    lentSamples_ = pd::LentMemory(samples_.data(), samples_.size() * sizeof(int16_t));
    lentCount_ = pd::LentMemory(&count_, sizeof count_);
    Put(grafel::DISPID_TraceSelect, 1);
    Put(grafel::DISPID_TraceRealCont, lentCount_.property());
    Put(grafel::DISPID_TraceMemCh1, lentSamples_.property());
    Put(grafel::DISPID_Ch2Enable, Variant::Bool(false));
    Put(grafel::DISPID_DChCh4Enable, Variant::Bool(false));
    Put(grafel::DISPID_DispForm, 1);
    Put(grafel::DISPID_ScaleX, 1);
    Put(grafel::DISPID_AxisXScale, capacity - 1);
    Put(grafel::DISPID_TraceDatRFlsh, 10);
    Put(grafel::DISPID_CursolEnable, Variant::Bool(true));
    Put(grafel::DISPID_CursolXdat, count - 1);
    ASSERT_EQ(Call(grafel::DISPID_FuncGrpDraw, {Variant::I4(0)}), 0);
  }

  // One poll of the window: the new count, the cursor on the newest sample.
  void Poll(int32_t count) {
    count_ = count;
    Put(grafel::DISPID_CursolXdat, count - 1);
    Call(grafel::DISPID_FuncGrpRealRflash);
    Call(grafel::DISPID_FuncGrpXMove, {Variant::I4(0), Variant::I4(1)});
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
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0 && window_->IsShownOnScreen(); }));
  Pump(100);
  const wxImage before = ShownOnScreen(window_);
  ASSERT_TRUE(before.IsOk());

  paints_ = 0;
  for (int32_t count = 150; count <= 600; count += 50) Poll(count);
  const wxImage followed = ShownOnScreen(window_);
  EXPECT_EQ(paints_, 0) << "the strips went through the toolkit's repaint";
  EXPECT_GT(DifferingPixels(before, followed), 0u) << "the new samples did not reach the screen";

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
  window_->Hide();
  for (int32_t count = 150; count <= 400; count += 50) Poll(count);
  paints_ = 0;
  window_->Show();
  ASSERT_TRUE(PumpUntil([this] { return paints_ > 0; }));
  Pump(50);
  const wxImage shown = ShownOnScreen(window_);
  window_->Refresh();
  window_->Update();
  Pump(50);
  EXPECT_EQ(DifferingPixels(shown, ShownOnScreen(window_)), 0u);
}

}  // namespace
