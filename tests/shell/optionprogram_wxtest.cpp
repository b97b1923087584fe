// The option program dialog starts a program with the arguments as the
// user wrote them and keeps the list of programs started before.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "immutablefolder.h"
#include "modalscript.h"
#include "shell/core/appsettings.h"
#include "shell/core/optionprograms.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shell/optionprogramdlg.h"
#include "shelltest.h"

namespace {

using shelltest::ModalScript;

class OptionProgramTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    // A program in a folder with a blank: it adds each argument it receives
    // to its file on a line of its own, in brackets, so that a second start
    // shows.
    folder_ = dir_.file("My Tools/");
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    program_ = folder_ + "echoargs";
    output_ = dir_.file("args.txt");
    testsupport::WriteFile(program_, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '" + output_ + "'\n");
    ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
  }
  // Runs the dialog from the main window's command with the line typed.
  void RunWith(const std::string& line, bool expectClosed) {
    ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* list = shelltest::Control<wxComboBox>(dialog, shell::kCtlOptionList);
      list->SetValue(wxString::FromUTF8(line));
      shelltest::ClickButton(dialog, wxID_OK);
      if (!expectClosed) {
        EXPECT_TRUE(dialog->IsModal());
        shelltest::ClickButton(dialog, wxID_CANCEL);
      }
    });
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdOptionProgram);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }));
    shelltest::Pump(100);
  }
  std::string Received() {
    for (int i = 0; i < 200 && testsupport::ReadFile(output_).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return testsupport::ReadFile(output_);
  }

  testsupport::TempDir dir_;
  std::string folder_, program_, output_;
};

TEST_F(OptionProgramTest, ProgramReceivesArgumentsWithBlanksAndQuotesAsWritten) {
  RunWith(program_ + " -f \"my file.txt\" say=\"\"hi\"\" 'x y' $HOME", true);
  EXPECT_EQ(Received(), "[-f]\n[my file.txt]\n[say=hi]\n['x]\n[y']\n[$HOME]\n");
  auto entries = shell::ReadOptionPrograms();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, program_);
  EXPECT_EQ(entries[0].args, "-f \"my file.txt\" say=\"\"hi\"\" 'x y' $HOME");
}

TEST_F(OptionProgramTest, MissingProgramGivesTheMessageAndLeavesTheList) {
  WriteSettingInt("OptionFolder", "NumOfList", 1);
  WriteSettingString("OptionFolder", "Path0", program_.c_str());
  WriteSettingString("OptionFolder", "Args0", "-v");
  RunWith(dir_.file("nothing.exe") + " -v", false);
  EXPECT_TRUE(messages_->Saw(shell::kTxtOptionNotStarted));
  auto entries = shell::ReadOptionPrograms();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (shell::OptionProgram{program_, "-v"}));
}

// A program started from a line the list does not hold yet, on a settings
// folder that takes no LoaderSetting.INI: it runs once, the user is told
// that it is not listed, and the dialog closes, so that no second OK starts
// it again; the file is as it was.
TEST_F(OptionProgramTest, AListThatCannotBeWrittenIsToldAndTheDialogCloses) {
  WriteSettingInt("OptionFolder", "NumOfList", 1);
  WriteSettingString("OptionFolder", "Path0", "/opt/other");
  const std::string file = registry_.settingsFolder() + "LoaderSetting.INI";
  const std::string before = testsupport::ReadFile(file);
  {
    testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
    ASSERT_TRUE(readOnly.ok()) << "the settings folder cannot be made read-only";
    RunWith(program_ + " -x", true);
    EXPECT_EQ(Received(), "[-x]\n");
    shelltest::Pump(500);
    EXPECT_EQ(testsupport::ReadFile(output_), "[-x]\n") << "started once";
  }
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtOptionNotRemembered});
  EXPECT_EQ(testsupport::ReadFile(file), before);
  ASSERT_EQ(shell::ReadOptionPrograms().size(), 1u);
}

TEST_F(OptionProgramTest, ListKeepsItsLengthAndOrderAcrossARestart) {
  for (int n = 0; n < 11; ++n) RunWith(program_ + " run" + std::to_string(n), true);
  ShutDown();
  ASSERT_TRUE(Start());
  auto entries = shell::ReadOptionPrograms();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0].args, "run10");  // the eleventh replaced entry 0
  EXPECT_EQ(entries[1].args, "run1");
  EXPECT_EQ(entries[9].args, "run9");

  // The dialog lists them in that order, the first selected.
  ModalScript script;
  script.Then([&](wxDialog* dialog) {
    auto* list = shelltest::Control<wxComboBox>(dialog, shell::kCtlOptionList);
    EXPECT_EQ(list->GetCount(), 10u);
    EXPECT_EQ(list->GetString(0).utf8_string(), program_ + " run10");
    EXPECT_EQ(list->GetSelection(), 0);
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdOptionProgram);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }));
}

TEST_F(OptionProgramTest, BrowseAddsAnExistingProgramOnce) {
  messages_->QueueFile(program_);
  messages_->QueueFile(dir_.file("gone"));
  ModalScript script;
  script.Then([&](wxDialog* dialog) {
    auto* list = shelltest::Control<wxComboBox>(dialog, shell::kCtlOptionList);
    shelltest::ClickButton(dialog, shell::kCtlOptionBrowse);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetValue().utf8_string(), program_);
    shelltest::ClickButton(dialog, shell::kCtlOptionBrowse);  // a file that does not exist
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_TRUE(messages_->Saw(shell::kTxtOptionNotStarted));
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdOptionProgram);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return script.Done(); }));
  EXPECT_TRUE(shell::ReadOptionPrograms().empty());  // nothing started, nothing kept
}

TEST_F(OptionProgramTest, PictureOfTheDialog) {
  for (int n = 0; n < 3; ++n) RunWith(program_ + " --station " + std::to_string(n + 1), true);
  COptionProgramDlg dialog(shelltest::MainFrame());
  ModalScript script;
  script.Then([&](wxDialog* shown) {
    EXPECT_TRUE(shelltest::SaveWindowPicture(shown, testsupport::ArtifactFolder() + "shell-option-programs.png"));
    shelltest::ClickButton(shown, wxID_CANCEL);
  });
  dialog.ShowModal();
}

}  // namespace
