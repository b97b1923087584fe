#include "shelltest.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "profile.h"
#include "shell/mainframe.h"
#include "shell/splashdlg.h"
#include "shell/tavrelapp.h"
#include "resmodule.h"
#include "stockids.h"
#include "wxresources.h"

namespace shelltest {

namespace {
void RunEventsOnce() {
  wxTheApp->Yield(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
}  // namespace

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    RunEventsOnce();
    if (done && done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Pump(int ms) { PumpUntil(nullptr, ms); }

void PostCommand(wxWindow* target, int id) {
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(id));
  event.SetEventObject(target);
  wxPostEvent(target, event);
}

namespace {

// The window drawn into an image of its own by the toolkit, so that other
// windows on the display (tests share one) never show in the picture.
// The toolkit's calls are looked up in the running process, which has
// them through wx.
struct GtkDrawing {
  using SurfaceCreate = void* (*)(int format, int width, int height);
  using CairoCreate = void* (*)(void* surface);
  using WidgetDraw = void (*)(void* widget, void* cairo);
  using WidgetSize = int (*)(void* widget);
  using Destroy = void (*)(void*);
  using Flush = void (*)(void*);
  using Data = unsigned char* (*)(void*);
  using Stride = int (*)(void*);

  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }

  SurfaceCreate surfaceCreate = Find<SurfaceCreate>("cairo_image_surface_create");
  CairoCreate cairoCreate = Find<CairoCreate>("cairo_create");
  WidgetDraw widgetDraw = Find<WidgetDraw>("gtk_widget_draw");
  WidgetSize width = Find<WidgetSize>("gtk_widget_get_allocated_width");
  WidgetSize height = Find<WidgetSize>("gtk_widget_get_allocated_height");
  Destroy cairoDestroy = Find<Destroy>("cairo_destroy");
  Destroy surfaceDestroy = Find<Destroy>("cairo_surface_destroy");
  Flush flush = Find<Flush>("cairo_surface_flush");
  Data data = Find<Data>("cairo_image_surface_get_data");
  Stride stride = Find<Stride>("cairo_image_surface_get_stride");

  bool Ok() const {
    return surfaceCreate && cairoCreate && widgetDraw && width && height && cairoDestroy && surfaceDestroy && flush &&
           data && stride;
  }
};

wxImage DrawWidget(void* widget) {
  constexpr int kArgb32 = 0;
  GtkDrawing gtk;
  if (!gtk.Ok() || !widget) return {};
  int w = gtk.width(widget), h = gtk.height(widget);
  if (w <= 0 || h <= 0) return {};
  void* surface = gtk.surfaceCreate(kArgb32, w, h);
  void* cairo = gtk.cairoCreate(surface);
  gtk.widgetDraw(widget, cairo);
  gtk.flush(surface);
  wxImage image(w, h);
  const unsigned char* pixels = gtk.data(surface);
  int stride = gtk.stride(surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pixels + y * stride + x * 4;  // B G R A in memory
      image.SetRGB(x, y, p[2], p[1], p[0]);
    }
  gtk.cairoDestroy(cairo);
  gtk.surfaceDestroy(surface);
  return image;
}

// The stacking order of the X server: its top-level windows, bottom first.
struct XStacking {
  using Display = void*;
  using GetDisplay = Display (*)();
  using GetGdkWindow = void* (*)(void* widget);
  using GetXid = unsigned long (*)(void* gdkWindow);
  using DefaultRoot = unsigned long (*)(Display);
  using QueryTree = int (*)(Display, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
  using Free = int (*)(void*);

  GetDisplay display = GtkDrawing::Find<GetDisplay>("gdk_x11_get_default_xdisplay");
  GetGdkWindow gdkWindow = GtkDrawing::Find<GetGdkWindow>("gtk_widget_get_window");
  GetXid xid = GtkDrawing::Find<GetXid>("gdk_x11_window_get_xid");
  DefaultRoot root = GtkDrawing::Find<DefaultRoot>("XDefaultRootWindow");
  QueryTree queryTree = GtkDrawing::Find<QueryTree>("XQueryTree");
  Free xfree = GtkDrawing::Find<Free>("XFree");

  bool Ok() const { return display && gdkWindow && xid && root && queryTree && xfree; }

  // The position of a window among the root's children; -1 when not found.
  int IndexOf(wxWindow* window) const {
    void* gdk = window ? gdkWindow(window->GetHandle()) : nullptr;
    if (!gdk) return -1;
    unsigned long target = xid(gdk);
    unsigned long rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Display d = display();
    if (!queryTree(d, root(d), &rootReturn, &parent, &children, &count)) return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
      if (children[i] == target) index = static_cast<int>(i);
    if (children) xfree(children);
    return index;
  }
};

// Whether the toolkit has mapped the window and every window in it that is
// shown, and given each its first size: until then a widget is one pixel at
// (-1, -1), and the toolkit draws it as that or not at all.
bool IsLaidOut(wxWindow* window) {
  struct Allocation {
    int x, y, width, height;
  };
  using Mapped = int (*)(void* widget);
  using GetAllocation = void (*)(void* widget, Allocation* allocation);
  static const auto mapped = GtkDrawing::Find<Mapped>("gtk_widget_get_mapped");
  static const auto allocation = GtkDrawing::Find<GetAllocation>("gtk_widget_get_allocation");
  void* widget = window->GetHandle();
  if (!mapped || !allocation || !widget) return true;  // nothing to wait for: the drawing says what it can
  if (!window->IsShownOnScreen()) return true;
  Allocation given{};
  allocation(widget, &given);
  if (!mapped(widget) || (given.x == -1 && given.y == -1 && given.width == 1 && given.height == 1)) return false;
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel() && !IsLaidOut(child)) return false;
  return true;
}

// A key event made and handed to the toolkit as the display would deliver
// it. The fields of the toolkit's key event record, in its order.
struct GdkKeyEvent {
  int type;
  void* window;
  signed char sendEvent;
  unsigned int time;
  unsigned int state;
  unsigned int keyval;
  int length;
  char* string;
  unsigned short hardwareKeycode;
  unsigned char group;
  unsigned int isModifier : 1;
};

struct GdkKeymapKey {
  unsigned int keycode;
  int group;
  int level;
};

// The toolkit's calls that make an event and hand it to the toolkit's
// own handling, as the display's events are.
struct GtkEvents {
  using EventNew = void* (*)(int type);
  using EventFree = void (*)(void* event);
  using DoEvent = void (*)(void* event);
  using Ref = void* (*)(void* object);
  using GetWindow = void* (*)(void* widget);

  EventNew eventNew = GtkDrawing::Find<EventNew>("gdk_event_new");
  EventFree eventFree = GtkDrawing::Find<EventFree>("gdk_event_free");
  DoEvent doEvent = GtkDrawing::Find<DoEvent>("gtk_main_do_event");
  Ref ref = GtkDrawing::Find<Ref>("g_object_ref");
  GetWindow window = GtkDrawing::Find<GetWindow>("gtk_widget_get_window");

  bool EventsOk() const { return eventNew && eventFree && doEvent && ref && window; }
};

struct GtkKeys : GtkEvents {
  using DefaultKeymap = void* (*)();
  using Entries = int (*)(void* keymap, unsigned keyval, GdkKeymapKey** keys, int* count);
  using Free = void (*)(void*);

  DefaultKeymap keymap = GtkDrawing::Find<DefaultKeymap>("gdk_keymap_get_default");
  Entries entries = GtkDrawing::Find<Entries>("gdk_keymap_get_entries_for_keyval");
  Free gfree = GtkDrawing::Find<Free>("g_free");

  bool Ok() const { return EventsOk() && keymap && entries && gfree; }
};

constexpr int kGdkKeyPress = 8;
constexpr int kGdkKeyRelease = 9;
constexpr unsigned kGdkControlMask = 1u << 2;
constexpr unsigned kGdkAltMask = 1u << 3;

void PressKeyval(wxWindow* topLevel, unsigned keyval, unsigned modifiers) {
  GtkKeys gtk;
  ASSERT_TRUE(gtk.Ok()) << "the toolkit's key calls are not there";
  void* gdkWindow = topLevel ? gtk.window(topLevel->GetHandle()) : nullptr;
  ASSERT_NE(gdkWindow, nullptr) << "the window is not on the display";
  GdkKeymapKey* keys = nullptr;
  int count = 0;
  ASSERT_TRUE(gtk.entries(gtk.keymap(), keyval, &keys, &count) && count > 0) << "no key gives " << keyval;
  const GdkKeymapKey key = keys[0];
  gtk.gfree(keys);
  for (int type : {kGdkKeyPress, kGdkKeyRelease}) {
    auto* event = static_cast<GdkKeyEvent*>(gtk.eventNew(type));
    event->window = gtk.ref(gdkWindow);  // the event holds a reference, given back when it is freed
    event->sendEvent = 1;
    event->state = modifiers;
    event->keyval = keyval;
    event->hardwareKeycode = static_cast<unsigned short>(key.keycode);
    event->group = static_cast<unsigned char>(key.group);
    gtk.doEvent(event);
    gtk.eventFree(event);
    Pump(50);
  }
}

void PressKeyWith(wxWindow* topLevel, char letter, unsigned modifiers) {
  PressKeyval(topLevel, static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter))), modifiers);
}

}  // namespace

void PressAltKey(wxWindow* topLevel, char letter) { PressKeyWith(topLevel, letter, kGdkAltMask); }

void PressControlKey(wxWindow* topLevel, char letter) { PressKeyWith(topLevel, letter, kGdkControlMask); }

void PressKey(wxWindow* topLevel, int keyCode, bool control) {
  // The toolkit's names of the keys (its key values).
  unsigned keyval = 0;
  switch (keyCode) {
    case WXK_ESCAPE: keyval = 0xff1b; break;
    case WXK_RETURN: keyval = 0xff0d; break;
    case WXK_TAB: keyval = 0xff09; break;
    default:
      if (keyCode >= WXK_F1 && keyCode <= WXK_F12) keyval = 0xffbe + (keyCode - WXK_F1);
      break;
  }
  ASSERT_NE(keyval, 0u) << "no toolkit key for " << keyCode;
  PressKeyval(topLevel, keyval, control ? kGdkControlMask : 0);
}

void TypeKeys(wxWindow* topLevel, const std::string& text) {
  // The toolkit's key values of these characters are their codes.
  for (const char c : text) {
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)) ||
                c == '.' || c == '-' || c == ' ')
        << "no key typed for '" << c << "'";
    PressKeyval(topLevel, static_cast<unsigned char>(c), 0);
  }
}

namespace {

// The toolkit's scroll event record, its fields in its order.
struct GdkScrollEvent {
  int type;
  void* window;
  signed char sendEvent;
  unsigned int time;
  double x;
  double y;
  unsigned int state;
  int direction;
  void* device;
  double xRoot;
  double yRoot;
  double deltaX;
  double deltaY;
  unsigned int isStop : 1;
};

// A node of the toolkit's linked lists.
struct GListNode {
  void* data;
  GListNode* next;
  GListNode* prev;
};

struct GtkWheel : GtkEvents {
  using DefaultDisplay = void* (*)();
  using DefaultSeat = void* (*)(void* display);
  using SeatPointer = void* (*)(void* seat);
  using SetDevice = void (*)(void* event, void* device);
  using Children = GListNode* (*)(void* window);
  using Position = void (*)(void* window, int* x, int* y);
  using Extent = int (*)(void* window);
  using Visible = int (*)(void* window);

  DefaultDisplay display = GtkDrawing::Find<DefaultDisplay>("gdk_display_get_default");
  DefaultSeat seat = GtkDrawing::Find<DefaultSeat>("gdk_display_get_default_seat");
  SeatPointer pointer = GtkDrawing::Find<SeatPointer>("gdk_seat_get_pointer");
  SetDevice setDevice = GtkDrawing::Find<SetDevice>("gdk_event_set_device");
  SetDevice setSourceDevice = GtkDrawing::Find<SetDevice>("gdk_event_set_source_device");
  Children children = GtkDrawing::Find<Children>("gdk_window_peek_children");
  Position position = GtkDrawing::Find<Position>("gdk_window_get_position");
  Position origin = GtkDrawing::Find<Position>("gdk_window_get_origin");
  Extent width = GtkDrawing::Find<Extent>("gdk_window_get_width");
  Extent height = GtkDrawing::Find<Extent>("gdk_window_get_height");
  Visible visible = GtkDrawing::Find<Visible>("gdk_window_is_visible");

  bool Ok() const {
    return EventsOk() && display && seat && pointer && setDevice &&
           setSourceDevice && children && position && origin && width && height && visible;
  }

  // The innermost shown window under (x, y) of window, as the display finds
  // the pointer's window (the first child in the list is the topmost); x and
  // y become coordinates in the window found.
  void* InnermostAt(void* at, int& x, int& y) const {
    for (GListNode* l = children(at); l; l = l->next) {
      void* child = l->data;
      int cx = 0, cy = 0;
      position(child, &cx, &cy);
      if (!visible(child) || x < cx || y < cy || x >= cx + width(child) || y >= cy + height(child)) continue;
      x -= cx;
      y -= cy;
      return InnermostAt(child, x, y);
    }
    return at;
  }
};

constexpr int kGdkScroll = 31;
constexpr int kGdkScrollUp = 0;
constexpr int kGdkScrollDown = 1;
constexpr int kGdkScrollLeft = 2;
constexpr int kGdkScrollRight = 3;

void TurnWheelOn(wxWindow* window, int x, int y, int notches, bool sideways) {
  GtkWheel gtk;
  ASSERT_TRUE(gtk.Ok()) << "the toolkit's pointer calls are not there";
  ASSERT_NE(window, nullptr);
  wxWindow* top = wxGetTopLevelParent(window);
  void* topWindow = top ? gtk.window(top->GetHandle()) : nullptr;
  ASSERT_NE(topWindow, nullptr) << "the window is not on the display";
  const wxPoint screen = window->ClientToScreen(wxPoint(x, y));
  int ox = 0, oy = 0;
  gtk.origin(topWindow, &ox, &oy);
  void* device = gtk.pointer(gtk.seat(gtk.display()));
  ASSERT_NE(device, nullptr) << "the display has no pointer";
  for (int i = 0; i < std::abs(notches); ++i) {
    int ex = screen.x - ox, ey = screen.y - oy;
    void* target = gtk.InnermostAt(topWindow, ex, ey);
    auto* event = static_cast<GdkScrollEvent*>(gtk.eventNew(kGdkScroll));
    event->window = gtk.ref(target);  // the event holds a reference, given back when it is freed
    event->x = ex;
    event->y = ey;
    event->xRoot = screen.x;
    event->yRoot = screen.y;
    if (sideways) event->direction = notches > 0 ? kGdkScrollRight : kGdkScrollLeft;
    else event->direction = notches > 0 ? kGdkScrollDown : kGdkScrollUp;
    gtk.setDevice(event, device);
    gtk.setSourceDevice(event, device);
    gtk.doEvent(event);
    gtk.eventFree(event);
    Pump(50);
  }
}

}  // namespace

void ClickMenuItem(wxFrame* frame, int id) {
  using GetWindow = void* (*)(void* widget);
  using GetAllocation = void (*)(void* widget, int* allocation);
  using GetOrigin = int (*)(void* gdkWindow, int* x, int* y);
  using IsMapped = int (*)(void* widget);
  const auto window = GtkDrawing::Find<GetWindow>("gtk_widget_get_window");
  const auto allocation = GtkDrawing::Find<GetAllocation>("gtk_widget_get_allocation");
  const auto origin = GtkDrawing::Find<GetOrigin>("gdk_window_get_origin");
  const auto mapped = GtkDrawing::Find<IsMapped>("gtk_widget_get_mapped");
  ASSERT_TRUE(window && allocation && origin && mapped) << "the toolkit's calls are not there";
  wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  ASSERT_NE(bar, nullptr);
  wxMenuItem* item = bar->FindItem(id);
  ASSERT_TRUE(item && item->GetMenuItem()) << "no menu item " << id;
  // The middle of a widget on the screen.
  auto middle = [&](void* widget) {
    int box[4] = {};  // x, y, width, height in the widget's window
    allocation(widget, box);
    int x = 0, y = 0;
    origin(window(widget), &x, &y);
    return wxPoint(x + box[0] + box[2] / 2, y + box[1] + box[3] / 2);
  };
  wxMenu* menu = item->GetMenu();
  while (menu && menu->GetParent()) menu = menu->GetParent();
  ASSERT_TRUE(menu && menu->m_owner) << "the item's menu has no title in the bar";
  wxUIActionSimulator simulator;
  void* widget = item->GetMenuItem();
  // A menu bar just rebuilt for another document may still be laid out
  // when the first click comes, on a busy machine: as a person would, click
  // the title again when its menu did not open.
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
    simulator.MouseMove(middle(menu->m_owner));
    Pump(50 + attempt * 250);
    simulator.MouseClick();
    opened = PumpUntil([&] { return mapped(widget) != 0; });
  }
  ASSERT_TRUE(opened) << "the menu did not open";
  Pump(200);
  simulator.MouseMove(middle(widget));
  Pump(100);
  simulator.MouseClick();
}

wxPoint WindowTabPoint(wxWindow* child) {
  using GetTabLabel = void* (*)(void* notebook, void* page);
  using GetWindow = void* (*)(void* widget);
  using GetAllocation = void (*)(void* widget, int* allocation);
  using GetOrigin = int (*)(void* gdkWindow, int* x, int* y);
  const auto tabLabel = GtkDrawing::Find<GetTabLabel>("gtk_notebook_get_tab_label");
  const auto window = GtkDrawing::Find<GetWindow>("gtk_widget_get_window");
  const auto allocation = GtkDrawing::Find<GetAllocation>("gtk_widget_get_allocation");
  const auto origin = GtkDrawing::Find<GetOrigin>("gdk_window_get_origin");
  wxWindow* tabs = MainFrame() ? MainFrame()->GetClientWindow() : nullptr;
  void* label = tabLabel && tabs && child ? tabLabel(tabs->GetHandle(), child->GetHandle()) : nullptr;
  if (!label || !window || !allocation || !origin || !window(label)) return {-1, -1};
  int box[4] = {};  // x, y, width, height in the label's window
  allocation(label, box);
  if (box[2] <= 1 || box[3] <= 1) return {-1, -1};
  int x = 0, y = 0;
  origin(window(label), &x, &y);
  return {x + box[0] + box[2] / 2, y + box[1] + box[3] / 2};
}

void TurnWheel(wxWindow* window, int x, int y, int notches) { TurnWheelOn(window, x, y, notches, false); }

void TurnWheelSideways(wxWindow* window, int x, int y, int notches) { TurnWheelOn(window, x, y, notches, true); }

bool IsInFrontOf(wxWindow* a, wxWindow* b) {
  XStacking x;
  if (!x.Ok()) return false;
  int ia = x.IndexOf(a), ib = x.IndexOf(b);
  return ia >= 0 && ib >= 0 && ia > ib;
}

wxImage WindowPicture(wxWindow* window) {
  if (!window) return {};
  window->Update();
  // The toolkit maps a shown window and gives it its size in a later pass of
  // its loop; a busy machine runs that pass late, and a window drawn before
  // it is a single pixel or nothing at all.
  const bool ready = PumpUntil([window] { return IsLaidOut(window); }, 10000);
  EXPECT_TRUE(ready) << "the window was not shown at its size in time: its picture may be incomplete";
  Pump(50);
  return DrawWidget(window->GetHandle());
}

wxImage ToolkitWidgetPicture(void* widget) { return DrawWidget(widget); }

std::vector<std::string> FileDialogListing(wxFileDialog& dialog, const std::vector<std::string>& names,
                                           std::string* label) {
  // GtkFileFilterInfo, and its flag for a filter that reads the shown name.
  struct FilterInfo {
    int contains;
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
  };
  constexpr int kDisplayName = 1 << 2;
  using CurrentFilter = void* (*)(void* chooser);
  using FilterName = const char* (*)(void* filter);
  using Filter = int (*)(void* filter, const FilterInfo* info);
  const auto current = GtkDrawing::Find<CurrentFilter>("gtk_file_chooser_get_filter");
  const auto name = GtkDrawing::Find<FilterName>("gtk_file_filter_get_name");
  const auto passes = GtkDrawing::Find<Filter>("gtk_file_filter_filter");
  std::vector<std::string> listed;
  void* filter = current && name && passes ? current(dialog.GetHandle()) : nullptr;
  if (label) *label = filter && name(filter) ? name(filter) : "";
  for (const std::string& file : names) {
    const FilterInfo info{kDisplayName, nullptr, nullptr, file.c_str(), nullptr};
    if (!filter || passes(filter, &info)) listed.push_back(file);
  }
  return listed;
}

bool SaveWindowPicture(wxWindow* window, const std::string& path) {
  wxImage image = WindowPicture(window);
  return image.IsOk() && image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

bool InstallLanguageModule() {
  auto module = platform::ResourceModule::Load("res001.DLL");
  return module && platform::ui::InstallResources(module);
}

CTavrelApp& App() { return *GetTavrelApp(); }

CMainFrame* MainFrame() { return App().GetMainFrame(); }

ShellTest::ShellTest() : runtimeEnv_("XDG_RUNTIME_DIR", runtime_.path()) {}

ShellTest::~ShellTest() { ShutDown(); }

bool ShellTest::Start() {
  started_ = true;
  bool ok = App().InitInstance() != FALSE;
  CSplashDlg::CloseActive();
  Pump(50);
  return ok;
}

void ShellTest::ShutDown() {
  if (!started_) return;
  started_ = false;
  if (CMainFrame* frame = MainFrame()) {
    frame->Close(true);
    PumpUntil([] { return MainFrame() == nullptr; }, 5000);
  }
  CSplashDlg::CloseActive();
  Pump(20);
  App().ExitInstance();
}

void ShellTest::WriteSetting(const char* section, const char* key, const char* value) {
  platform::Profile::Write(registry_.settingsFolder() + "LoaderSetting.INI", section, key, value);
}

}  // namespace shelltest
