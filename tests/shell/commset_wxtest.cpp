// The communication settings dialog: the time-out list, "INV.SET" as the
// dialog writes it, the connection check and the connection list button.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <cstring>

#include "connectionfile.h"
#include "flexgrid.h"
#include "modalscript.h"
#include "parvio.h"
#include "paths.h"
#include "profile.h"
#include "registry.h"
#include "shell/commsetdlg.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"

namespace {

using shelltest::Control;

// Same start as the command fixture, but TearDown also calls ShutDown explicitly.
class CommSetDlgTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
  }
  void TearDown() override { ShutDown(); }

  std::string SettingsFile() { return registry_.settingsFolder() + "INV.SET"; }
  void WriteSettings(const std::string& line3) {
    testsupport::WriteFile(SettingsFile(), "heading 1\r\nheading 2\r\n" + line3 + "\r\n");
  }
  // Zero-initialized before srvPrd_Set_Rd fills it from INV.SET, so two reads of the same file
  // compare equal byte for byte in the Cancel check below.
  stInvSet Read() {
    stInvSet s{};
    srvPrd_Set_Rd(&s);
    return s;
  }
  // The dialog is modal; the script steps run inside it while the posted command is handled during
  // the 150 pump.
  void OpenDialog() {
    shelltest::PostCommand(frame_, shell::kCmdCommSettings);
    shelltest::Pump(150);
  }

  CMainFrame* frame_ = nullptr;
};

// COM3 shows as port 2, so the port list starts at COM1; 19200 shows as baud 3. After OK the port
// becomes 0, the baud 4 and "300 [ms]" is stored as 300, so time-outs are kept in milliseconds.
// Ticking the check also enables the frame's connection check without a message.
TEST_F(CommSetDlgTest, ControlsShowTheFileAndOkWritesThem) {
  WriteSettings("drive, COM3,19200,2,1.5s,0,0,0,0,1,0");
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommPort)->GetSelection(), 2);
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommBaud)->GetSelection(), 3);
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommFlow)->GetSelection(), 1);
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommRetries)->GetSelection(), 2);
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommTimeout)->GetStringSelection(), "1.5 [s]");
    EXPECT_TRUE(Control<wxRadioButton>(dialog, shell::kCtlCommSerial)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(dialog, shell::kCtlCommCheck)->GetValue());
    // The picture is saved under the artifact folder for inspection.
    shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "shell-communication-settings.png");
    Control<wxChoice>(dialog, shell::kCtlCommPort)->SetSelection(0);
    Control<wxChoice>(dialog, shell::kCtlCommBaud)->SetSelection(4);
    Control<wxChoice>(dialog, shell::kCtlCommTimeout)->SetStringSelection("300 [ms]");
    Control<wxCheckBox>(dialog, shell::kCtlCommCheck)->SetValue(true);
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenDialog();
  stInvSet s = Read();
  EXPECT_EQ(s.portIndex, 0);
  EXPECT_EQ(s.baudIndex, 4);
  EXPECT_EQ(s.retries, 2);
  EXPECT_EQ(s.timeout, 300);
  EXPECT_EQ(s.flowControl, 1);
  EXPECT_EQ(s.usb, 0);
  // The file is rewritten with exactly three lines.
  std::vector<std::string> lines = platform::SplitLines(testsupport::ReadFile(SettingsFile()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "heading 1") << "the file's first line stays";
  EXPECT_EQ(lines[2].substr(0, 6), "drive,") << "and its name";
  EXPECT_TRUE(frame_->GetConnectionCheck().IsEnabled());
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(CommSetDlgTest, MissingFileShowsTheDefaultsAndOkCreatesIt) {
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    // The default time-out of 2 ms is in no entry: the first one.
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommTimeout)->GetSelection(), 0);
    EXPECT_EQ(Control<wxChoice>(dialog, shell::kCtlCommBaud)->GetStringSelection(), "9600");
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenDialog();
  stInvSet s = Read();
  // The first time-out entry is written as 100 ms, so the 2 ms default never survives an OK; baud
  // "9600" is index 2 and retries default to 5.
  EXPECT_EQ(s.timeout, 100);
  EXPECT_EQ(s.baudIndex, 2);
  EXPECT_EQ(s.retries, 5);
  EXPECT_TRUE(messages_->Messages().empty()) << "a file made anew is a good write";
}

// A settings folder that takes no file (here below a plain file, which
// refuses even a user the file system lets write anywhere): OK tells the
// user and the dialog stays, as the connection list does; a folder that
// takes the file again lets OK through.
TEST_F(CommSetDlgTest, OkOnASettingsFolderThatCannotBeWrittenTellsTheUserAndStays) {
  testsupport::TempDir dir;
  // "plain" is a regular file, so a settings folder below it cannot be created.
  testsupport::WriteFile(dir.file("plain"), "not a folder");
  platform::Registry::WriteString(platform::kProgramKey, "SettingPath", dir.file("plain") + "/settings/");
  bool stayed = false;
  shelltest::ModalScript script;
  script.Then([&](wxDialog* dialog) {
    Control<wxChoice>(dialog, shell::kCtlCommTimeout)->SetStringSelection("300 [ms]");
    Control<wxCheckBox>(dialog, shell::kCtlCommCheck)->SetValue(true);
    shelltest::ClickButton(dialog, wxID_OK);
    // ClickButton handles OK at once, so the message and the still-modal state can be checked
    // inside the same step.
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtCommSettingsNotWritten});
    stayed = dialog->IsModal();
    // The picture is taken after pumping so the dialog is drawn with the failed write.
    shelltest::Pump(100);
    shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "shell-communication-settings-not-written.png");
    // The folder takes files again: OK writes and closes.
    platform::Registry::WriteString(platform::kProgramKey, "SettingPath", registry_.settingsFolder());
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenDialog();
  EXPECT_TRUE(stayed) << "the dialog stays open";
  // Only the first OK gave a message; the second wrote silently.
  EXPECT_EQ(messages_->TextIds().size(), 1u);
  // The time-out and check chosen before the failed OK are the ones written by the second.
  EXPECT_EQ(Read().timeout, 300);
  EXPECT_TRUE(frame_->GetConnectionCheck().IsEnabled());
}

TEST_F(CommSetDlgTest, UsbDisablesThePortListsAndOpensTheListForOneStation) {
  WriteSettings("drive, COM2,9600,5,500ms,0,0,0,0,0,0");
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 7, "usb drive"}}, 1);
  stInvSet before = Read();
  int listRows = 0;
  shelltest::ModalScript script;
  // SetValue on a radio button sends no event, so one is built and processed to run the dialog's
  // handler; it disables port, baud and flow but leaves retries enabled.
  script.Then([](wxDialog* dialog) {
    auto* usb = Control<wxRadioButton>(dialog, shell::kCtlCommUsb);
    usb->SetValue(true);
    wxCommandEvent choose(wxEVT_RADIOBUTTON, shell::kCtlCommUsb);
    choose.SetEventObject(usb);
    usb->GetEventHandler()->ProcessEvent(choose);
    for (int id : {shell::kCtlCommPort, shell::kCtlCommBaud, shell::kCtlCommFlow})
      EXPECT_FALSE(dialog->FindWindow(id)->IsEnabled()) << id;
    EXPECT_TRUE(dialog->FindWindow(shell::kCtlCommRetries)->IsEnabled());
    // The connection list button opens a second modal dialog, answered by the next script step
    // before this step clicks Cancel.
    shelltest::ClickButton(dialog, shell::kCtlCommConnections);
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  // Captures this for Read and listRows by reference; a missing grid gives 0 rows, failing the
  // count instead of crashing.
  script.Then([this, &listRows](wxDialog* dialog) {
    // While the list is open the file holds the dialog's settings.
    EXPECT_NE(Read().usb, 0);
    auto* grid = dynamic_cast<platform::ui::FlexGrid*>(dialog->FindWindow(shell::kCtlConnectGrid));
    listRows = grid ? grid->GetRows() : 0;
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenDialog();
  EXPECT_EQ(listRows, 2) << "connection 1 only";
  stInvSet after = Read();
  // Cancel puts back the file read before the dialog, even though the list was opened with the
  // changed settings written.
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "Cancel leaves the settings as they were";
}

TEST_F(CommSetDlgTest, SwitchingTheCheckOffTellsTheUser) {
  // Turns the frame's check on first, so the dialog's box starts ticked.
  frame_->SetConnectionCheck(true, false);
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    auto* check = Control<wxCheckBox>(dialog, shell::kCtlCommCheck);
    EXPECT_TRUE(check->GetValue());
    check->SetValue(false);
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenDialog();
  // Unticking it and pressing OK switches the frame's check off and gives the switched-off text
  // once.
  EXPECT_FALSE(frame_->GetConnectionCheck().IsEnabled());
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnectionCheckOff});
}

TEST_F(CommSetDlgTest, TheListButtonIsOffWhileToolWindowsAreOpen) {
  // A multi monitor open is enough to disable the connection list button.
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtMultiMonitor), nullptr);
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    EXPECT_FALSE(dialog->FindWindow(shell::kCtlCommConnections)->IsEnabled());
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenDialog();
  // No settings were written first, so the absent file shows Cancel created none.
  EXPECT_FALSE(platform::FileExists(SettingsFile())) << "Cancel writes nothing";
}

}  // namespace
