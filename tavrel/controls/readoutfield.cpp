#include "readoutfield.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "controls/core/controlsids.h"
#include "dccanvas.h"
#include "dialogs.h"
#include "directdraw.h"
#include "keptlayout.h"
#include "wxresources.h"

namespace {

controls::TextAlign AlignOf(long style) {
  if (style & wxALIGN_RIGHT) return controls::TextAlign::kRight;
  if (style & wxALIGN_CENTRE_HORIZONTAL) return controls::TextAlign::kCenter;
  return controls::TextAlign::kLeft;
}

controls::Rgb System(wxSystemColour which) { return controls::FromWxColour(wxSystemSettings::GetColour(which)); }

// The field's text goes through a layout it keeps: it is measured and drawn
// on every change.
class FieldCanvas : public controls::DcCanvas {
 public:
  FieldCanvas(wxDC& dc, platform::ui::KeptTextLayout& layout) : DcCanvas(dc), dc_(dc), layout_(layout) {}
  int TextWidth(std::string_view text) override { return layout_.Measure(dc_, Wide(text)).x; }
  void Text(controls::Point topLeft, std::string_view text, controls::Rgb rgb) override {
    layout_.Draw(dc_, Wide(text), {topLeft.x, topLeft.y}, controls::ToWxColour(rgb));
  }

 private:
  static wxString Wide(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }
  wxDC& dc_;
  platform::ui::KeptTextLayout& layout_;
};

}  // namespace

CReadoutField::CReadoutField(wxWindow* parent, wxWindowID id, long style)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_framed(!(style & wxBORDER_NONE)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Fonts and colours of its own: a device context on the window then
  // takes them without asking the toolkit's theme each time.
  SetFont(GetFont());
  TakeDesktopColours();
  m_look.align = AlignOf(style);
  m_look.lineHeight = GetTextExtent("Xg").y;
  m_layout = std::make_unique<platform::ui::KeptTextLayout>(*this, GetFont());
  Bind(wxEVT_PAINT, &CReadoutField::OnPaint, this);
  Bind(wxEVT_SET_FOCUS, &CReadoutField::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CReadoutField::OnFocus, this);
  Bind(wxEVT_LEFT_DOWN, &CReadoutField::OnLeftDown, this);
  Bind(wxEVT_KEY_DOWN, &CReadoutField::OnKeyDown, this);
  Bind(wxEVT_CONTEXT_MENU, &CReadoutField::OnContextMenu, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, &CReadoutField::OnSysColourChanged, this);
  SetInitialSize();
}

CReadoutField::~CReadoutField() = default;

CReadoutField* CReadoutField::Attach(wxWindow* window, int controlId, long style) {
  auto* field = new CReadoutField(window, controlId, style);
  if (platform::ui::AttachControl(window, field, controlId)) return field;
  field->Destroy();
  return nullptr;
}

void CReadoutField::ChangeValue(const wxString& text) {
  if (text == m_text) return;
  m_text = text;
  ShowChange();
}

void CReadoutField::Copy() const {
  wxClipboardLocker open;
  if (!open) return;
  // The figures are laid out in columns by blanks around them; the copy is
  // the figure a user reads, for pasting into a cell or a report.
  wxString shown = m_text;
  wxTheClipboard->SetData(new wxTextDataObject(shown.Trim(true).Trim(false)));
}

// Drawn at once where the display takes drawing outside a repaint; a field
// that does not show is painted when it shows again.
void CReadoutField::ShowChange() {
  if (!IsShownOnScreen()) return;
  if (!platform::ui::CanDrawOutsidePaint()) {
    Refresh(false);
    return;
  }
  wxClientDC dc(this);
  Render(dc);
}

void CReadoutField::Render(wxDC& dc) {
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  dc.DrawBitmap(Face(), 0, 0);
  dc.SetFont(GetFont());
  FieldCanvas canvas(dc, *m_layout);
  m_look.selected = m_faceFocused;
  controls::DrawReadoutText(canvas, TextArea(), m_text.utf8_string(), m_look);
}

// The box as the toolkit draws a text box, on the background around it.
const wxBitmap& CReadoutField::Face() {
  const wxSize size = GetClientSize();
  const bool focused = HasFocus();
  if (m_face.IsOk() && m_face.GetSize() == size && m_faceFocused == focused) return m_face;
  m_face.Create(size);
  m_faceFocused = focused;
  wxMemoryDC dc(m_face);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (m_framed) wxRendererNative::Get().DrawTextCtrl(this, dc, wxRect(size), focused ? int{wxCONTROL_FOCUSED} : 0);
  return m_face;
}

// Asked once: the theme's colours are not cheap to ask for.
void CReadoutField::TakeDesktopColours() {
  SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  SetBackgroundColour(GetParent()->GetBackgroundColour());
  m_look.text = controls::FromWxColour(GetForegroundColour());
  m_look.selection = System(wxSYS_COLOUR_HIGHLIGHT);
  m_look.selectedText = System(wxSYS_COLOUR_HIGHLIGHTTEXT);
  m_face = wxBitmap();
}

controls::Rect CReadoutField::TextArea() const {
  const wxSize size = GetClientSize();
  const int padding = m_framed ? controls::kReadoutPaddingX : 0;
  return {padding, 0, size.x - padding, size.y};
}

wxSize CReadoutField::DoGetBestSize() const {
  const int width = std::max(GetTextExtent(m_text).x, GetTextExtent("0000000").x);
  return {width + 2 * controls::kReadoutPaddingX, m_look.lineHeight + 2 * controls::kReadoutPaddingY};
}

void CReadoutField::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

// The whole text stands selected while the field has the focus: it is what
// a copy takes.
void CReadoutField::OnFocus(wxFocusEvent& event) {
  Refresh(false);
  event.Skip();
}

void CReadoutField::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  event.Skip();
}

void CReadoutField::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (event.GetModifiers() == wxMOD_CONTROL && (key == 'C' || key == WXK_INSERT)) {
    Copy();
    return;
  }
  event.Skip();
}

void CReadoutField::OnContextMenu(wxContextMenuEvent&) {
  SetFocus();
  wxMenu menu;
  menu.Append(wxID_COPY, platform::ui::LoadText(controls::kTextReadoutCopy));
  menu.Bind(wxEVT_MENU, [this](wxCommandEvent&) { Copy(); }, wxID_COPY);
  PopupMenu(&menu);
}

void CReadoutField::OnSysColourChanged(wxSysColourChangedEvent& event) {
  TakeDesktopColours();
  Refresh(false);
  event.Skip();
}
