// Test support for windowed tests of the application: the application
// object is the program's own (CTavrelApp, made by the test main), every
// test gets its own registry, settings folder and instance lock, and all
// messages go to a scripted message service.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "shell/core/messageservice.h"
#include "testsupport.h"

class CMainFrame;
class wxFileDialog;
class CTavrelApp;
class wxFrame;
class wxImage;
class wxWindow;

namespace shelltest {

// Runs the window system's events (timers, posted events, idle work and
// deferred deletions) for a while, or until done() holds; false on time-out.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void Pump(int ms);

// Posts a command (the system's number) to a window, as a menu, tool bar
// or launcher would.
void PostCommand(wxWindow* target, int id);

// Whether top-level window a is stacked above top-level window b on the
// display (the one the user sees in front where they overlap).
bool IsInFrontOf(wxWindow* a, wxWindow* b);

// Presses and releases Alt and a letter (or digit) in a top-level window,
// as the keyboard does: the key events go through the toolkit's own
// handling (mnemonics, accelerators, the focused control). They go to the
// window itself rather than to the display's keyboard focus, which tests
// running side by side on one display would take from each other.
void PressAltKey(wxWindow* topLevel, char letter);
// The same with Ctrl held, as a menu's accelerator is pressed (Ctrl+S).
void PressControlKey(wxWindow* topLevel, char letter);
// The same for Escape, Return, Tab and the function keys (wx's key codes:
// WXK_ESCAPE, WXK_RETURN, WXK_TAB, WXK_F1 to WXK_F12), with Ctrl held or not.
void PressKey(wxWindow* topLevel, int keyCode, bool control = false);
// Types text key by key (digits, small letters, '.', '-' and blanks) into the
// control of a top-level window that has the keyboard focus, as the
// keyboard does.
void TypeKeys(wxWindow* topLevel, const std::string& text);

// Turns the mouse wheel by notches (positive: down, toward the end of a
// page) with the pointer over a point of a window, given in the window's
// client coordinates. As with the pointer device, the scroll event goes to
// the toolkit's innermost window under that point and takes the toolkit's
// own way from there: the window under the pointer has it first, and what
// it leaves goes on to the windows around it.
void TurnWheel(wxWindow* window, int x, int y, int notches);
// The same for a sideways turn (a tilted wheel or a touchpad): positive
// notches turn to the right, toward the end of a line.
void TurnWheelSideways(wxWindow* window, int x, int y, int notches);

// Clicks a menu item of a frame's menu bar with the pointer, as a hand
// does: the title of the item's menu, then the item where the toolkit has
// put it in the opened menu. Needs the display's pointer (a
// display of the test's own).
void ClickMenuItem(wxFrame* frame, int id);

// The middle of a child window's tab in the main window, on the screen;
// (-1, -1) while the toolkit shows no tab for it.
wxPoint WindowTabPoint(wxWindow* child);

// Saves a picture of a window, drawn by the window itself (without its
// frame), as a PNG; false when nothing could be drawn.
bool SaveWindowPicture(wxWindow* window, const std::string& path);
// The same picture as an image, for tests that look at its pixels (invalid
// when nothing could be drawn).
wxImage WindowPicture(wxWindow* window);
// The picture of a window of the toolkit's own that is no wx window (the
// print system's dialog), drawn as it is now.
wxImage ToolkitWidgetPicture(void* widget);

// What a file dialog, not yet shown, lists of the given file names under
// the filter it starts on, as the toolkit's own filter decides; label gets
// that filter's name.
std::vector<std::string> FileDialogListing(wxFileDialog& dialog, const std::vector<std::string>& names,
                                           std::string* label);

// Loads the English language module's texts and dialogs as start-up does,
// for a window tested without starting the application; false when the
// module is missing.
bool InstallLanguageModule();

CTavrelApp& App();
// The application's main window; null before start-up and once it is gone.
CMainFrame* MainFrame();

// A trace file (".RTM" or ".HIM") without channels and samples: the header
// record alone, all zero, which the trace documents read as an empty trace.
inline std::string EmptyTraceFile() { return std::string(1570, '\0'); }

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Starts the application; the splash window is closed at once.
  bool Start();
  // Closes the main window and runs the application's exit.
  void ShutDown();
  // Writes a key of "LoaderSetting.INI".
  void WriteSetting(const char* section, const char* key, const char* value);

  testsupport::TestRegistry registry_;
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_;
  CScopedScriptedMessages messages_;
  bool started_ = false;
};

}  // namespace shelltest
