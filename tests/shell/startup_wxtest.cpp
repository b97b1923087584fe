// Start-up of the application under a virtual display.
#include <gtest/gtest.h>

#include <filesystem>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "lockfile.h"
#include "profile.h"
#include "registry.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shell/splashdlg.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "textfile.h"

namespace {

using shelltest::App;
using shelltest::PumpUntil;

// Zero when there is no document manager, as after a refused start.
int OpenDocuments() { return App().GetDocManager() ? static_cast<int>(App().GetDocManager()->GetDocumentsVector().size()) : 0; }

class StartupTest : public shelltest::ShellTest {};

TEST_F(StartupTest, StartsWithMainWindowMenusAndLauncher) {
  // Calls InitInstance directly rather than Start, because Start closes the splash window that
  // this test checks for; started_ is set afterwards so that the fixture still shuts down.
  ASSERT_TRUE(App().InitInstance());
  started_ = true;
  EXPECT_NE(CSplashDlg::Active(), nullptr) << "the splash window shows while the program starts";
  CSplashDlg::CloseActive();

  CMainFrame* frame = shelltest::MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Zelvar Loader for Ravo");
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  EXPECT_NE(frame->GetMenuBar()->FindItem(shell::kCmdDriveMonitor), nullptr);
  EXPECT_NE(frame->GetMenuBar()->FindItem(wxID_OPEN), nullptr);
  ASSERT_NE(frame->GetToolBar(), nullptr);
  EXPECT_NE(frame->GetToolBar()->FindById(shell::kCmdRealTraceAlways), nullptr);
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 3);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(shell::kPaneStation), "No.1 Not checked");

  EXPECT_NE(App().GetWorkBuffer(), nullptr);
  EXPECT_EQ(App().GetLangDllName(), "res001.DLL");
  EXPECT_EQ(App().IsTrialRunEnabled(), 1);
  char name[20] = "";
  int enabled = 0;
  EXPECT_EQ(App().GetInverterTypeCount(), 1);
  EXPECT_EQ(App().GetInverterType(0, name, &enabled), 1);
  EXPECT_STREQ(name, "RAVO");
  EXPECT_EQ(enabled, 1);
  // Index 1 returns 0, because the list holds one inverter type.
  EXPECT_EQ(App().GetInverterType(1, name, &enabled), 0);

  // "InitialMenu" defaults to 1: the launcher command was posted.
  EXPECT_TRUE(PumpUntil([] { return App().FindTemplateByExt(".MEN")->HasOpenDocument(); }));
  // Nothing was shown to the user during the start.
  EXPECT_TRUE(messages_->Messages().empty());

  // The parameter file type is registered with the module's icon.
  std::string icon;
  EXPECT_TRUE(platform::Registry::ReadString("HKEY_CLASSES_ROOT\\Tavrel.Fnc2\\DefaultIcon", "@", icon));
  EXPECT_TRUE(icon.ends_with("res001.DLL,4")) << icon;
}

TEST_F(StartupTest, InitialMenuOffOpensNothing) {
  // With InitialMenu at 0 no launcher command is posted; the 200 ms pump gives any posted command
  // time to open a document.
  WriteSetting("Pelvok", "InitialMenu", "0");
  ASSERT_TRUE(Start());
  shelltest::Pump(200);
  EXPECT_EQ(OpenDocuments(), 0);
}

TEST_F(StartupTest, SecondInstanceIsRefused) {
  // Holding the instance mutex makes Start fail before any main window exists, with
  // kTxtAlreadyRunning as its only message.
  platform::NamedMutex first(shell::kInstanceMutex);
  ASSERT_TRUE(first.TryAcquire());
  EXPECT_FALSE(Start());
  EXPECT_EQ(shelltest::MainFrame(), nullptr);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtAlreadyRunning});
  first.Release();
  // Once the first instance has gone, the program starts.
  messages_->Clear();
  // The failed Start left started_ set, so ShutDown must run ExitInstance before the second Start.
  ShutDown();
  EXPECT_TRUE(Start());
}

TEST_F(StartupTest, MissingLanguageModuleShowsLoadErrorAndEndsBeforeAnyWindow) {
  platform::Registry::WriteNumber(platform::kProgramKey, "Country", 2);
  // The dialogs and menus of an earlier start in this process must not help.
  delete wxXmlResource::Set(new wxXmlResource);
  EXPECT_FALSE(Start());
  EXPECT_EQ(shelltest::MainFrame(), nullptr);
  ASSERT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(messages_->Messages()[0].request.text, "The Resource DLL(res002.DLL) is not found");
  EXPECT_EQ(CSplashDlg::Active(), nullptr);
}

TEST_F(StartupTest, TemplatesAreFoundByExtension) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* ext;
    int resourceId;
    bool windowOnly;
  };
  // Extensions are written in mixed case, so a match succeeds whatever the case; every window-only
  // template is expected to be hidden and every other one visible.
  const Case cases[] = {
      {".FNC2", shell::kTplParameter, false},   {".rtm", shell::kTplRealTrace, false},
      {".HIM", shell::kTplHistTrace, false},    {".Mn2", shell::kTplDriveMonitor, true},
      {".TRI", shell::kTplTrialRun, true},      {".MUL", shell::kTplMultiMonitor, true},
      {".men", shell::kTplLauncher, true},
  };
  for (const Case& c : cases) {
    CTavrelDocTemplate* tmpl = App().FindTemplateByExt(c.ext);
    ASSERT_NE(tmpl, nullptr) << c.ext;
    EXPECT_EQ(tmpl->GetResourceId(), c.resourceId) << c.ext;
    EXPECT_EQ(tmpl->IsWindowOnly(), c.windowOnly) << c.ext;
    EXPECT_EQ(tmpl->IsVisible(), !c.windowOnly) << c.ext;
  }
  // Neither a prefix of ".FNC2" nor the empty string matches, and there are exactly the seven
  // templates of the table.
  EXPECT_EQ(App().FindTemplateByExt(".FNC"), nullptr);
  EXPECT_EQ(App().FindTemplateByExt(""), nullptr);
  EXPECT_EQ(App().GetDocManager()->GetTemplatesVector().size(), 7u);
  EXPECT_EQ(App().FindTemplateByExt(".RTM")->GetDocString(CTavrelDocTemplate::kFilterName),
            "Real-time trace files (*.rtm)");
}

TEST_F(StartupTest, PlacementIsSavedAtCloseAndRestoredAtStart) {
  // The size written here is restored at start; after the window is resized to 640 x 480, the
  // close writes that size back and a zoomed flag of 0.
  WriteSetting("Pelvok", "InitialMenu", "0");
  WriteSetting("Display", "MainWndX", "40");
  WriteSetting("Display", "MainWndY", "30");
  WriteSetting("Display", "MainWndW", "700");
  WriteSetting("Display", "MainWndH", "500");
  ASSERT_TRUE(Start());
  CMainFrame* frame = shelltest::MainFrame();
  EXPECT_EQ(frame->GetSize(), wxSize(700, 500));
  frame->SetSize(60, 50, 640, 480);
  shelltest::Pump(100);
  ShutDown();
  std::string file = registry_.settingsFolder() + "LoaderSetting.INI";
  EXPECT_EQ(platform::Profile::GetInt(file, "Display", "MainWndZoomed", -1), 0);
  EXPECT_EQ(platform::Profile::GetInt(file, "Display", "MainWndW", -1), 640);
  EXPECT_EQ(platform::Profile::GetInt(file, "Display", "MainWndH", -1), 480);
}

// A settings file larger than any settings file: the program starts with
// its defaults, tells the user, and its close writes nothing over the file.
TEST_F(StartupTest, ASettingsFileTooLargeIsToldAndKept) {
  WriteSetting("Pelvok", "InitialMenu", "0");
  const std::string file = registry_.settingsFolder() + "LoaderSetting.INI";
  // Extending the file past the limit pads it with zero bytes after the "[Pelvok]" section just
  // written, so the checks below show that the close wrote neither a new size nor a new heading.
  std::filesystem::resize_file(file, platform::kSettingsFileLimit + 1);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(PumpUntil([&] { return messages_->Saw(shell::kTxtSettingsFileTooLarge); }));
  ShutDown();
  EXPECT_EQ(std::filesystem::file_size(file), platform::kSettingsFileLimit + 1);
  EXPECT_EQ(testsupport::ReadFile(file).substr(0, 8), "[Pelvok]");
}

// The connection list and the serial settings are read by the parameter
// library, on the polling worker at every poll: one too large is told once
// all the same, and the program starts with the list missing or the
// settings' defaults, polling through a manager of its own.
struct TooLargeLinkFile {
  const char* name;
  const char* stationPane;  // once polled
};

void PrintTo(const TooLargeLinkFile& c, std::ostream* os) { *os << c.name; }

class TooLargeLinkFileTest : public shelltest::ShellTest, public testing::WithParamInterface<TooLargeLinkFile> {
 protected:
  void TearDown() override { ShutDown(); }  // while hubvox still runs
  // Counts every kTxtSettingsFileTooLarge message seen, so a second report would make the count 2.
  int Told() {
    int told = 0;
    for (uint32_t id : messages_->TextIds()) told += id == shell::kTxtSettingsFileTooLarge;
    return told;
  }
  // A copy of the program folder, so that Kemrin.INI can be written without touching the installed
  // one.
  testsupport::ProgramFolderCopy program_;
  testsupport::HubvoxProcess hubvox_;
};

TEST_P(TooLargeLinkFileTest, IsToldOnceAndKept) {
  ASSERT_TRUE(hubvox_.started());
  WriteSetting("Pelvok", "InitialMenu", "0");
  WriteSetting("Amp", "ConnectionCheck", "1");
  // A check interval of 40 means the 400 ms pump below covers about ten more polls, each of which
  // could report the file again.
  platform::Profile::Write(program_.file("Kemrin.INI"), "Amp", "C_CheckInterval", "40");
  const std::string folder = registry_.settingsFolder();
  testsupport::WriteConnectionFile(folder, {{1, 1, 5, "lift"}});
  // Two heading lines, then one serial row for COM1.
  testsupport::WriteFile(folder + "INV.SET", "heading 1\r\nheading 2\r\nn, COM1,9600,5,2s,0,0,0,0,0,0\r\n");
  const std::string file = folder + GetParam().name;
  // The file's head is read before it is padded, so that its start can be compared after shutdown.
  const std::string head = testsupport::ReadFile(file);
  std::filesystem::resize_file(file, platform::kSettingsFileLimit + 1);

  ASSERT_TRUE(Start());
  CMainFrame* frame = shelltest::MainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(PumpUntil([&] { return Told() > 0; }));
  shelltest::Pump(400);  // some ten polls more
  EXPECT_EQ(Told(), 1);
  auto pane = [&] { return frame->GetStatusBar()->GetStatusText(shell::kPaneStation); };
  EXPECT_TRUE(PumpUntil([&] { return pane() == GetParam().stationPane; })) << pane();
  ShutDown();
  EXPECT_EQ(std::filesystem::file_size(file), platform::kSettingsFileLimit + 1);
  EXPECT_EQ(testsupport::ReadFile(file).substr(0, head.size()), head);
}

INSTANTIATE_TEST_SUITE_P(StartupTest, TooLargeLinkFileTest,
                         testing::Values(TooLargeLinkFile{"QINV.CON", "No.1 Not checked"},
                                         TooLargeLinkFile{"INV.SET", "No.1 Connected"}));

// Starts with a command line of one file.
class CommandLineTest : public shelltest::ShellTest {
 protected:
  // Gives the application an argv of the program name and one file for this start only, then sets
  // it back to one argument whatever Start returned, so that later starts see no file.
  bool StartWith(const std::string& file) {
    std::string program = "tavrel";
    char* args[] = {program.data(), const_cast<char*>(file.c_str()), nullptr};
    App().argv.Init(2, args);
    App().argc = 2;
    bool ok = Start();
    char* plain[] = {program.data(), nullptr};
    App().argv.Init(1, plain);
    App().argc = 1;
    return ok;
  }
  testsupport::TempDir files_;
};

TEST_F(CommandLineTest, FileOnTheCommandLineOpensInsteadOfTheLauncher) {
  testsupport::WriteFile(files_.file("day.HIM"), shelltest::EmptyTraceFile());
  ASSERT_TRUE(StartWith(files_.file("day.HIM")));
  shelltest::Pump(200);
  EXPECT_TRUE(App().FindTemplateByExt(".HIM")->HasOpenDocument());
  EXPECT_FALSE(App().FindTemplateByExt(".MEN")->HasOpenDocument());
}

// The program goes on as after a plain start: the launcher comes up.
TEST_F(CommandLineTest, MissingFileIsToldAndTheProgramGoesOn) {
  // A missing file does not fail the start: Start still returns true after kTxtFileNotFound is
  // shown.
  EXPECT_TRUE(StartWith(files_.file("gone.FNC2")));
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtFileNotFound});
  shelltest::Pump(200);
  ASSERT_NE(shelltest::MainFrame(), nullptr);
  EXPECT_TRUE(App().FindTemplateByExt(".MEN")->HasOpenDocument()) << "the launcher";
}

}  // namespace
