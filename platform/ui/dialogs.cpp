#include "dialogs.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/debug.h>
#include <wx/generic/statbmpg.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include "directdraw.h"

namespace platform::ui {

namespace {

std::function<void(const LoadFailure&)>& Report() {
  static std::function<void(const LoadFailure&)> report;
  return report;
}

constexpr int kScrollStep = 10;  // pixels per scroll unit of a scroll host

bool& Strict() {
  static bool strict = false;
  return strict;
}

// The template a window was loaded from: XRC names a loaded window after
// its object, the numeric template id.
int TemplateOf(wxWindow* window) {
  for (wxWindow* w = window; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
    long id = 0;
    if (w->GetName().ToLong(&id) && id > 0) return static_cast<int>(id);
  }
  return 0;
}

void Tell(const LoadFailure& failure, const wxString& detail) {
  wxLogDebug("%s", detail);
  if (Strict()) wxFAIL_MSG(detail);
  if (Report()) Report()(failure);
}

template <class W>
bool Load(W* window, wxWindow* parent, int templateId, bool (wxXmlResource::*load)(W*, wxWindow*, const wxString&)) {
  bool loaded = false;
  {
    wxLogNull quiet;  // the report says it once
    loaded = (wxXmlResource::Get()->*load)(window, parent, wxString::Format("%d", templateId));
  }
  if (!loaded) Tell({templateId, 0}, wxString::Format("The language module has no window %d", templateId));
  return loaded;
}

}  // namespace

void SetLoadFailureReport(std::function<void(const LoadFailure&)> report) { Report() = std::move(report); }
void SetStrictLookups(bool strict) { Strict() = strict; }

bool LoadDialog(wxDialog* dialog, wxWindow* parent, int templateId) {
  return Load<wxDialog>(dialog, parent, templateId, &wxXmlResource::LoadDialog);
}

bool LoadPanel(wxPanel* panel, wxWindow* parent, int templateId) {
  return Load<wxPanel>(panel, parent, templateId, &wxXmlResource::LoadPanel);
}

wxWindow* FindControlWindow(wxWindow* window, int controlId) {
  return window ? window->FindWindow(controlId) : nullptr;
}

void ReportControl(wxWindow* window, int controlId, const std::type_info& expected, wxWindow* found) {
  wxString what = found ? wxString::Format("is a %s", found->GetClassInfo()->GetClassName()) : wxString("is missing");
  Tell({TemplateOf(window), controlId},
       wxString::Format("Control %d of window %d %s, not the %s the window expects", controlId, TemplateOf(window),
                        what, expected.name()));
}

bool AttachControl(wxWindow* window, wxWindow* control, int controlId) {
  bool attached = false;
  {
    wxLogNull quiet;
    attached = wxXmlResource::Get()->AttachUnknownControl(wxString::Format("%d", controlId), control, window);
  }
  if (!attached)
    Tell({TemplateOf(window), controlId},
         wxString::Format("Window %d has no place for control %d", TemplateOf(window), controlId));
  return attached;
}

namespace {

// A change of picture of the same size is drawn straight onto the bitmap's
// own window: a repaint through the toolkit has every window around the
// lamp paint again, ten times the drawing of the lamp itself.
class DirectStaticBitmap : public wxGenericStaticBitmap {
 public:
  template <class... Args>
  explicit DirectStaticBitmap(Args&&... args) : wxGenericStaticBitmap(std::forward<Args>(args)...) {
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
      m_look.Forget();
      event.Skip();
    });
  }

  // Asked for by every drawing on the lamp; the toolkit builds a widget of
  // its own to answer.
  wxVisualAttributes GetDefaultAttributes() const override {
    return m_look.Get([this] { return wxGenericStaticBitmap::GetDefaultAttributes(); });
  }

  void SetBitmap(const wxBitmapBundle& bitmap) override {
    const wxBitmap shown = GetBitmap();
    const wxBitmap next = bitmap.GetBitmapFor(this);
    if (!shown.IsOk() || !next.IsOk() || shown.GetSize() != next.GetSize() || !IsShownOnScreen() ||
        !CanDrawOutsidePaint()) {
      wxGenericStaticBitmap::SetBitmap(bitmap);
      return;
    }
    m_bitmapBundle = bitmap;
    wxClientDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.DrawBitmap(next, 0, 0, true);
  }

 private:
  DefaultLook m_look;
};

}  // namespace

wxStaticBitmapBase* ReplaceWithPaintedBitmap(wxStaticBitmap* loaded) {
  if (!loaded) return nullptr;
  auto* painted = new DirectStaticBitmap(loaded->GetParent(), loaded->GetId(), loaded->GetBitmap(),
                                            loaded->GetPosition(), loaded->GetSize(), loaded->GetWindowStyle(),
                                            loaded->GetName());
  if (wxSizer* sizer = loaded->GetContainingSizer()) sizer->Replace(loaded, painted);
  painted->MoveAfterInTabOrder(loaded);
  loaded->Destroy();
  return painted;
}

namespace {

// GTK's scroll bars show only while the pointer moves over them: a window
// that needs scrolling then looks cut off. Its scroll bars stay in view.
void KeepScrollBarsInView(wxWindow* scrolled) {
#ifdef __WXGTK__
  using SetOverlayScrolling = void (*)(void* scrolledWindow, int overlay);
  static const auto setOverlay =
      reinterpret_cast<SetOverlayScrolling>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
  if (setOverlay && scrolled->GetHandle()) setOverlay(scrolled->GetHandle(), 0);
#endif
}

}  // namespace

wxWindow* ScrollHost(wxWindow* frame) {
  auto* host = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
  host->SetScrollRate(kScrollStep, kScrollStep);
  KeepScrollBarsInView(host);
  if (frame->UseBgCol()) host->SetBackgroundColour(frame->GetBackgroundColour());
  return host;
}

void FillFrame(wxWindow* frame, wxWindow* page) {
  page->Move(0, 0);
  wxWindow* host = page->GetParent() != frame ? page->GetParent() : nullptr;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(page, 1, wxEXPAND);
  if (host) {
    // The host's scrolled area is never smaller than what the page's
    // controls need now: no minimum fixed at creation, and a page that
    // grows later (texts filled in, rows added) widens the area at once.
    page->SetMinSize(wxDefaultSize);
    host->SetSizer(sizer);
    host->Bind(wxEVT_IDLE, [host, page, needed = wxSize()](wxIdleEvent& event) mutable {
      event.Skip();
      const wxSize now = page->GetBestSize();
      if (now == needed) return;
      needed = now;
      host->Layout();
    });
    sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(host, 1, wxEXPAND);
  }
  frame->SetSizer(sizer);
  frame->SetClientSize(page->GetBestSize());
  frame->Layout();
}

namespace {

// The toolkit's width for the box with its longest entry; the box's least
// width grows to it. True when it grew.
bool FitListBox(wxControlWithItems* box) {
  int longest = 0;
  for (unsigned i = 0, n = box->GetCount(); i < n; ++i)
    longest = std::max(longest, box->GetTextExtent(box->GetString(i)).GetWidth());
  const int needed = box->GetSizeFromTextSize(longest).GetWidth();
  const wxSize least = box->GetMinSize();
  if (needed <= least.GetWidth()) return false;
  box->SetMinSize(wxSize(needed, least.GetHeight()));
  box->InvalidateBestSize();
  return true;
}

bool FitListBoxesIn(wxWindow* window) {
  bool grown = false;
  // dynamic_cast: the toolkit's own cast converts before it checks, which
  // the undefined-behaviour checks report for every window that is no box.
  if (auto* choice = dynamic_cast<wxChoice*>(window)) grown = FitListBox(choice);
  else if (auto* combo = dynamic_cast<wxComboBox*>(window)) grown = FitListBox(combo);
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel()) grown = FitListBoxesIn(child) || grown;
  return grown;
}

// Shown rows of the box's list end in an ellipsis where they are wider
// than the box; without it the toolkit asks room for the whole text.
void EllipsizeRows(wxControlWithItems* box) {
#ifdef __WXGTK__
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  using Cells = List* (*)(void*);
  using FreeList = void (*)(List*);
  using Set = void (*)(void*, const char*, ...);
  static const auto cells = reinterpret_cast<Cells>(dlsym(RTLD_DEFAULT, "gtk_cell_layout_get_cells"));
  static const auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
  static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "g_object_set"));
  constexpr int kEllipsizeEnd = 3;  // PANGO_ELLIPSIZE_END
  if (!cells || !freeList || !set || !dynamic_cast<wxChoice*>(box)) return;
  List* renderers = cells(box->GetHandle());
  for (List* r = renderers; r; r = r->next) set(r->data, "ellipsize", kEllipsizeEnd, nullptr);
  freeList(renderers);
#else
  (void)box;
#endif
}

void LayOutAround(wxWindow* window);

}  // namespace

void FitListBoxWithin(wxControlWithItems* box, int mostWidth) {
  if (!box) return;
  const bool grown = FitListBox(box);
  const wxSize least = box->GetMinSize();
  if (least.GetWidth() > mostWidth) {
    EllipsizeRows(box);
    box->SetMinSize(wxSize(mostWidth, least.GetHeight()));
    box->InvalidateBestSize();
  }
  if (grown) LayOutAround(box);
}

void FitListBoxes(wxWindow* window) {
  if (!window || !FitListBoxesIn(window)) return;
  LayOutAround(window);
}

namespace {

void LayOutAround(wxWindow* window) {
  // Outermost first: a window whose size stays the same does not lay out
  // its children again by itself.
  std::vector<wxWindow*> around;
  for (wxWindow* w = window; w; w = w->GetParent()) {
    around.push_back(w);
    if (w->IsTopLevel()) break;
  }
  if (auto* dialog = dynamic_cast<wxDialog*>(around.back()); dialog && dialog->GetSizer()) {
    const wxSize needed = dialog->GetSizer()->CalcMin();
    const wxSize now = dialog->GetClientSize();
    if (needed.x > now.x || needed.y > now.y)
      dialog->SetClientSize(std::max(now.x, needed.x), std::max(now.y, needed.y));
  }
  for (auto w = around.rbegin(); w != around.rend(); ++w)
    if ((*w)->GetSizer()) (*w)->Layout();
}

}  // namespace

}  // namespace platform::ui
