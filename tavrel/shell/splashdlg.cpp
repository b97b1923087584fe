#include "shell/splashdlg.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/xrc/xmlres.h>

#include "shell/core/shellids.h"
#include "stacking.h"
#include "wxresources.h"

namespace {
CSplashDlg* s_splash = nullptr;
}

wxBEGIN_EVENT_TABLE(CSplashDlg, wxDialog)
  EVT_PAINT(CSplashDlg::OnPaint)
  EVT_TIMER(shell::kTimerSplash, CSplashDlg::OnTimer)
  EVT_LEFT_UP(CSplashDlg::OnLeftUp)
  EVT_BUTTON(wxID_OK, CSplashDlg::OnOk)
wxEND_EVENT_TABLE()

void CSplashDlg::ShowSplash() {
  if (s_splash) return;
  auto* splash = new CSplashDlg;
  if (!splash->Load()) {
    delete splash;
    return;
  }
  s_splash = splash;
  splash->Show();
  splash->Update();
}

CSplashDlg* CSplashDlg::Active() { return s_splash; }

void CSplashDlg::CloseActive() {
  if (s_splash) s_splash->Finish();
}

void CSplashDlg::KeepInFrontOf(wxTopLevelWindow* main) {
  CSplashDlg* splash = s_splash;
  if (!splash || !main) return;
  platform::ui::SetTransientFor(splash, main);
  platform::ui::RaiseWithoutFocus(splash);
  // Bound for the main window's life: it finds the splash window, if any,
  // when it runs, so nothing is left to unbind when the splash goes.
  main->Bind(wxEVT_ACTIVATE, &CSplashDlg::OnMainActivated);
}

CSplashDlg::~CSplashDlg() {
  if (s_splash == this) s_splash = nullptr;
}

// Without a window manager nothing keeps the splash window above: the main
// window comes to the top whenever it is activated (a window opened in it,
// the launcher at start), so the splash window is raised again behind it.
// It does not take the focus: the user may go on in the main window.
void CSplashDlg::OnMainActivated(wxActivateEvent& event) {
  event.Skip();
  if (event.GetActive() && s_splash && !s_splash->m_finished) s_splash->CallAfter(&CSplashDlg::RaiseAgain);
}

void CSplashDlg::RaiseAgain() {
  if (!m_finished) platform::ui::RaiseWithoutFocus(this);
}

bool CSplashDlg::Load() {
  // Without its template there is simply no splash window: start-up says
  // what is wrong with the language module when it builds the main window.
  if (!wxXmlResource::Get()->LoadDialog(this, nullptr, wxString::Format("%d", shell::kIddSplash))) return false;
  m_bitmap = platform::ui::LoadBitmap(shell::kBmpSplash);
  if (m_bitmap.IsOk()) {
    SetClientSize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
    wxRect area = wxDisplay(0u).GetClientArea();
    Move(area.x + (area.width - GetSize().x) / 2, area.y + (area.height - GetSize().y) / 2);
  }
  m_timer.SetOwner(this, shell::kTimerSplash);
  m_timer.StartOnce(shell::kSplashMs);
  return true;
}

void CSplashDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (m_bitmap.IsOk()) dc.DrawBitmap(m_bitmap, 0, 0);
}

void CSplashDlg::PostOk() {
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  ok.SetEventObject(this);
  wxPostEvent(this, ok);
}

void CSplashDlg::OnTimer(wxTimerEvent&) { PostOk(); }

void CSplashDlg::OnLeftUp(wxMouseEvent&) {
  m_timer.Stop();
  PostOk();
}

void CSplashDlg::OnOk(wxCommandEvent&) { Finish(); }

void CSplashDlg::Finish() {
  if (m_finished) return;
  m_finished = true;
  m_timer.Stop();
  wxWindow* active = wxGetActiveWindow();
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (main == this) main = nullptr;
  if (main && main->IsShown() && (!active || active == this)) main->Raise();
  if (s_splash == this) s_splash = nullptr;
  Hide();
  Destroy();
}
