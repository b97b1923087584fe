// What a new user meets in the main window: its title follows the windows
// that are left, the station pane shows its whole text, messages and the
// splash window come in front, and a request the graph control refuses
// ends in a message instead of ending the program.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/statusbr.h>

#include <chrono>

#include "dispatch/dispatch.h"
#include "modalscript.h"
#include "registry.h"
#include "shell/aboutdlg.h"
#include "shell/core/messageservice.h"
#include "shell/core/shellids.h"
#include "shell/core/statuspanes.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/splashdlg.h"
#include "shell/tavrelapp.h"
#include "shell/wxmessageservice.h"
#include "shelltest.h"

namespace {

using shelltest::App;
using shelltest::PumpUntil;

class MainWindowTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(MainWindowTest, TheTitleFollowsTheWindowsThatAreLeft) {
  const wxString app = wxString::FromUTF8(AppTitle());
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtDriveMonitor), nullptr);
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtMultiMonitor), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetTitle() == app + " - Multi-monitor1"; })) << frame_->GetTitle();
  // File > Close, as the user closes the active window.
  shelltest::PostCommand(frame_, shell::kCmdFileClose);
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetTitle() == app + " - Monitor1"; })) << frame_->GetTitle();
  shelltest::PostCommand(frame_, shell::kCmdFileClose);
  EXPECT_TRUE(PumpUntil([&] { return frame_->GetTitle() == app; })) << "no window is left: " << frame_->GetTitle();
}

TEST_F(MainWindowTest, TheStationPaneShowsEveryStateWhole) {
  wxStatusBar* bar = frame_->GetStatusBar();
  for (int state = shell::kPollNotProbed; state <= shell::kPollBusy + 1; ++state) {
    std::string text = shell::StationPaneText(kConnectionCount - 1, state);
    bar->SetStatusText(wxString::FromUTF8(text), shell::kPaneStation);
    bar->Refresh();
    bar->Update();
    shelltest::Pump(50);
    EXPECT_FALSE(bar->GetField(shell::kPaneStation).IsEllipsized()) << text;
  }
}

TEST_F(MainWindowTest, AMessageBelongsToTheWindowInFront) {
  EXPECT_EQ(shell::FrontWindow(), frame_);
  shelltest::ModalScript script;
  wxWindow* front = nullptr;
  script.Then([&front](wxDialog* dialog) {
    front = shell::FrontWindow();
    shelltest::ClickButton(dialog, wxID_OK);
  });
  CAboutDlg about(frame_);
  about.ShowModal();
  EXPECT_EQ(front, &about) << "a box over a dialog is the dialog's, not the main window's";
  EXPECT_EQ(shell::FrontWindow(), frame_);
}

TEST_F(MainWindowTest, ARefusedGraphControlRequestEndsInAMessage) {
  // An object whose every call fails, as a control in a bad state does.
  class Refusing : public platform::dispatch::DispatchObject {
   public:
    const platform::dispatch::TypeInfo& GetTypeInfo() const override { return info_; }
    platform::dispatch::HRESULT Invoke(platform::dispatch::DISPID, platform::dispatch::InvokeKind, std::span<platform::dispatch::Variant>,
                   platform::dispatch::Variant*) override {
      return platform::dispatch::E_FAIL;
    }
    void DestroyObject() override {}

   private:
    platform::dispatch::TypeInfo info_{"Refusing", {}, {}};
  } control;
  bool after = false;
  frame_->Bind(wxEVT_MENU, [&](wxCommandEvent&) {
    platform::dispatch::InvokeHelper(control, 7, platform::dispatch::InvokeKind::Method,
                                     platform::dispatch::VarType::Empty);
    after = true;
  }, 4711);
  wxCommandEvent command(wxEVT_MENU, 4711);
  EXPECT_NO_THROW(frame_->GetEventHandler()->ProcessEvent(command));
  EXPECT_FALSE(after);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtDispatchFailed});
  EXPECT_EQ(messages_->Messages()[0].request.text,
            "The graph control could not carry out a request (member 7, code 0x80004005). The window stays as it "
            "was.");
}

class SplashTest : public shelltest::ShellTest {};

// The main window comes up again while the splash window shows (the
// launcher opening in it activates it); the splash window stays in front
// all the same, at the default start as with the launcher turned off.
TEST_F(SplashTest, TheSplashWindowStaysInFrontOfTheMainWindowUntilItCloses) {
  for (const char* initialMenu : {"", "0"}) {
    SCOPED_TRACE(std::string("InitialMenu=\"") + initialMenu + "\"");
    if (*initialMenu) WriteSetting("Pelvok", "InitialMenu", initialMenu);
    started_ = true;
    ASSERT_TRUE(App().InitInstance());
    CSplashDlg* splash = CSplashDlg::Active();
    ASSERT_NE(splash, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Without a window manager the main window comes to the top for the
    // moment between its activation and the splash window's raise; a busy
    // machine can show that moment to one look. Covered means the main
    // window stands over the splash window (both shown) at two looks in a
    // row; a window not yet shown covers nothing.
    int covered = 0, looks = 0;
    bool behindBefore = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
      shelltest::Pump(50);
      ++looks;
      const bool behind = shelltest::IsInFrontOf(shelltest::MainFrame(), splash);
      if (behind && behindBefore) ++covered;
      behindBefore = behind;
    }
    EXPECT_EQ(covered, 0) << "the main window covered the splash window in " << covered << " of " << looks << " looks";
    EXPECT_EQ(CSplashDlg::Active(), splash) << "the splash window was still open";
    if (!*initialMenu) {
      EXPECT_TRUE(App().FindTemplateByExt(shell::kExtLauncher)->HasOpenDocument()) << "the launcher opened meanwhile";
    }
    CSplashDlg::CloseActive();
    ShutDown();
  }
}

TEST_F(SplashTest, AClickClosesTheSplashWindowAtOnceAndItsTimerAfterFiveSeconds) {
  WriteSetting("Pelvok", "InitialMenu", "0");
  started_ = true;
  ASSERT_TRUE(App().InitInstance());
  ASSERT_NE(CSplashDlg::Active(), nullptr);
  wxMouseEvent click(wxEVT_LEFT_UP);
  click.SetEventObject(CSplashDlg::Active());
  CSplashDlg::Active()->ProcessWindowEvent(click);
  EXPECT_TRUE(shelltest::PumpUntil([] { return CSplashDlg::Active() == nullptr; }, 1000));

  // Without a click the timer closes it: never before its five seconds,
  // however slowly the machine starts the program.
  ShutDown();
  started_ = true;
  const auto beforeStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(App().InitInstance());
  ASSERT_NE(CSplashDlg::Active(), nullptr);
  EXPECT_TRUE(shelltest::PumpUntil([] { return CSplashDlg::Active() == nullptr; }, 20000));
  EXPECT_GE(std::chrono::steady_clock::now() - beforeStart, std::chrono::milliseconds(shell::kSplashMs));
}

TEST_F(SplashTest, PictureOfTheSplashWindow) {
  WriteSetting("Pelvok", "InitialMenu", "0");
  started_ = true;
  ASSERT_TRUE(App().InitInstance());
  CSplashDlg* splash = CSplashDlg::Active();
  ASSERT_NE(splash, nullptr);
  wxImage picture = shelltest::WindowPicture(splash);
  ASSERT_TRUE(picture.IsOk());
  EXPECT_EQ(picture.GetSize(), wxSize(480, 300)) << "the window is as large as its bitmap";
  EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(testsupport::ArtifactFolder() + "shell-splash.png"), wxBITMAP_TYPE_PNG));
  CSplashDlg::CloseActive();
}

TEST_F(MainWindowTest, PictureOfTheAboutBox) {
  platform::Registry::WriteString(platform::kProgramKey, "Name", "Tavrel inverter drive loader");
  platform::Registry::WriteString(platform::kProgramKey, "Company", "Marvane Elevator Systems");
  platform::Registry::WriteString(platform::kProgramKey, "Version", "Version 2.5.0");
  auto* about = new CAboutDlg(frame_);
  ASSERT_TRUE(about->IsLoaded());
  about->Show();
  // The values are longer than the template's empty lines: they show whole.
  for (int id : {shell::kCtlAboutName, shell::kCtlAboutCompany, shell::kCtlAboutVersion}) {
    wxWindow* line = about->FindWindow(id);
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->GetSize().x, line->GetBestSize().x) << id;
  }
  EXPECT_TRUE(shelltest::SaveWindowPicture(about, testsupport::ArtifactFolder() + "shell-about.png"));
  about->Destroy();
}

}  // namespace
