// The control as a window: registration in the registry store, creation by
// class id inside a host window, events and window behaviour.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "core/model.h"
#include "dispatch/classregistry.h"
#include "dispatch/factory.h"
#include "grafel/grafelids.h"
#include "grafel/grafelwrapper.h"
#include "paths.h"
#include "registry.h"
#include "testsupport.h"

namespace {

namespace pd = platform::dispatch;
using pd::Variant;
using platform::Registry;

pd::Guid G(const char* text) { return *pd::Guid::Parse(text); }

// The shared library that RegisterServer and UnregisterServer act on.
std::string ModulePath() { return testsupport::InstalledProgramFolder() + "libgrafel.so"; }

// Each test gets a shown 900×700 host frame and a registered server; deleting the frame in
// TearDown also deletes any child windows still left.
class GrafelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(900, 700));
    frame_->Show();
    ASSERT_EQ(pd::RegisterServer(ModulePath()), pd::S_OK);
  }
  void TearDown() override { delete frame_; }

  // Every control is made a child of the frame. EXPECT is used because gtest's ASSERT cannot
  // return a value, so on failure this returns null and callers assert on it.
  pd::DispatchObject* Create(pd::CreateParams params = {}) {
    params.parentWindow = frame_;
    pd::DispatchObject* object = nullptr;
    EXPECT_EQ(pd::CreateInstance(G(grafel::kControlClsid), params, &object), pd::S_OK);
    return object;
  }

  // NativeWindow gives an untyped pointer, here the control's wxWindow.
  static wxWindow* Window(pd::DispatchObject* o) { return static_cast<wxWindow*>(o->NativeWindow()); }

  testsupport::TestRegistry store_;
  wxFrame* frame_ = nullptr;
};

TEST_F(GrafelWindow, RegistersItsClassesAndTypeLibraryAndRemovesThem) {
  // SetUp has registered once already, so this call shows that registering twice succeeds.
  ASSERT_EQ(pd::RegisterServer(ModulePath()), pd::S_OK);  // a second time is fine
  const pd::Guid control = G(grafel::kControlClsid);
  const pd::Guid page = G(grafel::kPropPageClsid);
  EXPECT_EQ(platform::FileNameOf(pd::InprocServerPath(control)), "libgrafel.so");
  pd::Guid byProgId;
  ASSERT_TRUE(pd::ClassIdFromProgId("GRAFEL.GrafelCtrl.1", byProgId));
  EXPECT_EQ(byProgId, control);
  std::string value;
  ASSERT_TRUE(Registry::ReadString(pd::ClassKey(control), "@", value));
  EXPECT_EQ(value, "Grafel Control");
  ASSERT_TRUE(Registry::ReadString(pd::ClassKey(control) + "\\MiscStatus\\1", "@", value));
  EXPECT_EQ(value, std::to_string(0x20191));
  ASSERT_TRUE(Registry::ReadString(pd::ClassKey(control) + "\\TypeLib", "@", value));
  EXPECT_EQ(value, grafel::kTypeLibId);
  EXPECT_TRUE(Registry::KeyExists(pd::ClassKey(control) + "\\Control"));
  ASSERT_TRUE(Registry::ReadString(pd::ClassKey(page), "@", value));
  EXPECT_EQ(value, "Grafel Property Page");
  EXPECT_TRUE(pd::IsTypeLibraryRegistered(G(grafel::kTypeLibId), 1, 0));
  ASSERT_TRUE(Registry::ReadString(std::string("HKEY_CLASSES_ROOT\\Interface\\") + grafel::kDispatchIid, "@", value));
  EXPECT_EQ(value, "_DGrafel");

  // Unregistering removes the class keys, the ProgID and the type library, after which creation
  // gives REGDB_E_CLASSNOTREG.
  ASSERT_EQ(pd::UnregisterServer(ModulePath()), pd::S_OK);
  EXPECT_FALSE(pd::IsClassRegistered(control));
  EXPECT_FALSE(pd::IsClassRegistered(page));
  EXPECT_FALSE(pd::ClassIdFromProgId("GRAFEL.GrafelCtrl.1", byProgId));
  EXPECT_FALSE(pd::IsTypeLibraryRegistered(G(grafel::kTypeLibId), 1, 0));
  pd::DispatchObject* object = nullptr;
  pd::CreateParams params;
  params.parentWindow = frame_;
  EXPECT_EQ(pd::CreateInstance(control, params, &object), pd::REGDB_E_CLASSNOTREG);
}

TEST_F(GrafelWindow, CreatedByClassIdAsAChildOfItsHost) {
  // A frame stretches a sole child over its client area whenever it gets
  // a size event, which GTK delivers when it gets round to it; a second
  // child keeps the control at the place it was given.
  new wxWindow(frame_, wxID_ANY, wxPoint(0, 0), wxSize(4, 4));
  pd::CreateParams params;
  params.id = 2698;
  params.hasRect = true;
  // The rect gives left, top, right and bottom, so 10..610 by 20..420 makes the 600×400 window
  // checked below.
  params.rect = {10, 20, 610, 420};
  pd::DispatchObject* object = Create(params);
  ASSERT_NE(object, nullptr);
  wxWindow* window = Window(object);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), frame_);
  EXPECT_EQ(window->GetId(), 2698);
  EXPECT_EQ(window->GetSize(), wxSize(600, 400));
  // The reset that follows creation gives every property its default. Not
  // the design size: that follows the window's placement as soon as GTK
  // reports it, at a time of its own.
  EXPECT_EQ(pd::InvokeHelper(*object, grafel::DISPID_SampleTime, pd::InvokeKind::PropertyGet, pd::VarType::I4).i4(), 1);
  EXPECT_EQ(pd::InvokeHelper(*object, grafel::DISPID_AxisXScale, pd::InvokeKind::PropertyGet, pd::VarType::I4).i4(),
            grafel::GrafelProperties{}.AxisXScale);
  EXPECT_EQ(object->GetTypeInfo().name(), "_DGrafel");

  pd::DISPID id = 0;
  // Name lookup on the created control ignores case as well.
  ASSERT_EQ(object->GetIDOfName("samPLEtime", id), pd::S_OK);
  EXPECT_EQ(id, grafel::DISPID_SampleTime);

  object->DestroyObject();
}

TEST_F(GrafelWindow, LoadsASavedPropertySetAtCreation) {
  pd::PropertyBag saved;
  {
    pd::DispatchObject* first = Create();
    ASSERT_NE(first, nullptr);
    pd::InvokeHelper(*first, grafel::DISPID_TitleText, pd::InvokeKind::PropertyPut, pd::VarType::Empty,
                     {Variant::Bstr("Motor speed")});
    pd::InvokeHelper(*first, grafel::DISPID_YkCursolYDat, pd::InvokeKind::PropertyPut, pd::VarType::Empty,
                     {Variant::R4(42.5f)});
    // Each put marks the object dirty, and Save with true clears that mark.
    ASSERT_TRUE(first->AsPersist()->IsDirty());
    ASSERT_EQ(first->AsPersist()->Save(saved, true), pd::S_OK);
    EXPECT_FALSE(first->AsPersist()->IsDirty());
    first->DestroyObject();
  }
  pd::CreateParams params;
  // A bag passed at creation is loaded after the reset, so both saved values come back.
  params.properties = &saved;
  pd::DispatchObject* second = Create(params);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(pd::InvokeHelper(*second, grafel::DISPID_TitleText, pd::InvokeKind::PropertyGet, pd::VarType::Bstr).bstr(),
            "Motor speed");
  EXPECT_EQ(pd::InvokeHelper(*second, grafel::DISPID_YkCursolYDat, pd::InvokeKind::PropertyGet, pd::VarType::R4).r4(),
            42.5f);
  second->DestroyObject();
}

TEST_F(GrafelWindow, PropertyPageAndUnknownClasses) {
  pd::CreateParams params;
  params.parentWindow = frame_;
  pd::DispatchObject* page = nullptr;
  ASSERT_EQ(pd::CreateInstance(G(grafel::kPropPageClsid), params, &page), pd::S_OK);
  ASSERT_NE(page, nullptr);
  // The property page is a window too, named "General".
  EXPECT_EQ(Window(page)->GetName(), "General");
  page->DestroyObject();

  pd::DispatchObject* none = nullptr;
  pd::CreateParams orphan;  // a window needs a parent
  // On failure the out pointer stays null.
  EXPECT_EQ(pd::CreateInstance(G(grafel::kControlClsid), orphan, &none), pd::E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
}

// Keeps each event's dispid and its arguments read as I4, enough for the button, shift, x and y
// arguments of the mouse events.
struct RecordingSink : pd::EventSink {
  struct Event {
    pd::DISPID id;
    std::vector<int32_t> args;
  };
  std::vector<Event> events;
  void OnEvent(pd::DISPID id, std::span<const Variant> args) override {
    Event e{id, {}};
    for (const Variant& v : args) e.args.push_back(v.i4());
    events.push_back(e);
  }
};

TEST_F(GrafelWindow, FiresTheStockMouseEventsToItsSinks) {
  pd::DispatchObject* object = Create();
  ASSERT_NE(object, nullptr);
  RecordingSink sink;
  uint32_t cookie = 0;
  ASSERT_EQ(object->Advise(&sink, cookie), pd::S_OK);
  wxWindow* window = Window(object);

  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(30, 40));
  down.SetShiftDown(true);
  down.SetLeftDown(true);
  window->GetEventHandler()->ProcessEvent(down);
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition(wxPoint(31, 41));
  move.SetLeftDown(true);
  window->GetEventHandler()->ProcessEvent(move);
  wxMouseEvent up(wxEVT_RIGHT_UP);
  up.SetPosition(wxPoint(32, 42));
  window->GetEventHandler()->ProcessEvent(up);
  wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
  window->GetEventHandler()->ProcessEvent(dclick);

  // Down, move, up and double click each give exactly one event. The button argument comes from
  // the event type or from a held button, and shift adds kShiftMask. DblClick has no arguments.
  ASSERT_EQ(sink.events.size(), 4u);
  EXPECT_EQ(sink.events[0].id, grafel::DISPID_MouseDown);
  EXPECT_EQ(sink.events[0].args, (std::vector<int32_t>{grafel::kLeftButton, grafel::kShiftMask, 30, 40}));
  EXPECT_EQ(sink.events[1].id, grafel::DISPID_MouseMove);
  EXPECT_EQ(sink.events[1].args, (std::vector<int32_t>{grafel::kLeftButton, 0, 31, 41}));
  EXPECT_EQ(sink.events[2].id, grafel::DISPID_MouseUp);
  EXPECT_EQ(sink.events[2].args, (std::vector<int32_t>{grafel::kRightButton, 0, 32, 42}));
  EXPECT_EQ(sink.events[3].id, grafel::DISPID_DblClick);
  EXPECT_TRUE(sink.events[3].args.empty());

  ASSERT_EQ(object->Unadvise(cookie), pd::S_OK);
  // After Unadvise the sink receives nothing, and the spent cookie is refused with E_INVALIDARG.
  window->GetEventHandler()->ProcessEvent(down);
  EXPECT_EQ(sink.events.size(), 4u);
  EXPECT_EQ(object->Unadvise(cookie), pd::E_INVALIDARG);
  // The left press may have captured the mouse; it is released before the window is destroyed.
  if (window->HasCapture()) window->ReleaseMouse();
  object->DestroyObject();
}

// Draws through the view object into a white 300×300 bitmap; the bitmap is deselected from the
// memory DC before it is converted to an image.
wxImage Picture(pd::DispatchObject* object) {
  wxBitmap bitmap(300, 300, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  object->AsViewObject()->Draw(dc, {0, 0, 300, 300});
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

bool SamePicture(const wxImage& a, const wxImage& b) {
  // Same size and every RGB byte equal, three bytes per pixel.
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(GrafelWindow, SpaceKeySelectsTheNextGraphUnlessRepeated) {
  pd::DispatchObject* object = Create();
  ASSERT_NE(object, nullptr);
  // Graphs 1 and 2 show channels 1 and 2 by default; the selected graph's
  // axis is drawn twice. Drawing without a load lays out the empty graphs.
  ASSERT_EQ(pd::InvokeHelper(*object, grafel::DISPID_FuncGrpDraw, pd::InvokeKind::Method, pd::VarType::I4,
                             {Variant::I4(1)})
                .i4(),
            0);
  wxWindow* window = Window(object);
  const wxImage first = Picture(object);

  wxKeyEvent repeated(wxEVT_KEY_DOWN);
  repeated.m_keyCode = WXK_SPACE;
  repeated.m_isRepeat = true;
  window->GetEventHandler()->ProcessEvent(repeated);
  // A repeated key leaves the selection and so the picture unchanged.
  EXPECT_TRUE(SamePicture(first, Picture(object)));

  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_SPACE;
  // A fresh press moves the selection to graph 2 and the picture changes; a second press returns
  // to graph 1 and the first picture.
  key.m_isRepeat = false;  // the event's constructor leaves it unset
  window->GetEventHandler()->ProcessEvent(key);
  const wxImage second = Picture(object);
  EXPECT_FALSE(SamePicture(first, second));
  window->GetEventHandler()->ProcessEvent(key);
  EXPECT_TRUE(SamePicture(first, Picture(object)));
  object->DestroyObject();
}

}  // namespace
