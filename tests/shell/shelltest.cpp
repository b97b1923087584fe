/*
 * Helpers for wxWidgets tests of the shell that drive the event loop, post menu commands and save
 * screen pictures, plus the ShellTest fixture that starts and stops the application once per test.
 * The started_ flag makes ShutDown run at most once per Start, whether a test or the destructor
 * calls it.
 */
#include "shelltest.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <chrono>
#include <thread>

#include "profile.h"
#include "shell/mainframe.h"
#include "shell/splashdlg.h"
#include "shell/tavrelapp.h"
#include "stockids.h"

namespace shelltest {

namespace {
void RunEventsOnce() {
  wxTheApp->Yield(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}
}  // namespace

// Checks done after every pass, so even a done that is already true costs one pass; with a null
// done it runs until the time-out and returns false.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    RunEventsOnce();
    if (done && done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Pump(int ms) { PumpUntil(nullptr, ms); }

void PostCommand(wxWindow* target, int id) {
  // The event is posted, not processed, so its handler runs only at a later pump.
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(id));
  event.SetEventObject(target);
  wxPostEvent(target, event);
}

bool SaveWindowPicture(wxWindow* window, const std::string& path) {
  if (!window) return false;
  window->Raise();
  window->Update();
  // Lets the window repaint first; the picture copies the screen itself, so anything lying over
  // the window shows in it too.
  Pump(300);
  wxRect rect = window->GetScreenRect();
  wxBitmap bitmap(rect.width, rect.height);
  {
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  return bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

CTavrelApp& App() { return *GetTavrelApp(); }

ShellTest::ShellTest() : runtimeEnv_("XDG_RUNTIME_DIR", runtime_.path()) {}

ShellTest::~ShellTest() { ShutDown(); }

// started_ is set before InitInstance so that ShutDown also cleans up after a start that fails.
bool ShellTest::Start() {
  started_ = true;
  bool ok = App().InitInstance() != FALSE;
  CSplashDlg::CloseActive();
  Pump(50);
  return ok;
}

// The main window must be gone (waited for up to 5 s) before ExitInstance runs.
void ShellTest::ShutDown() {
  if (!started_) return;
  started_ = false;
  if (CMainFrame* frame = GetMainFrame()) {
    frame->Close(true);
    PumpUntil([] { return GetMainFrame() == nullptr; }, 5000);
  }
  CSplashDlg::CloseActive();
  Pump(20);
  App().ExitInstance();
}

void ShellTest::WriteSetting(const char* section, const char* key, const char* value) {
  platform::Profile::Write(registry_.settingsFolder() + "LoaderSetting.INI", section, key, value);
}

}  // namespace shelltest
