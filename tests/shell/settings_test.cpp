// The settings and message functions.
#include <gtest/gtest.h>

#include "parvio.h"
#include "paths.h"
#include "profile.h"
#include "resmodule.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "testsupport.h"

namespace {

TEST(SettingsTest, NumbersAreReadTheWayTheWindowsExpect) {
  struct Case {
    const char* text;
    int expected;
  };
  // Leading digits are read and the rest ignored; only empty or blank text gives the default 7,
  // while "abc" and "0x10" give 0, and overflow is clamped to 2147483647.
  const Case cases[] = {{"12abc", 12}, {"", 7}, {"   ", 7}, {"  42", 42}, {"-5", -5}, {"abc", 0},
                        {"0x10", 0},   {"+3", 3}, {"99999999999", 2147483647}};
  // The quotes in the message make empty and blank cases tell apart.
  for (const Case& c : cases) EXPECT_EQ(shell::ParseSettingInt(c.text, 7), c.expected) << '"' << c.text << '"';
}

TEST(SettingsTest, ProgramFilesAreReadWithDefaults) {
  testsupport::ProgramFolderCopy program;
  // Written into the copied program folder's Kemrin.INI, which the Read functions below read.
  platform::Profile::Write(program.file("Kemrin.INI"), "Test", "Number", "12 apples");
  platform::Profile::Write(program.file("Kemrin.INI"), "Test", "Empty", "");
  platform::Profile::Write(program.file("Kemrin.INI"), "Test", "Long", std::string(300, 'x').c_str());
  EXPECT_EQ(ReadAppIniInt("Test", "Number", 5), 12);
  EXPECT_EQ(ReadAppIniInt("Test", "Empty", 5), 5);
  EXPECT_EQ(ReadAppIniInt("Test", "Missing", 5), 5);
  // A 300-character value comes back cut to 199 characters.
  EXPECT_EQ(ReadAppIniString("Test", "Long"), std::string(199, 'x'));
  // A value the test never wrote, so it is read from the copied program file as shipped.
  EXPECT_EQ(ReadAppIniString("TrialRun", "Enable"), "1");

  platform::Profile::Write(platform::NativePath(program.file("IniFile/BasicInfoTable.ini")), "Probe", "Key", "v");
  // The backslashed name is taken relative to the program folder; a missing file gives an empty
  // string.
  EXPECT_EQ(ReadIniString("Probe", "Key", "\\IniFile\\BasicInfoTable.ini"), "v");
  EXPECT_EQ(ReadIniString("Probe", "Key", "nofile.ini"), "");

  char folder[MAX_PATH];
  // Returns 0 even when the buffer is too small: the four-byte buffer gets the first three
  // characters and a terminator.
  EXPECT_EQ(GetExeFolder(folder, sizeof folder), 0);
  EXPECT_EQ(std::string(folder), program.path());
  char tiny[4];
  EXPECT_EQ(GetExeFolder(tiny, sizeof tiny), 0);
  EXPECT_EQ(std::string(tiny), program.path().substr(0, 3));
}

TEST(SettingsTest, UserSettingsGoToTheSettingsFolder) {
  // Points the settings folder at a test folder, where the writes below land in LoaderSetting.INI.
  testsupport::TestRegistry registry;
  EXPECT_TRUE(WriteSettingInt("Display", "MainWndX", -12));
  EXPECT_TRUE(WriteSettingString("Pelvok", "Name", "a b"));
  std::string file = registry.settingsFolder() + "LoaderSetting.INI";
  EXPECT_EQ(platform::Profile::GetString(file, "Display", "MainWndX"), "-12");
  EXPECT_EQ(ReadSettingInt("Display", "MainWndX", 0), -12);
  EXPECT_EQ(ReadSettingString("Pelvok", "Name"), "a b");
  // Nothing was written for InitialMenu, so the default 1 comes back.
  EXPECT_EQ(ReadSettingInt("Pelvok", "InitialMenu", 1), 1);
}

TEST(SettingsTest, CurrentStationComesFromTheConnectionFile) {
  testsupport::TestRegistry registry;
  // -1 while no connection file exists.
  EXPECT_EQ(GetCurrentStationNo(), -1) << "no connection file";
  CConnectedSetData connections;
  stConnectedSet record{1, 12, 0, 0, kConnectionUnknown, "lift"};
  // Record 3 is set and chosen as the current connection; the number is only read back after
  // writeData saves the file.
  ASSERT_EQ(connections.setConntectionInf(3, &record), 0);
  ASSERT_EQ(connections.setConnectionNo(3), 0);
  ASSERT_EQ(connections.writeData(), 0);
  EXPECT_EQ(GetCurrentStationNo(), 3);
}

// The message functions need no window: the language module's texts and
// a scripted message service are enough.
class MessageTest : public ::testing::Test {
 protected:
  // Saves the installed language module and installs res001.DLL; the destructor puts the saved one
  // back so other tests keep theirs.
  MessageTest() : previous_(platform::InstalledLanguageModule()) {
    platform::InstallLanguageModule(platform::ResourceModule::Load("res001.DLL"));
  }
  ~MessageTest() override { platform::InstallLanguageModule(previous_); }
  // False when res001.DLL could not be loaded.
  bool Start() { return platform::InstalledLanguageModule() != nullptr; }

  std::shared_ptr<platform::ResourceModule> previous_;
  CScopedScriptedMessages messages_;
};

TEST_F(MessageTest, MessagesComeThroughTheServiceWithTheirTexts) {
  ASSERT_TRUE(Start());
  // Whatever type is passed, the box is an OK box with an information icon, answers IDOK and beeps
  // once.
  EXPECT_EQ(InfoBoxId(shell::kTxtAlreadyRunning, MB_YESNO), IDOK);
  const MessageRequest& info = messages_->Messages().back().request;
  EXPECT_EQ(info.text, "Tavrel is already running.");
  EXPECT_EQ(info.type, MB_OK | MB_ICONINFORMATION) << "the type argument is not used";
  EXPECT_EQ(messages_->Beeps(), 1);
  // An id with no text still shows a box, with an empty text.
  EXPECT_EQ(InfoBoxId(99999), IDOK);
  EXPECT_EQ(messages_->Messages().back().request.text, "") << "a missing text shows an empty message";
}

TEST_F(MessageTest, ErrorBoxesShowNothingForSuccessAndUserStop) {
  ASSERT_TRUE(Start());
  // Codes 0 and -31 show nothing and return 0, with or without detail.
  EXPECT_EQ(ErrorBox(0), 0);
  EXPECT_EQ(ErrorBox(-31), 0);
  EXPECT_EQ(ErrorBoxDetail(-31, "x"), 0);
  EXPECT_TRUE(messages_->Messages().empty());

  // A known code's text comes from srvPrd_ErrString_Get; an unknown code such as -9901 shows
  // "Error -9901".
  EXPECT_EQ(ErrorBox(-14), IDOK);
  EXPECT_EQ(messages_->Messages().back().request.statusCode, -14);
  char text[600] = "";
  ASSERT_EQ(srvPrd_ErrString_Get(-14, sizeof text, text), 0);
  EXPECT_EQ(messages_->Messages().back().request.text, text) << "the text of the parameter library";
  ErrorBox(-9901);
  EXPECT_EQ(messages_->Messages().back().request.text, "Error -9901");
  EXPECT_EQ(messages_->Messages().back().request.type, MB_OK | MB_ICONINFORMATION);

  std::string base = shell::ErrorText(-14);
  // Empty detail adds one newline; other detail adds a blank line and the detail in parentheses; a
  // 700-character detail leaves a text cut to 599 characters.
  ErrorBoxDetail(-14, "");
  EXPECT_EQ(messages_->Messages().back().request.text, base + "\n");
  ErrorBoxDetail(-14, "COM1");
  EXPECT_EQ(messages_->Messages().back().request.text, base + "\n\n(COM1)");
  ErrorBoxDetail(-14, std::string(700, 'd'));
  EXPECT_EQ(messages_->Messages().back().request.text.size(), 599u);
}

TEST_F(MessageTest, AnErrorBoxRefreshesTheStationPaneFirst) {
  int refreshed = 0;
  // The hook runs before every box call, code 0 included; it is reset afterwards because the
  // lambda refers to a local that goes away.
  shell::SetBeforeErrorBox([&] { ++refreshed; });
  ErrorBox(0);
  ErrorBox(-14);
  ErrorBoxDetail(-14, "COM1");
  shell::SetBeforeErrorBox(nullptr);
  EXPECT_EQ(refreshed, 3) << "also for a code without a message";
}

// How a box left with a button or with Escape answers: Escape never
// confirms.
TEST(MessageAnswerTest, EscapeNeverConfirms) {
  using shell::BoxExit;
  struct Case {
    UINT type;
    BoxExit exit;
    int answer;
  };
  // Escape gives No, Cancel or Abort as the box type has them, and OK only for an OK box; the icon
  // bits or'ed in below do not change the answer.
  const Case cases[] = {
      {MB_YESNO, BoxExit::kEscape, IDNO},        {MB_YESNO, BoxExit::kYes, IDYES},
      {MB_YESNO, BoxExit::kNo, IDNO},            {MB_OKCANCEL, BoxExit::kEscape, IDCANCEL},
      {MB_OKCANCEL, BoxExit::kOk, IDOK},         {MB_YESNOCANCEL, BoxExit::kEscape, IDCANCEL},
      {MB_RETRYCANCEL, BoxExit::kEscape, IDCANCEL}, {MB_ABORTRETRYIGNORE, BoxExit::kEscape, IDABORT},
      {MB_OK, BoxExit::kEscape, IDOK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::AnswerOf(c.type | MB_ICONWARNING, c.exit), c.answer) << c.type << " " << static_cast<int>(c.exit);

  // The queued Escape answers the first box with IDNO; the second, unscripted, gets the default
  // button, IDYES.
  CScriptedMessageService scripted;
  scripted.QueueEscape();
  EXPECT_EQ(scripted.ShowMessage({"go on?", "", MB_YESNO}), IDNO);
  EXPECT_EQ(scripted.ShowMessage({"go on?", "", MB_YESNO}), IDYES) << "unscripted: the default button";
}

}  // namespace
