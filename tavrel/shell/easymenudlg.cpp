/*
 * CEasyMenuDlg builds on the launcher panel. Once the base panel has found its buttons, it finds
 * one label control per button, fills it with the text LabelText gives for that position, and
 * hides it. Its own paint handler then draws every label text at the hidden control's rectangle.
 */
#include "shell/easymenudlg.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "controls/dccanvas.h"
#include "dialogs.h"
#include "shell/core/appstate.h"
#include "wxresources.h"

CEasyMenuDlg::CEasyMenuDlg(shell::ShellServices& services, CUieEasyMenuView* owner)
    : CInitialMenuDlg(services), m_owner(owner) {}

bool CEasyMenuDlg::InitPanel() {
  // The base sets m_page and m_buttonCount, and the label loop below needs both, so it must run
  // first.
  if (!CInitialMenuDlg::InitPanel()) return false;
  SetBackgroundColour(controls::ToWxColour(g_menuColor));
  for (int i = 0; i < m_buttonCount; ++i) {
    m_labels[i] = platform::ui::FindControl<wxStaticText>(this, shell::kCtlLauncherFirstLabel + i);
    if (!m_labels[i]) return false;
    m_labels[i]->SetLabel(LabelText(i));
    // The labels only carry text and place: the panel paints them.
    m_labels[i]->Hide();
  }
  // Bound only once every label was found; a panel that returned false above never paints its
  // labels.
  Bind(wxEVT_PAINT, &CEasyMenuDlg::OnPaint, this);
  // The texts are in: the panel takes the size they need.
  Fit();
  Layout();
  return true;
}

wxString CEasyMenuDlg::LabelText(int position) const {
  const std::string text = platform::ui::LoadText(shell::LabelTextId(m_page[position])).utf8_string();
  return wxString::FromUTF8(shell::LabelLine(text));
}

void CEasyMenuDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  controls::DcCanvas canvas(dc);
  for (int i = 0; i < m_buttonCount; ++i) {
    if (!m_labels[i]) continue;
    const wxRect r = m_labels[i]->GetRect();
    // GetRight and GetBottom are inclusive, so +1 gives the exclusive edge: a label at x 10 with
    // width 50 has GetRight 59 and passes 60.
    shell::DrawLauncherLabel(canvas, {r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1},
                             m_labels[i]->GetLabel().utf8_string(), g_menuColor);
  }
}
