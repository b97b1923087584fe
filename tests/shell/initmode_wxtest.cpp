// The initialization-mode dialog: which modes are offered, and what the
// chosen one writes.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include "shell/mainframe.h"
#include "modalscript.h"
#include "initmodesection.h"
#include "profile.h"
#include "shell/initmodedlg.h"
#include "shell/core/appstate.h"
#include "shell/core/shellids.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

class InitModeTest : public shelltest::ShellTest {
 protected:
  // The setting is written before Start() so the application reads it as it starts. The conceal
  // globals are cleared both in SetUp and in TearDown so that no test inherits levels from
  // another.
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    g_bConcealLevel1 = g_bConcealLevel2 = 0;
  }
  void TearDown() override { g_bConcealLevel1 = g_bConcealLevel2 = 0; }

  // Replaces the section with these keys.
  void Modes(const std::vector<std::pair<std::string, std::string>>& keys) {
    shelltest::WriteInitModes(program_.file("Kemrin.INI"), keys);
  }

  testsupport::ProgramFolderCopy program_;
};

TEST_F(InitModeTest, TheDialogReturnsTheChosenMode) {
  // Mode 1's mask of 10 keeps it hidden while both conceal levels are off, so the list offers two
  // entries.
  Modes({{"NumOfList", "3"}, {"Mode0", "a"}, {"Conceals0", "40"}, {"Mode1", "hidden"}, {"Conceals1", "10"},
         {"Mode2", "b"}, {"Conceals2", "40"}});
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    auto* list = shelltest::Control<wxChoice>(dialog, shell::kCtlInitModeList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetSelection(), 0) << "the first entry is selected";
    // List position 1 is mode 2, so the dialog reports value 2 with kind 4.
    list->SetSelection(1);
    shelltest::ClickButton(dialog, wxID_OK);
  });
  CInitModeDlg dialog(shelltest::MainFrame(), shell::kSetTypeElevator);
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  int kind = 0;
  EXPECT_EQ(dialog.GetSelection(&kind), 2);
  EXPECT_EQ(kind, 4);
}

TEST_F(InitModeTest, AnEmptyListConfirmsNothing) {
  // An empty section gives an empty list. OK is disabled and clicking it leaves the dialog open,
  // so only Cancel ends it, and GetSelection then reports -1.
  Modes({});
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled());
    shelltest::ClickButton(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal()) << "OK does nothing";
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  CInitModeDlg dialog(shelltest::MainFrame(), shell::kSetTypeElevator);
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  int kind = 0;
  EXPECT_EQ(dialog.GetSelection(&kind), -1);
}

}  // namespace
