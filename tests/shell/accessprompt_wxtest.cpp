// The access-code prompt: asked for in a masked field before a concealed
// level is switched on.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "modalscript.h"
#include "profile.h"
#include "shell/accesscodedlg.h"
#include "shell/core/accesscode.h"
#include "shell/core/appstate.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

const std::vector<uint8_t> kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class AccessPromptTest : public shelltest::ShellTest {
 protected:
  // The codes are written before Start, with 10 iterations so hashing them takes little time.
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    // Codes of the test's own, quick to hash.
    platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level1",
                             shell::MakeAccessCodeHash("1111", kSalt, 10).c_str());
    platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level2",
                             shell::MakeAccessCodeHash("2222", kSalt, 10).c_str());
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    // Both levels are cleared after start-up, so each test begins with them off.
    g_bConcealLevel1 = g_bConcealLevel2 = 0;
  }
  // Clearing them again keeps a level switched on here from reaching the next test.
  void TearDown() override { g_bConcealLevel1 = g_bConcealLevel2 = 0; }

  // A step that types the text and presses OK (or Cancel).
  static shelltest::ModalScript::Step Type(const std::string& text, int button = wxID_OK) {
    // The step captures its arguments by value because it runs later, when the dialog opens. The
    // button is pressed even if the field is not found, so the dialog is still ended.
    return [text, button](wxDialog* dialog) {
      auto* edit = shelltest::Control<wxTextCtrl>(dialog, shell::kCtlAccessCode);
      if (edit) {
        EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD)) << "the entry is masked";
        edit->SetValue(wxString::FromUTF8(text));
      }
      shelltest::ClickButton(dialog, button);
    };
  }
  // Pumping for 100 ms lets the prompt, its scripted step and any message all happen before the
  // test checks anything.
  void Run(int command) {
    shelltest::PostCommand(frame_, command);
    shelltest::Pump(100);
  }

  testsupport::ProgramFolderCopy program_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AccessPromptTest, TheRightCodeSwitchesTheLevelOnAndAWrongOneOff) {
  shelltest::ModalScript script;
  // The steps are taken in order, one per prompt. The first two answer the two menu commands for
  // level 1, and the third answers RequestConcealLevel2.
  script.Then(Type("1111")).Then(Type(" 1111")).Then(Type("2222"));
  Run(shell::kCmdConcealLevel1);
  EXPECT_EQ(g_bConcealLevel1, 1);
  EXPECT_TRUE(messages_->Messages().empty());

  // A wrong code entered while level 1 is on switches it off and reports kTxtAccessCodeWrong.
  Run(shell::kCmdConcealLevel1);
  EXPECT_EQ(g_bConcealLevel1, 0) << "a code with a leading blank is wrong";
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtAccessCodeWrong});

  // The direct call returns true when the code is accepted.
  EXPECT_TRUE(frame_->RequestConcealLevel2());
  EXPECT_EQ(g_bConcealLevel2, 1);
  EXPECT_FALSE(frame_->IsPromptCancelled());
  EXPECT_EQ(script.Opened(), 3);
}

TEST_F(AccessPromptTest, CancelKeepsTheLevel) {
  g_bConcealLevel2 = 1;
  shelltest::ModalScript script;
  // Cancel returns false and marks the prompt as cancelled. The level keeps its earlier value, and
  // no message is shown.
  script.Then(Type("0000", wxID_CANCEL));
  EXPECT_FALSE(frame_->RequestConcealLevel2());
  EXPECT_TRUE(frame_->IsPromptCancelled());
  EXPECT_EQ(g_bConcealLevel2, 1);
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(AccessPromptTest, ALevelWithoutACodeIsNotAsked) {
  // Plain "1111" is not a valid hash, so the level counts as having no code. No prompt opens,
  // kTxtAccessCodeNotSet is reported and the level stays off.
  platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level1", "1111");
  shelltest::ModalScript script;
  EXPECT_FALSE(frame_->RequestConcealLevel1());
  EXPECT_EQ(script.Opened(), 0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtAccessCodeNotSet});
  EXPECT_EQ(g_bConcealLevel1, 0);
}

}  // namespace
