// The launcher panel's behaviour: its picture buttons, each posting its
// task's command to the main window as the menu or tool bar does, the
// caption, and the check box that keeps the launcher from opening at
// start. OK (its button or Enter) keeps the check box and closes the
// launcher window; Esc removes the panel only.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <array>
#include <functional>

#include "shell/core/launchermenu.h"
#include "shell/core/shellids.h"

class wxButton;
class wxCheckBox;

namespace shell {
class ShellServices;
}

class CInitialMenuDlg : public wxPanel {
 public:
  static constexpr int kMaxButtons = 16;

  explicit CInitialMenuDlg(shell::ShellServices& services);

  // Builds the panel from template templateId as a child of parent; false
  // (after the report) when the template or one of its controls is missing.
  bool Create(wxWindow* parent, int templateId);

  // Called once the panel is gone after OK, to close the launcher window.
  void OnClosed(std::function<void()> closeWindow) { m_closeWindow = std::move(closeWindow); }

  // What the panel's buttons and keys do.
  void PressButton(int position);
  void PressOk();
  void PressCancel();

  bool IsNoStartTicked() const;

 protected:
  virtual bool InitPanel();

  shell::ShellServices& m_services;
  std::array<wxButton*, kMaxButtons> m_buttons{};
  std::array<wxBitmap, kMaxButtons> m_bitmaps;
  const std::array<shell::LauncherEntry, 10>& m_page;
  int m_buttonCount = 0;

 private:
  // Hides the panel and destroys it once its event has ended; then, when
  // asked, closes the launcher window.
  void Finish(bool closeWindow);
  void OnButton(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);

  wxCheckBox* m_noStart = nullptr;
  std::function<void()> m_closeWindow;
};
