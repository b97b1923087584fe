/*
 * CInitialMenuDlg builds the launcher panel from a template and finds one button per launcher
 * entry plus the no-start check box. It cuts each button's picture from one bitmap sheet and turns
 * button presses and keys into posted commands, a settings write or the panel's removal. Create
 * loads the template and then calls the virtual InitPanel, so a derived panel's set-up runs inside
 * it. Finish hides the panel at once, and destruction and any window close wait for a later event
 * turn.
 */
#include "shell/initialmenudlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "dialogs.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/core/shellservices.h"
#include "wxresources.h"

CInitialMenuDlg::CInitialMenuDlg(shell::ShellServices& services)
    : m_services(services), m_page(shell::LauncherEntries()) {}

bool CInitialMenuDlg::Create(wxWindow* parent, int templateId) {
  // InitPanel is virtual, so CEasyMenuDlg's override runs here and calls this base version itself.
  if (!platform::ui::LoadPanel(this, parent, templateId)) return false;
  return InitPanel();
}

bool CInitialMenuDlg::InitPanel() {
  // m_page holds 10 entries and the arrays hold kMaxButtons (16), so every position has room.
  m_buttonCount = static_cast<int>(m_page.size());
  for (int i = 0; i < m_buttonCount; ++i) {
    m_buttons[i] = platform::ui::FindControl<wxButton>(this, shell::kCtlLauncherButtons[i]);
    // A missing button fails the whole panel; the optional caption below does not.
    if (!m_buttons[i]) return false;
  }
  m_noStart = platform::ui::FindControl<wxCheckBox>(this, shell::kCtlLauncherNoStart);
  if (!m_noStart) return false;
  SetLabel(platform::ui::LoadText(shell::kTxtLauncherTitle));
  if (auto* caption = platform::ui::FindControl<wxStaticText>(this, shell::kCtlLauncherCaption))
    caption->SetLabel(platform::ui::LoadText(shell::kTxtLauncherCaption));

  const wxBitmap sheet = platform::ui::LoadBitmap(shell::kBmpLauncherPictures);
  for (int i = 0; i < m_buttonCount; ++i) {
    const shell::PictureCell cell = shell::PictureCellOf(m_page[i].pictureCell);
    const wxRect square(cell.x, cell.y, cell.size, cell.size);
    // A sheet that failed to load, or a cell lying outside it, leaves that button without a
    // picture. For example, a cell at x 320 with size 32 falls outside a sheet 320 wide.
    if (!sheet.IsOk() || !wxRect(sheet.GetSize()).Contains(square)) continue;
    m_bitmaps[i] = sheet.GetSubBitmap(square);
    m_buttons[i]->SetBitmap(m_bitmaps[i]);
  }
  // When the setting is absent, 1 is the value passed to NoStartBoxTicked.
  m_noStart->SetValue(shell::NoStartBoxTicked(ReadSettingInt(shell::kSectionLauncher, shell::kKeyInitialMenu, 1)));

  // Handlers are bound only after every required control was found.
  Bind(wxEVT_BUTTON, &CInitialMenuDlg::OnButton, this);
  Bind(wxEVT_CHAR_HOOK, &CInitialMenuDlg::OnCharHook, this);
  return true;
}

bool CInitialMenuDlg::IsNoStartTicked() const { return m_noStart && m_noStart->GetValue(); }

void CInitialMenuDlg::PressButton(int position) {
  // Positions outside 0..m_buttonCount-1 do nothing.
  if (position < 0 || position >= m_buttonCount) return;
  const shell::LauncherEntry& entry = m_page[position];
  switch (shell::PressOf(entry, m_services.IsTrialRunEnabled())) {
    case shell::LauncherPress::kTrialRunOff: MsgBoxId(shell::kTxtTrialRunNotEnabled, MB_OK | MB_ICONINFORMATION); break;
    case shell::LauncherPress::kPostCommand: m_services.PostCommand(entry.command); break;
    case shell::LauncherPress::kNothing: break;
  }
}

// A choice that did not reach the settings file would be undone at the next
// start: the user is told and the panel stays, as the settings dialogs stay
// after a failed write, its box showing the choice that holds. A failed
// write that loses nothing (the file already gives the choice) is no
// failure to the user.
void CInitialMenuDlg::PressOk() {
  const int chosen = shell::InitialMenuOf(IsNoStartTicked());
  if (!WriteSettingInt(shell::kSectionLauncher, shell::kKeyInitialMenu, chosen)) {
    // The setting is read back to learn which choice the file holds now. If chosen is 0 and 1
    // reads back, the user is told and the box is reset. If 0 reads back, the panel finishes as
    // usual.
    const int held = ReadSettingInt(shell::kSectionLauncher, shell::kKeyInitialMenu, 1);
    if (held != chosen) {
      InfoBoxId(shell::kTxtProgramSettingsNotWritten);
      m_noStart->SetValue(shell::NoStartBoxTicked(held));
      return;
    }
  }
  Finish(true);
}

void CInitialMenuDlg::PressCancel() { Finish(false); }

void CInitialMenuDlg::Finish(bool closeWindow) {
  // Finish runs inside the panel's own button or key handler, so it only hides the panel here and
  // leaves Destroy for later.
  Hide();
  // The weak reference skips Destroy if the panel was already destroyed before the deferred call
  // runs.
  wxWeakRef<wxWindow> panel(this);
  // The callback is copied into the lambda, so the lambda reads no member of a destroyed panel.
  // Cancel passes an empty callback.
  std::function<void()> close = closeWindow ? m_closeWindow : nullptr;
  wxTheApp->CallAfter([panel, close] {
    if (panel) panel->Destroy();
    if (close) close();
  });
}

void CInitialMenuDlg::OnButton(wxCommandEvent& event) {
  if (event.GetId() == wxID_OK) {
    PressOk();
    return;
  }
  for (int i = 0; i < m_buttonCount; ++i)
    if (m_buttons[i] && event.GetId() == m_buttons[i]->GetId()) {
      PressButton(i);
      return;
    }
  // Other buttons' events go on to the parent.
  event.Skip();
}

// Enter is OK unless a button has the focus (Enter presses that button),
// Esc removes the panel.
void CInitialMenuDlg::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE) {
    PressCancel();
    return;
  }
  // When the focus is on a button, Enter is left to that button.
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !dynamic_cast<wxButton*>(FindFocus())) {
    PressOk();
    return;
  }
  event.Skip();
}
