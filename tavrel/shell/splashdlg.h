// The splash window: bitmap 302 while the program starts. It closes after
// five seconds or at a click and then brings the main window to the top,
// unless the user has already turned to another window. It runs on the
// window thread beside start-up (the window system allows windows on one
// thread only), which it never holds up.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class CSplashDlg : public wxDialog {
 public:
  // Shows the splash window when the language module has its template.
  static void ShowSplash();
  // The splash window now shown, or null.
  static CSplashDlg* Active();
  // Closes the splash window at once, when one is shown.
  static void CloseActive();
  // Keeps the splash window, when one is shown, in front of the main window
  // until it closes, however often the main window comes up meanwhile.
  static void KeepInFrontOf(wxTopLevelWindow* main);

  ~CSplashDlg() override;

 private:
  CSplashDlg() = default;
  bool Load();
  void Finish();
  void PostOk();
  void OnPaint(wxPaintEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnOk(wxCommandEvent& event);
  static void OnMainActivated(wxActivateEvent& event);
  void RaiseAgain();

  wxBitmap m_bitmap;
  wxTimer m_timer;
  bool m_finished = false;

  wxDECLARE_EVENT_TABLE();
};
