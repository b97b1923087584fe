// Commands posted to the main window reach their handlers, and the services
// other windows call behave as they promise.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "parvio.h"
#include "profile.h"
#include "registry.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/core/appstate.h"
#include "shell/core/shellids.h"
#include "shell/tavrelapp.h"
#include "modalscript.h"
#include "paramedit/prminfodlg.h"
#include "shelltest.h"
#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "stockids.h"

namespace {

using shelltest::App;
using shelltest::PostCommand;
using shelltest::PumpUntil;

// Counts the open documents whose template is the one the application finds for the extension, by
// scanning every document of the document manager. After two drive monitor commands, for example,
// ".MN2" gives 2.
int OpenCount(const char* ext) {
  int count = 0;
  CTavrelDocTemplate* tmpl = App().FindTemplateByExt(ext);
  for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector())
    if (doc->GetDocumentTemplate() == tmpl) ++count;
  return count;
}

// Answers every modal dialog at once and remembers which ones came.
class DialogRecorder : public wxModalDialogHook {
 public:
  // Registering in the constructor and unregistering in the destructor limits the hook to the
  // recorder's scope, so only dialogs shown while it lives are answered and recorded.
  DialogRecorder() { Register(); }
  ~DialogRecorder() override { Unregister(); }
  // Holds one pointer per dialog that came, in order; the tests below only count them.
  std::vector<wxDialog*> seen;
  // Collects, per dialog, the labels of the name, company and version static texts in that order,
  // skipping any the dialog lacks. One about box therefore adds three entries, and a dialog
  // without them adds none.
  std::vector<std::string> labels;

 protected:
  // A hook's Enter that returns anything but wxID_NONE keeps the dialog from showing and makes
  // ShowModal return that value, so each dialog here ends at once as if OK were pressed.
  int Enter(wxDialog* dialog) override {
    seen.push_back(dialog);
    for (int id : {shell::kCtlAboutName, shell::kCtlAboutCompany, shell::kCtlAboutVersion})
      if (auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(id))) labels.push_back(text->GetLabel().utf8_string());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// Writes InitialMenu as 0 before Start so the started shell reads it, then keeps the main frame
// for every test; the ASSERTs stop a test whose shell did not start.
class CommandTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    ASSERT_NE(frame_, nullptr);
  }
  // Posts a command and runs the events until done() holds.
  bool Run(int id, const std::function<bool()>& done) {
    PostCommand(frame_, id);
    // PumpUntil returns whether done() held within the 3000 limit, so a command whose window never
    // opens fails its EXPECT instead of hanging.
    return PumpUntil(done, 3000);
  }
  // Pumps for a fixed 100 and checks nothing; used where the state to check already holds
  // beforehand or where nothing should change.
  void RunCommand(int id) {
    PostCommand(frame_, id);
    shelltest::Pump(100);
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(CommandTest, WindowCommandsOpenTheirKinds) {
  struct Case {
    int command;
    const char* ext;
  };
  const Case cases[] = {
      {shell::kCmdDriveMonitor, ".MN2"}, {shell::kCmdMultiMonitor, ".MUL"}, {shell::kCmdTrialRun, ".TRI"},
      {shell::kCmdRealTrace, ".RTM"},    {shell::kCmdHistTrace, ".HIM"},    {shell::kCmdLauncher, ".MEN"},
  };
  // The lambda captures c by reference, which stays valid while Run pumps; the streamed id names
  // the command that failed.
  for (const Case& c : cases)
    EXPECT_TRUE(Run(c.command, [&] { return OpenCount(c.ext) == 1; })) << c.command;
  // None of the six commands raised a message box.
  EXPECT_TRUE(messages_->Messages().empty());
  // A second drive monitor is another window; a second launcher is not.
  EXPECT_TRUE(Run(shell::kCmdDriveMonitor, [] { return OpenCount(".MN2") == 2; }));
  // RunCommand, not Run: the count is already 1, so waiting for it would prove nothing; the fixed
  // pump gives the command time to open a second launcher if it would.
  RunCommand(shell::kCmdLauncher);
  EXPECT_EQ(OpenCount(".MEN"), 1);
}

// For the real trace the repeat is a different command than the one that opened it; for the
// history trace it is the same one. Both leave one window and give the trace-window-open text
// once.
TEST_F(CommandTest, TraceWindowsOpenOnceEach) {
  struct Case {
    int open, again;
    const char* ext;
  };
  for (const Case& c : {Case{shell::kCmdRealTrace, shell::kCmdRealTraceAlways, ".RTM"},
                        Case{shell::kCmdHistTrace, shell::kCmdHistTrace, ".HIM"}}) {
    // Cleared per case, so each case's text list holds only its own message.
    messages_->Clear();
    RunCommand(c.open);
    EXPECT_EQ(OpenCount(c.ext), 1) << c.ext;
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{}) << c.ext;  // names what came, should one come
    RunCommand(c.again);
    EXPECT_EQ(OpenCount(c.ext), 1) << c.ext;
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtTraceWindowOpen}) << c.ext;
  }
}

TEST_F(CommandTest, NewDataAndTheInformationWindowHaveTheirWindows) {
  // New data has its dialog (cancelled here), the information window is
  // shown and hidden.
  {
    // The script lives only in this block, so it answers only the new data dialog and is gone
    // before the information window is toggled.
    shelltest::ModalScript script;
    messages_->Clear();
    RunCommand(shell::kCmdNewFncData);
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_TRUE(messages_->TextIds().empty());
  }
  messages_->Clear();
  RunCommand(shell::kCmdInfoWindow);
  EXPECT_TRUE(messages_->TextIds().empty());
  // The information window is a global dialog; its command shows it when hidden and hides it when
  // shown.
  ASSERT_NE(g_pPrmInfoDlg, nullptr);
  EXPECT_TRUE(g_pPrmInfoDlg->IsShown());
  RunCommand(shell::kCmdInfoWindow);
  EXPECT_FALSE(g_pPrmInfoDlg->IsShown());
  // The option programs have their dialog.
  DialogRecorder dialogs;
  messages_->Clear();
  RunCommand(shell::kCmdOptionProgram);
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_TRUE(messages_->TextIds().empty());
}

TEST_F(CommandTest, PlatformCommandsReachTheApplication) {
  // File new asks the main window for new function-code data: its dialog
  // (cancelled here).
  {
    shelltest::ModalScript script;
    // Platform command ids go through ToWxId before posting, the same route the shared menus use
    // to reach the application.
    RunCommand(platform::ui::ToWxId(shell::kCmdFileNew));
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_TRUE(messages_->TextIds().empty());
  }
  // File open runs the shared open dialog (cancelled here).
  RunCommand(platform::ui::ToWxId(shell::kCmdFileOpen));
  // The open dialog is answered through messages_, which keeps each file request; "*.fnc" is the
  // name the request carries.
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  EXPECT_EQ(messages_->FileRequests()[0].fileName, "*.fnc");
  // About shows the product values of the registry.
  DialogRecorder dialogs;
  RunCommand(platform::ui::ToWxId(shell::kCmdAppAbout));
  ASSERT_EQ(dialogs.seen.size(), 1u);
}

TEST_F(CommandTest, AboutBoxShowsRegistryValues) {
  DialogRecorder dialogs;
  RunCommand(shell::kCmdAppAbout);
  // With no product values in the registry all three lines stay empty.
  EXPECT_EQ(dialogs.labels, (std::vector<std::string>{"", "", ""})) << "missing values leave their lines empty";
  // After writing Name and Version, the name line gets the "Product: " prefix, the company line
  // stays empty and the version is shown as written.
  platform::Registry::WriteString(platform::kProgramKey, "Name", "Tavrel");
  platform::Registry::WriteString(platform::kProgramKey, "Version", "2.5");
  // Labels accumulate across dialogs, so they are cleared before each showing.
  dialogs.labels.clear();
  RunCommand(shell::kCmdAppAbout);
  EXPECT_EQ(dialogs.labels, (std::vector<std::string>{"Product: Tavrel", "", "2.5"}));
  // Deleting the whole program key also removes SettingPath; without the key the version line
  // falls back to "Version 1.0".
  platform::Registry::DeleteKeyTree(platform::kProgramKey);
  dialogs.labels.clear();
  RunCommand(shell::kCmdAppAbout);
  EXPECT_EQ(dialogs.labels, (std::vector<std::string>{"", "", "Version 1.0"})) << "without the key";
  // The settings folder again, so that closing saves into the test's own.
  platform::Registry::WriteString(platform::kProgramKey, "SettingPath", registry_.settingsFolder());
}

// The tool bar toggles on each command. The connection check toggles too and is saved in
// LoaderSetting.INI under Amp/ConnectionCheck as 1 or 0; the default of -1 would show a missing
// key. Only switching it off gives a message, so one text id comes over the two commands.
TEST_F(CommandTest, ToolBarAndConnectionCheckToggle) {
  ASSERT_TRUE(frame_->GetToolBar()->IsShown());
  RunCommand(shell::kCmdToolBar);
  EXPECT_FALSE(frame_->GetToolBar()->IsShown());
  RunCommand(shell::kCmdToolBar);
  EXPECT_TRUE(frame_->GetToolBar()->IsShown());

  std::string file = registry_.settingsFolder() + "LoaderSetting.INI";
  ASSERT_FALSE(frame_->GetConnectionCheck().IsEnabled());
  RunCommand(shell::kCmdConnectionCheck);
  EXPECT_TRUE(frame_->GetConnectionCheck().IsEnabled());
  EXPECT_EQ(platform::Profile::GetInt(file, "Amp", "ConnectionCheck", -1), 1);
  RunCommand(shell::kCmdConnectionCheck);
  EXPECT_FALSE(frame_->GetConnectionCheck().IsEnabled());
  EXPECT_EQ(platform::Profile::GetInt(file, "Amp", "ConnectionCheck", -1), 0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnectionCheckOff});
}

// With no drive window open the link is granted without a message box; once a drive monitor is
// open each call asks a yes/no warning and returns true only for Yes.
TEST_F(CommandTest, ConfirmLinkInUseAsksOnlyWhenAnotherDriveWindowIsOpen) {
  EXPECT_TRUE(frame_->ConfirmLinkInUse());
  EXPECT_TRUE(messages_->Messages().empty());

  RunCommand(shell::kCmdDriveMonitor);
  EXPECT_TRUE(frame_->IsMonitorOpen());
  // The answer is queued before the call because the message box takes its reply from the queue.
  messages_->QueueAnswer(IDNO);
  EXPECT_FALSE(frame_->ConfirmLinkInUse());
  messages_->QueueAnswer(IDYES);
  EXPECT_TRUE(frame_->ConfirmLinkInUse());
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtLinkInUse, shell::kTxtLinkInUse}));
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_YESNO | MB_ICONWARNING);
}

// Connection 1 is in use and not connected, connection 2 unused and marked connected; the trial
// run turns the first to connected and the second to not connected.
TEST_F(CommandTest, TrialRunMarksStationsInUseConnectedAndKeepsTheMainWindowOpen) {
  CConnectedSetData connections;
  stConnectedSet inUse{1, 5, 0, 0, kConnectionNotConnected, "lift 1"};
  stConnectedSet unused{0, 6, 0, 0, kConnectionConnected, "spare"};
  ASSERT_EQ(connections.setConntectionInf(1, &inUse), 0);
  ASSERT_EQ(connections.setConntectionInf(2, &unused), 0);
  // Written to the file before the command so the trial run reads these records.
  ASSERT_EQ(connections.writeData(), 0);

  RunCommand(shell::kCmdTrialRun);
  // A fresh list read back from the file shows what the trial run wrote, not what the first object
  // holds.
  CConnectedSetData after;
  ASSERT_EQ(after.readData(), 0);
  stConnectedSet record{};
  after.getInformation(1, &record);
  EXPECT_EQ(record.nState, kConnectionConnected);
  after.getInformation(2, &record);
  EXPECT_EQ(record.nState, kConnectionNotConnected);

  ASSERT_TRUE(frame_->IsTrialOpen());
  // A close that is not forced can be refused; the main frame stays and the end-refused text
  // comes.
  frame_->Close(false);
  shelltest::Pump(100);
  ASSERT_EQ(shelltest::MainFrame(), frame_);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtEndRefused});
  // While it is open the trial-run command is disabled.
  wxUpdateUIEvent update(shell::kCmdTrialRun);
  update.SetEventObject(frame_);
  frame_->ProcessWindowEvent(update);
  EXPECT_FALSE(update.GetEnabled());
}

TEST_F(CommandTest, SuspendPollingAndNewDocumentFromDrive) {
  EXPECT_TRUE(frame_->IsPollingOn());
  // Suspending returns false and turns polling off; resuming returns true.
  EXPECT_FALSE(frame_->SuspendPolling(TRUE));
  EXPECT_FALSE(frame_->IsPollingOn());
  EXPECT_TRUE(frame_->SuspendPolling(FALSE));

  // A station number of 0 or more marks another opening from a drive as running, and the call
  // returns -20; with -1, an unknown extension returns -20 as well.
  g_nNewDocReadStation = 3;  // another such opening runs
  EXPECT_EQ(frame_->NewFncFromDrive(1, ".FNC2"), -20);
  g_nNewDocReadStation = -1;
  EXPECT_EQ(frame_->NewFncFromDrive(1, ".XYZ"), -20);
  // Connection 2 reaches the simulated drive of a hubvox of the test's own.
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 256, "Simulator"}}, 2);
  EXPECT_EQ(frame_->NewFncFromDrive(2, ".FNC2"), 0);
  EXPECT_EQ(OpenCount(".FNC2"), 1);
  // A successful opening sets the marker back to -1.
  EXPECT_EQ(g_nNewDocReadStation, -1);
  // The new data, read from the drive, closes with the test without asking.
  for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector()) doc->Modify(false);
}

}  // namespace
