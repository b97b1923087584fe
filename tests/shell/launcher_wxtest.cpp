// The launcher menu in the running application: its buttons post their
// tasks' commands to the main window, the check box decides whether the
// next start opens it (and a settings folder that does not take the choice
// is told), the file commands are off while it is active, and the empty
// window that Esc leaves closes as any child window does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>

#include "immutablefolder.h"
#include "profile.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/easymenudlg.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shell/uieeasymenuview.h"
#include "shelltest.h"
#include "stockids.h"
#include "testsupport.h"

namespace {

using shelltest::App;
using shelltest::PumpUntil;

CTavrelDocTemplate* LauncherKind() { return App().FindTemplateByExt(shell::kExtLauncher); }

CUieEasyMenuView* LauncherView() {
  wxDocument* doc = LauncherKind() ? LauncherKind()->FirstDocument() : nullptr;
  return doc ? dynamic_cast<CUieEasyMenuView*>(doc->GetFirstView()) : nullptr;
}

CEasyMenuDlg* Panel() { return LauncherView() ? LauncherView()->GetPanel() : nullptr; }

void Press(wxWindow* panel, int controlId) {
  wxWindow* button = panel->FindWindow(controlId);
  ASSERT_TRUE(button) << controlId;
  wxCommandEvent press(wxEVT_BUTTON, controlId);
  press.SetEventObject(button);
  button->ProcessWindowEvent(press);
}

// The enabled state File > Close shows when its menu opens.
bool CloseIsOffered(wxFrame* frame) {
  wxMenuItem* item = frame->GetMenuBar()->FindItem(wxID_CLOSE);
  if (!item || !item->GetMenu()) return false;
  item->GetMenu()->UpdateUI(frame);
  return item->IsEnabled();
}

class LauncherWindowTest : public shelltest::ShellTest {
 protected:
  // Starts with the launcher, as a fresh installation does.
  void StartWithLauncher() {
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    ASSERT_TRUE(PumpUntil([] { return Panel() != nullptr; }));
  }
  // The commands that reach the main window, kept from their handlers.
  void RecordCommands() {
    frame_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands_.push_back(platform::ui::FromWxId(e.GetId())); });
  }
  CMainFrame* frame_ = nullptr;
  std::vector<int> commands_;
};

TEST_F(LauncherWindowTest, EachButtonPostsItsTaskToTheMainWindow) {
  StartWithLauncher();
  frame_->SetTrialRunEnabled(true);
  RecordCommands();
  const int buttons[] = {11005, 11012, 11013, 11014, 11015, 11016, 11017, 11018, 11019, 11020};
  const int commands[] = {18776, 12291, 32928, 18772, 32923, 10852, 18815, 18775, 32924, 57665};
  for (int i = 0; i < 10; ++i) {
    commands_.clear();
    Press(Panel(), buttons[i]);
    EXPECT_TRUE(PumpUntil([&] { return !commands_.empty(); }, 2000)) << buttons[i];
    EXPECT_EQ(commands_, std::vector<int>{commands[i]}) << "button " << buttons[i];
  }
}

TEST_F(LauncherWindowTest, ButtonsOpenTheWindowsAndExitEndsTheApplication) {
  StartWithLauncher();
  Press(Panel(), 11012);  // drive monitor
  EXPECT_TRUE(PumpUntil([] { return App().FindTemplateByExt(shell::kExtDriveMonitor)->HasOpenDocument(); }));
  // Without the installation's trial run: the message, and no window.
  frame_->SetTrialRunEnabled(false);
  Press(Panel(), 11016);
  shelltest::Pump(200);
  EXPECT_TRUE(messages_->Saw(shell::kTxtTrialRunNotEnabled));
  EXPECT_FALSE(App().FindTemplateByExt(shell::kExtTrialRun)->HasOpenDocument());

  Press(Panel(), 11020);  // exit
  EXPECT_TRUE(PumpUntil([] { return shelltest::MainFrame() == nullptr; }));
}

TEST_F(LauncherWindowTest, CheckBoxDecidesWhetherTheNextStartOpensTheLauncher) {
  StartWithLauncher();
  auto* box = dynamic_cast<wxCheckBox*>(Panel()->FindWindow(shell::kCtlLauncherNoStart));
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->GetValue());  // "InitialMenu" is 1 by default
  EXPECT_EQ(Panel()->LabelText(8), "Option programs");
  EXPECT_EQ(Panel()->LabelText(0), "New function-code data");
  box->SetValue(true);
  Press(Panel(), wxID_OK);
  EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
  EXPECT_EQ(ReadSettingInt("Pelvok", "InitialMenu", 1), 0);

  ShutDown();
  ASSERT_TRUE(Start());
  shelltest::Pump(300);
  EXPECT_FALSE(LauncherKind()->HasOpenDocument());

  // Opened by its command, the box starts ticked; OK with it cleared writes 1.
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdLauncher);
  ASSERT_TRUE(PumpUntil([] { return Panel() != nullptr; }));
  box = dynamic_cast<wxCheckBox*>(Panel()->FindWindow(shell::kCtlLauncherNoStart));
  EXPECT_TRUE(box->GetValue());
  box->SetValue(false);
  Press(Panel(), wxID_OK);
  EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
  EXPECT_EQ(ReadSettingInt("Pelvok", "InitialMenu", 0), 1);
}

TEST_F(LauncherWindowTest, EscapeRemovesThePanelAndLeavesTheWindow) {
  StartWithLauncher();
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  Panel()->ProcessWindowEvent(escape);
  EXPECT_TRUE(PumpUntil([] { return Panel() == nullptr; }));
  EXPECT_TRUE(LauncherKind()->HasOpenDocument());
  EXPECT_EQ(ReadSettingInt("Pelvok", "InitialMenu", 5), 5);  // nothing written
}

// Ticked "Do not show this menu" and OK (its button, or Enter from the
// check box) on a settings folder that takes no file: the user is told, the
// panel stays with the box showing the choice that holds (not ticked) and
// the file is as it was, so that OK then closes without a word; once the
// folder takes files again, the box ticked and OK write the choice.
TEST_F(LauncherWindowTest, AChoiceTheSettingsFolderDoesNotTakeIsToldAndThePanelStays) {
  WriteSetting("Display", "MainWndW", "800");
  const std::string file = registry_.settingsFolder() + "LoaderSetting.INI";
  for (const bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "OK button");
    StartWithLauncher();
    messages_->Clear();
    auto* box = dynamic_cast<wxCheckBox*>(Panel()->FindWindow(shell::kCtlLauncherNoStart));
    ASSERT_TRUE(box);
    const std::string before = testsupport::ReadFile(file);
    {
      testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
      ASSERT_TRUE(readOnly.ok()) << "the settings folder cannot be made read-only";
      box->SetFocus();
      box->SetValue(true);
      if (byEnter) shelltest::PressKey(frame_, WXK_RETURN);
      else Press(Panel(), wxID_OK);
      shelltest::Pump(200);
      EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtProgramSettingsNotWritten});
      ASSERT_NE(Panel(), nullptr) << "the panel stays";
      EXPECT_TRUE(Panel()->IsShown());
      EXPECT_FALSE(Panel()->IsNoStartTicked()) << "the box shows the choice that holds";
      EXPECT_FALSE(box->GetValue());
      EXPECT_EQ(testsupport::ReadFile(file), before);
      if (!byEnter)
        shelltest::SaveWindowPicture(LauncherView()->GetFrame(),
                                     testsupport::ArtifactFolder() + "shell-launcher-not-written.png");
      // OK once more changes nothing and says nothing: the box and the file
      // agree.
      Press(Panel(), wxID_OK);
      EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
      EXPECT_EQ(messages_->TextIds().size(), 1u);
      EXPECT_EQ(testsupport::ReadFile(file), before);
    }
    shelltest::PostCommand(frame_, shell::kCmdLauncher);
    ASSERT_TRUE(PumpUntil([] { return Panel() != nullptr; }));
    box = dynamic_cast<wxCheckBox*>(Panel()->FindWindow(shell::kCtlLauncherNoStart));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->GetValue());
    box->SetValue(true);
    Press(Panel(), wxID_OK);
    EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
    EXPECT_EQ(ReadSettingInt("Pelvok", "InitialMenu", 1), 0);
    EXPECT_EQ(messages_->TextIds().size(), 1u);
    ShutDown();
    WriteSetting("Pelvok", "InitialMenu", "1");
  }
}

// A read-only folder that already holds the choice loses nothing: OK
// closes without a word.
TEST_F(LauncherWindowTest, AChoiceTheFileAlreadyHoldsNeedsNoWrite) {
  WriteSetting("Pelvok", "InitialMenu", "1");
  StartWithLauncher();
  testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
  ASSERT_TRUE(readOnly.ok());
  Press(Panel(), wxID_OK);
  EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
  EXPECT_TRUE(messages_->TextIds().empty());
}

// Esc leaves the launcher window empty: File > Close is offered again, and
// the window closes by it (the menu) and by its keys, Ctrl+W and Ctrl+F4, as
// any child window does; the launcher's command then opens a whole
// launcher again.
TEST_F(LauncherWindowTest, TheEmptyWindowEscLeavesClosesAsAnyChildWindow) {
  StartWithLauncher();
  const std::vector<std::pair<const char*, std::function<void()>>> routes = {
      {"File > Close",
       [this] {
         wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
         close.SetEventObject(frame_);
         frame_->ProcessWindowEvent(close);
       }},
      {"Ctrl+W", [this] { shelltest::PressControlKey(frame_, 'w'); }},
      {"Ctrl+F4", [this] { shelltest::PressKey(frame_, WXK_F4, true); }},
  };
  for (const auto& [name, close] : routes) {
    SCOPED_TRACE(name);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(CloseIsOffered(frame_)) << "nothing to close while the panel is there";
    if (std::string(name) != "File > Close") {
      close();
      shelltest::Pump(200);
      EXPECT_NE(Panel(), nullptr) << "the key does nothing while File > Close is not offered";
    }
    shelltest::PressKey(frame_, WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([] { return Panel() == nullptr; }));
    ASSERT_TRUE(LauncherKind()->HasOpenDocument());
    for (int id : {wxID_SAVE, wxID_SAVEAS, wxID_PRINT, wxID_PREVIEW}) {
      wxUpdateUIEvent update(id);
      frame_->ProcessWindowEvent(update);
      EXPECT_FALSE(update.GetEnabled()) << id;
    }
    // The key as the user presses it next, without opening the menu first.
    close();
    EXPECT_TRUE(PumpUntil([] { return !LauncherKind()->HasOpenDocument(); }));
    shelltest::PostCommand(frame_, shell::kCmdLauncher);
    ASSERT_TRUE(PumpUntil([] { return Panel() != nullptr; }));
  }
  EXPECT_TRUE(messages_->TextIds().empty());
}

TEST_F(LauncherWindowTest, FileCommandsAreOffWhileTheLauncherIsActive) {
  StartWithLauncher();
  for (int id : {wxID_CLOSE, wxID_SAVE, wxID_SAVEAS, wxID_PAGE_SETUP, wxID_PRINT_SETUP, wxID_PRINT, wxID_PREVIEW}) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(frame_);
    frame_->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetSetEnabled()) << id;
    EXPECT_FALSE(update.GetEnabled()) << id;
  }
  // New and Open keep their state from elsewhere.
  wxUpdateUIEvent open(wxID_OPEN);
  frame_->ProcessWindowEvent(open);
  EXPECT_FALSE(open.GetSetEnabled() && !open.GetEnabled());
}

TEST_F(LauncherWindowTest, PictureOfTheLauncher) {
  StartWithLauncher();
  wxWindow* window = LauncherView()->GetFrame();
  ASSERT_TRUE(window);
  EXPECT_TRUE(shelltest::SaveWindowPicture(window, testsupport::ArtifactFolder() + "shell-launcher.png"));
}

}  // namespace
