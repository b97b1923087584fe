// The launcher panel (template 10274): ten picture buttons with their
// labels, which the panel paints itself in sunken frames on the
// application's background colour at the places of the template's label
// controls.
#pragma once

#include "shell/initialmenudlg.h"

class CUieEasyMenuView;

class CEasyMenuDlg : public CInitialMenuDlg {
 public:
  CEasyMenuDlg(shell::ShellServices& services, CUieEasyMenuView* owner);

  bool Create(wxWindow* parent) { return CInitialMenuDlg::Create(parent, shell::kIddLauncherPanel); }

  // The label text of a position, as the panel shows it.
  wxString LabelText(int position) const;

 protected:
  bool InitPanel() override;

 private:
  void OnPaint(wxPaintEvent& event);

  CUieEasyMenuView* m_owner;
  std::array<wxWindow*, kMaxButtons> m_labels{};
};
