/*
 * A panel loaded from a resource template, with a caption taken from a set text or a language text
 * id. Its button queues a menu command to the nearest frame's view, else that frame, else the
 * application's top window. The button handler is bound in Create, so nothing is posted before
 * Create succeeds.
 */
#include "okcancelpage.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "controls/core/controlsids.h"
#include "dialogs.h"
#include "stockids.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(COkCancelPage, wxPanel);

// With a null parent the panel is not created until a later Create call.
COkCancelPage::COkCancelPage(int, uint32_t captionId, wxWindow* parent) : m_captionId(captionId) {
  if (parent) Create(parent);
}

bool COkCancelPage::Create(wxWindow* parent) {
  if (!platform::ui::LoadPanel(this, parent, controls::kIddOkCancelPage)) return false;
  // A caption set before Create takes precedence over the text captionId names.
  if (m_caption.empty() && m_captionId) m_caption = platform::ui::LoadText(m_captionId);
  if (!m_caption.empty()) SetCaption(m_caption);
  Bind(wxEVT_BUTTON, &COkCancelPage::OnButton, this, controls::kCtlOkCancelButton);
  Bind(wxEVT_CHAR_HOOK, &COkCancelPage::OnCharHook, this);
  return true;
}

void COkCancelPage::SetCaption(const wxString& caption) {
  m_caption = caption;
  if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(controls::kCtlOkCancelCaption))) text->SetLabel(caption);
}

wxEvtHandler* COkCancelPage::CommandTarget() const {
  // The first frame met going up decides the target; frames further out are never asked.
  for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
    auto* frame = dynamic_cast<wxFrame*>(w);
    if (!frame) continue;
    wxView* view = nullptr;
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame)) view = child->GetView();
    if (view) return view;
    return frame;
  }
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void COkCancelPage::PostCommand() {
  // Zero means no command has been chosen, so nothing is posted.
  if (m_commandId == 0) return;
  wxEvtHandler* target = CommandTarget();
  if (!target) return;
  wxCommandEvent command(wxEVT_MENU, platform::ui::ToWxId(m_commandId));
  // Queued rather than processed, so the command runs after the button handler has returned; the
  // queue takes ownership of the clone.
  target->QueueEvent(command.Clone());
}

void COkCancelPage::OnButton(wxCommandEvent&) { PostCommand(); }

// Esc must not close the strip (nor the dialog that holds it): it hands the
// keyboard focus back to the host.
void COkCancelPage::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_ESCAPE) {
    event.Skip();
    return;
  }
  // Not skipping the event consumes Esc here.
  if (GetParent()) GetParent()->SetFocus();
}
