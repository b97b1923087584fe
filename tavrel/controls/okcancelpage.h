// A small strip (template 10151: caption 11010, button 11011) that a page
// places into one of its own areas, for example as a tab's content. The
// button posts a command chosen by the owner to the active view of the
// frame that holds the strip, so the strip starts a view command without
// knowing the view. Creatable by name ("COkCancelPage").
#pragma once

#include <wx/panel.h>

#include <cstdint>

class wxEvtHandler;

class COkCancelPage : public wxPanel {
  wxDECLARE_DYNAMIC_CLASS(COkCancelPage);

 public:
  COkCancelPage() = default;
  // The first argument is the template's place in the original and is not
  // kept; the caption text comes from the language text captionId.
  COkCancelPage(int templateId, uint32_t captionId, wxWindow* parent);

  // Makes the strip a child of parent from template 10151; false when the
  // language module has no such template.
  bool Create(wxWindow* parent);

  void SetCommandId(int commandId) { m_commandId = commandId; }
  int GetCommandId() const { return m_commandId; }
  void SetCaption(const wxString& caption);
  const wxString& GetCaption() const { return m_caption; }

  // Where the button's command goes: the active view of the frame that holds
  // the strip, else that frame, else the application's main window.
  wxEvtHandler* CommandTarget() const;
  // What pressing the button does.
  void PostCommand();

 private:
  void OnButton(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);

  uint32_t m_captionId = 0;
  wxString m_caption;
  int m_commandId = 0;
};
