// A page of the trace settings sheet: a panel loaded from its template that
// the sheet initialises when it is first shown in a run of the sheet, asks
// before the user leaves it (it may refuse and stay), and tells to store
// its values when the sheet is accepted. Pages edit the mode's working copy
// of the wave settings, never the settings themselves.
#pragma once

#include <wx/panel.h>

#include <initializer_list>

#include "dialogs.h"

#include "trace/core/tracesheetowner.h"

class CTraceSheetPage : public wxPanel {
 public:
  CTraceSheetPage(trace::TraceSheetOwner& owner, int templateId, uint32_t captionText);

  // Loads the template into parent and finds the controls; false (after
  // the report) when it cannot.
  bool Create(wxWindow* parent);
  bool IsLoaded() const { return m_loaded; }
  // The tab's text.
  wxString Caption() const { return LangText(m_caption); }

  virtual void OnInitDialog() {}
  virtual void OnSetActive() {}
  // False keeps the user on the page.
  virtual bool OnKillActive() { return true; }
  virtual void OnOK() {}

  // Set by the sheet while a run of it has initialised the page.
  bool m_initialised = false;

 protected:
  // Finds the page's controls after the template is loaded.
  virtual bool FindControls() = 0;

  trace::TraceSheetOwner& Owner() { return m_owner; }
  int Mode() const { return m_owner.Mode(); }
  trace::stWaveSetting& Work();
  // The control as T, or null after the report.
  template <class T>
  T* Find(int id) {
    return platform::ui::FindControl<T>(this, id);
  }
  // Enables or disables controls by id (missing ones are skipped).
  void EnableIds(std::initializer_list<int> ids, bool on);
  template <size_t N>
  void EnableIds(const int (&ids)[N], bool on) {
    for (int id : ids) EnableId(id, on);
  }
  void EnableId(int id, bool on);
  void SetText(int id, const wxString& text);
  wxString LangText(uint32_t id) const;
  // Runs the line attribute dialog on the owner's line style entry.
  void EditLineStyle(int entry);

 private:
  trace::TraceSheetOwner& m_owner;
  int m_template;
  uint32_t m_caption;
  bool m_loaded = false;
};
