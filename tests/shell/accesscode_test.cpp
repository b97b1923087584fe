// The access codes of the concealed levels: kept as salted hashes in the
// installation's settings, asked for in a masked field.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "modalscript.h"
#include "profile.h"
#include "shell/accesscode.h"
#include "shell/accesscodedlg.h"
#include "shell/mainframe.h"
#include "shell/shellids.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

const std::vector<uint8_t> kSalt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

TEST(AccessCodeTest, HashesMatchOnlyTheCodeAsEntered) {
  std::string stored = shell::MakeAccessCodeHash("4711", kSalt, 50);
  EXPECT_EQ(stored.find("4711"), std::string::npos);
  auto code = shell::ParseAccessCodeHash(stored);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->iterations, 50u);
  EXPECT_TRUE(shell::AccessCodeMatches(*code, "4711"));
  for (const char* wrong : {" 4711", "4711 ", "471", "47110", "", "4712"})
    EXPECT_FALSE(shell::AccessCodeMatches(*code, wrong)) << "'" << wrong << "'";
  // The same code under another salt is another value.
  EXPECT_NE(shell::MakeAccessCodeHash("4711", {9, 9, 9, 9, 9, 9, 9, 9}, 50), stored);
}

TEST(AccessCodeTest, MalformedSettingsGiveNoCode) {
  std::string hash(64, 'a');
  for (const std::string& bad : std::vector<std::string>{"", "4711", "sha256$50$0102030405060708$" + hash,
                          "pbkdf2-sha256$0$0102030405060708$" + hash,
                          "pbkdf2-sha256$1000001$0102030405060708$" + hash, "pbkdf2-sha256$-5$0102030405060708$" + hash,
                          "pbkdf2-sha256$50$01020304$" + hash,  // salt too short
                          "pbkdf2-sha256$50$010203040506070g$" + hash, "pbkdf2-sha256$50$0102030405060708$abcd",
                          "pbkdf2-sha256$50$0102030405060708", "pbkdf2-sha256$50$0102030405060708$" + hash + "$x"})
    EXPECT_FALSE(shell::ParseAccessCodeHash(bad)) << bad;
  EXPECT_TRUE(shell::ParseAccessCodeHash("pbkdf2-sha256$50$0102030405060708$" + hash));
}

TEST(AccessCodeTest, TheSampleInstallationHoldsBothLevels) {
  auto level1 = shell::ReadAccessCode(1);
  auto level2 = shell::ReadAccessCode(2);
  ASSERT_TRUE(level1);
  ASSERT_TRUE(level2);
  EXPECT_TRUE(shell::AccessCodeMatches(*level1, "2468"));
  EXPECT_TRUE(shell::AccessCodeMatches(*level2, "1357"));
  EXPECT_FALSE(shell::AccessCodeMatches(*level1, "1357"));
  EXPECT_FALSE(shell::ReadAccessCode(3));
}

class AccessPromptTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    // Codes of the test's own, quick to hash.
    platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level1",
                             shell::MakeAccessCodeHash("1111", kSalt, 10).c_str());
    platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level2",
                             shell::MakeAccessCodeHash("2222", kSalt, 10).c_str());
    ASSERT_TRUE(Start());
    frame_ = GetMainFrame();
    g_bConcealLevel1 = g_bConcealLevel2 = 0;
  }
  void TearDown() override { g_bConcealLevel1 = g_bConcealLevel2 = 0; }

  // A step that types the text and presses OK (or Cancel).
  static shelltest::ModalScript::Step Type(const std::string& text, int button = wxID_OK) {
    return [text, button](wxDialog* dialog) {
      auto* edit = shelltest::Control<wxTextCtrl>(dialog, shell::kCtlAccessCode);
      if (edit) {
        EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD)) << "the entry is masked";
        edit->SetValue(wxString::FromUTF8(text));
      }
      shelltest::ClickButton(dialog, button);
    };
  }
  void Run(int command) {
    shelltest::PostCommand(frame_, command);
    shelltest::Pump(100);
  }

  testsupport::ProgramFolderCopy program_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AccessPromptTest, TheRightCodeSwitchesTheLevelOnAndAWrongOneOff) {
  shelltest::ModalScript script;
  script.Then(Type("1111")).Then(Type(" 1111")).Then(Type("2222"));
  Run(shell::kCmdConcealLevel1);
  EXPECT_EQ(g_bConcealLevel1, 1);
  EXPECT_TRUE(messages_->Messages().empty());

  Run(shell::kCmdConcealLevel1);
  EXPECT_EQ(g_bConcealLevel1, 0) << "a code with a leading blank is wrong";
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtAccessCodeWrong});

  EXPECT_TRUE(frame_->RequestConcealLevel2());
  EXPECT_EQ(g_bConcealLevel2, 1);
  EXPECT_FALSE(frame_->IsPromptCancelled());
  EXPECT_EQ(script.Opened(), 3);
}

TEST_F(AccessPromptTest, CancelKeepsTheLevel) {
  g_bConcealLevel2 = 1;
  shelltest::ModalScript script;
  script.Then(Type("0000", wxID_CANCEL));
  EXPECT_FALSE(frame_->RequestConcealLevel2());
  EXPECT_TRUE(frame_->IsPromptCancelled());
  EXPECT_EQ(g_bConcealLevel2, 1);
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(AccessPromptTest, ALevelWithoutACodeIsNotAsked) {
  platform::Profile::Write(program_.file("Kemrin.INI"), shell::kAccessCodeSection, "Level1", "1111");
  shelltest::ModalScript script;
  EXPECT_FALSE(frame_->RequestConcealLevel1());
  EXPECT_EQ(script.Opened(), 0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtAccessCodeNotSet});
  EXPECT_EQ(g_bConcealLevel1, 0);
}

}  // namespace
