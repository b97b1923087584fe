// The connection list dialog and its entry dialog: the rows as shown, the
// rows taken back with their checks, and the round trip into "QINV.CON".
#include <gtest/gtest.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <random>

#include "connectionfile.h"
#include "fakeshellservices.h"
#include "flexgrid.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "parvio.h"
#include "shell/core/connectionrows.h"
#include "shell/connectsetdlg.h"
#include "shell/inverterentrydlg.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

using platform::ui::CellCheck;
using testsupport::Connection;
using testsupport::WriteConnectionFile;
using shell::RowCheck;

stConnectedSet Get(const CConnectedSetData& list, int n) {
  stConnectedSet r{};
  const_cast<CConnectedSetData&>(list).getInformation(n, &r);
  return r;
}

// The dialogs, opened as the main window opens them.
class ConnectSetDlgTest : public shelltest::ShellTest {
 protected:
  void SetUp() override { WriteSetting("Pelvok", "InitialMenu", "0"); }
  void TearDown() override { ShutDown(); }

  bool StartWith(const std::vector<Connection>& connections, int current = 1, int readingFirstTime = 0) {
    WriteConnectionFile(registry_.settingsFolder(), connections, current, readingFirstTime);
    if (!Start()) return false;
    frame_ = shelltest::MainFrame();
    return frame_ != nullptr;
  }
  void OpenList() {
    shelltest::PostCommand(frame_, shell::kCmdConnSettings);
    shelltest::Pump(150);
  }
  std::string File() { return testsupport::ReadFile(registry_.settingsFolder() + "QINV.CON"); }
  CConnectedSetData ReadBack() {
    CConnectedSetData list;
    EXPECT_EQ(list.readData(), 0);
    return list;
  }
  static platform::ui::FlexGrid* Grid(wxDialog* dialog) {
    return dynamic_cast<platform::ui::FlexGrid*>(dialog->FindWindow(shell::kCtlConnectGrid));
  }
  // An entry-dialog step: the name and station typed, then OK.
  static shelltest::ModalScript::Step Entry(const std::string& name, const std::string& station) {
    return [name, station](wxDialog* dialog) {
      shelltest::Control<wxTextCtrl>(dialog, shell::kCtlEntryName)->SetValue(wxString::FromUTF8(name));
      shelltest::Control<wxTextCtrl>(dialog, shell::kCtlEntryStation)->SetValue(station);
      shelltest::ClickButton(dialog, wxID_OK);
    };
  }

  CMainFrame* frame_ = nullptr;
};

TEST_F(ConnectSetDlgTest, EditedListIsWrittenToTheConnectionFile) {
  ASSERT_TRUE(StartWith({{1, 1, 256, "SIM"}, {2, 1, 5, "lift A"}, {3, 0, 6, "lift B"}}));
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    platform::ui::FlexGrid* grid = Grid(dialog);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetRows(), 33);
    EXPECT_EQ(grid->GetCols(), 5);
    EXPECT_EQ(grid->GetTextMatrix(0, 3), "Name");
    EXPECT_EQ(grid->GetTextMatrix(1, 4), "256");
    EXPECT_EQ(grid->GetTextMatrix(2, 2), "Not checked") << "in use, not polled";
    EXPECT_EQ(grid->GetCellChecked(3, 1), CellCheck::kUnchecked);
    EXPECT_EQ(grid->GetCellChecked(4, 1), CellCheck::kNone);
    EXPECT_EQ(grid->GetRow(), 1) << "the first row with a station";
    shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "shell-connection-list.png");

    grid->ToggleCheck(3, 1);
    grid->SetRow(4);
    shelltest::ClickButton(dialog, shell::kCtlConnectEdit);  // the entry dialog's step follows
    EXPECT_EQ(grid->GetTextMatrix(4, 3), "lift C");
    EXPECT_EQ(grid->GetTextMatrix(4, 4), "7");
    EXPECT_EQ(grid->GetCellChecked(4, 1), CellCheck::kChecked);
    grid->SetRow(2);
    shelltest::ClickButton(dialog, shell::kCtlConnectDelete);
    EXPECT_EQ(grid->GetTextMatrix(2, 3), "");
    shelltest::ClickButton(dialog, wxID_OK);
  });
  script.Then([](wxDialog* dialog) {
    EXPECT_EQ(shelltest::Control<wxStaticText>(dialog, shell::kCtlEntryRowLabel)->GetLabel(), "No.4");
    EXPECT_EQ(shelltest::Control<wxTextCtrl>(dialog, shell::kCtlEntryStation)->GetValue(), "1") << "0 becomes 1";
    Entry("lift C", "7")(dialog);
  });
  OpenList();
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnDeleteQuestion});
  EXPECT_EQ(messages_->Messages()[0].request.text, "Do you want to delete connection 2?");

  CConnectedSetData list = ReadBack();
  stConnectedSet r = Get(list, 1);
  EXPECT_EQ(r.stationNo, 256);
  EXPECT_STREQ(r.name, "SIM");
  r = Get(list, 2);
  EXPECT_EQ(r.enabled, 0);
  EXPECT_EQ(r.stationNo, 0);
  EXPECT_STREQ(r.name, "");
  EXPECT_EQ(Get(list, 3).enabled, 1);
  r = Get(list, 4);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_EQ(r.stationNo, 7);
  EXPECT_STREQ(r.name, "lift C");
  EXPECT_EQ(list.getConnectionNo(), 1);
}

TEST_F(ConnectSetDlgTest, DuplicateStationsAreRefusedAndNothingIsWritten) {
  ASSERT_TRUE(StartWith({{2, 1, 5, "lift A"}, {3, 1, 5, "lift B"}}, 2));
  std::string before = File();
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    Grid(dialog)->SelectRow(0);  // the user was at row 1
    shelltest::ClickButton(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(Grid(dialog)->GetRow(), 3) << "the failing row is shown";
    EXPECT_EQ(Grid(dialog)->GetSelectedRows(), wxArrayInt(1, 2)) << "and selected, alone";
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenList();
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnDuplicateStation});
  EXPECT_EQ(File(), before);
}

TEST_F(ConnectSetDlgTest, EntryDialogRefusesStationsOutsideTheRange) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    shelltest::ClickButton(dialog, shell::kCtlConnectEdit);
    EXPECT_EQ(Grid(dialog)->GetTextMatrix(1, 4), "12");
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  script.Then([](wxDialog* dialog) {
    auto* station = shelltest::Control<wxTextCtrl>(dialog, shell::kCtlEntryStation);
    EXPECT_EQ(station->GetValue(), "9");
    station->SetValue("0");
    shelltest::ClickButton(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal());
    // The spin keeps the number within 1 to 255.
    station->SetValue("255");
    wxSpinEvent spin(wxEVT_SPIN, shell::kCtlEntrySpin);
    spin.SetPosition(256);
    dialog->GetEventHandler()->ProcessEvent(spin);
    EXPECT_EQ(station->GetValue(), "255");
    station->SetValue("12");
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenList();
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtEntryStationRange});
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_OK | MB_ICONWARNING);
}

// The name's edit counts characters, a connection holds 64 bytes: a name
// that does not fit is refused with a word, never cut behind the user's
// back; one that fits is kept whole, accented or not.
TEST_F(ConnectSetDlgTest, EntryDialogRefusesANameLongerThanAConnectionHolds) {
  std::string accented32, accented33;
  for (int i = 0; i < 32; ++i) accented32 += "\xC3\xA9";  // é
  accented33 = accented32 + "\xC3\xA9";
  struct Case {
    const char* what;
    std::string name;
    bool kept;
  };
  const Case cases[] = {
      {"64 plain letters", std::string(64, 'n'), true},
      {"32 accented letters", accented32, true},
      {"33 accented letters", accented33, false},
      {"63 plain letters and an accented one", std::string(63, 'n') + "\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
    messages_->Clear();
    bool refused = false;
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      shelltest::ClickButton(dialog, shell::kCtlConnectEdit);
      shelltest::ClickButton(dialog, wxID_OK);
    });
    script.Then([&](wxDialog* dialog) {
      auto* name = shelltest::Control<wxTextCtrl>(dialog, shell::kCtlEntryName);
      name->SetValue(wxString::FromUTF8(c.name));
      shelltest::ClickButton(dialog, wxID_OK);
      refused = dialog->IsModal();
      if (refused) {
        EXPECT_EQ(name->GetValue(), wxString::FromUTF8(c.name)) << "the name stays as typed";
        shelltest::ClickButton(dialog, wxID_CANCEL);
      }
    });
    OpenList();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(refused, !c.kept);
    EXPECT_EQ(messages_->Saw(shell::kTxtEntryNameTooLong), !c.kept);
    EXPECT_EQ(std::string(Get(ReadBack(), 1).name), c.kept ? c.name : std::string("lift"));
    ShutDown();
  }
}

TEST_F(ConnectSetDlgTest, OtherToolWindowsBlockEditingAndConfirming) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtDriveMonitor), nullptr);
  std::string before = File();
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    shelltest::ClickButton(dialog, shell::kCtlConnectEdit);
    shelltest::ClickButton(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal());
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenList();
  EXPECT_EQ(script.Opened(), 1) << "no entry dialog";
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtConnToolWindowsOpen, shell::kTxtConnToolWindowsOpen}));
  EXPECT_EQ(File(), before);
}

TEST_F(ConnectSetDlgTest, AnOpenTraceWindowAsksFirst) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtRealTrace), nullptr);
  // Station 9 answers nobody here: what the trace window says about its
  // drive on opening is not this test's concern.
  messages_->Clear();
  shelltest::ModalScript script;
  messages_->QueueAnswer(IDNO);
  OpenList();
  EXPECT_EQ(script.Opened(), 0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnTraceOpenQuestion});
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_YESNO);
  // Escape does not mean "go on" either.
  messages_->QueueEscape();
  OpenList();
  EXPECT_EQ(script.Opened(), 0);
  EXPECT_EQ(messages_->Messages().back().answer, IDNO);
}

// The dialog needs no main window: the services it asks are a fake here.
class ConnectSetWithoutMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shelltest::InstallLanguageModule()); }
  testsupport::TestRegistry registry_;
  CScopedScriptedMessages messages_;
  testsupport::FakeShellServices services_;
};

TEST_F(ConnectSetWithoutMainWindowTest, ToolWindowsOfTheServicesBlockConfirming) {
  WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 9, "lift"}});
  services_.openKinds = {".MN2"};
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    shelltest::ClickButton(dialog, wxID_OK);
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  CConnectSetDlg dialog(services_, false, nullptr);
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnToolWindowsOpen});

  services_.openKinds = {".RTM"};
  messages_->QueueAnswer(IDYES);
  script.Then([](wxDialog* dialog) { shelltest::ClickButton(dialog, wxID_CANCEL); });
  CConnectSetDlg again(services_, false, nullptr);
  again.ShowModal();
  EXPECT_TRUE(messages_->Saw(shell::kTxtConnTraceOpenQuestion));
  EXPECT_EQ(script.Opened(), 2) << "Yes to the trace question opens the list";
}

TEST_F(ConnectSetDlgTest, AnUnreadableListStartsEmptyAndOkWritesANewOne) {
  ASSERT_TRUE(Start());
  frame_ = shelltest::MainFrame();
  // The dialog meets the damage first: the polling would tell it otherwise.
  frame_->SuspendPolling(true);
  testsupport::WriteFile(registry_.settingsFolder() + "QINV.CON", "not a connection file\r\n");
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    EXPECT_EQ(Grid(dialog)->GetTextMatrix(1, 4), "");
    shelltest::ClickButton(dialog, wxID_OK);
  });
  OpenList();
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnListUnreadable});
  CConnectedSetData list = ReadBack();
  EXPECT_EQ(Get(list, 1).stationNo, 0);
}

// A list of random bytes is told as the program starts, once however often
// it is read, and not again when the connection settings open on it; the
// file stays as it is until the user writes a new list.
TEST_F(ConnectSetDlgTest, AListOfRandomBytesIsToldOnceAtStart) {
  std::mt19937 random(64);
  std::string bytes(3000, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const std::string file = registry_.settingsFolder() + "QINV.CON";
  testsupport::WriteFile(file, bytes);
  ASSERT_TRUE(Start());
  frame_ = shelltest::MainFrame();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(shell::kTxtConnListDamaged); }, 10000));
  EXPECT_NE(messages_->Messages()[0].request.text.find(file), std::string::npos) << "the file is named";
  shelltest::Pump(2500);  // the polling reads it again, twice
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    EXPECT_EQ(Grid(dialog)->GetTextMatrix(1, 4), "");
    EXPECT_EQ(Grid(dialog)->GetTextMatrix(1, 3), "");
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenList();
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnListDamaged});
  EXPECT_EQ(testsupport::ReadFile(file), bytes);
}

// A list that breaks off after some connections is told at start with the
// line it breaks at: the connections before it are kept (the list shows
// them and the program uses them), those from it on are not read, and OK
// writes the list as shown. A list broken at its first connection line is
// told as no list at all.
TEST_F(ConnectSetDlgTest, AListReadUpToABadLineIsToldWithTheLineAndKeepsTheRowsBefore) {
  struct Case {
    const char* what;
    int cutAtLine;        // the file's line that is damaged
    bool cutShort;        // the file ends inside that line, else binary bytes and more rows follow
    uint32_t told;
  };
  const Case cases[] = {
      {"binary bytes in row 5", 7, false, shell::kTxtConnListPartlyRead},
      {"cut inside line 15", 15, true, shell::kTxtConnListPartlyRead},
      {"binary bytes in row 1", 3, false, shell::kTxtConnListDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = registry_.settingsFolder() + "QINV.CON";
    WriteConnectionFile(registry_.settingsFolder(),
                        {{1, 1, 5, "lift A"}, {2, 1, 6, "lift B"}, {6, 1, 8, "lift F"}, {7, 1, 9, "lift G"}}, 1);
    testsupport::DamageConnectionFile(registry_.settingsFolder(), c.cutAtLine, c.cutShort);
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(c.told); }, 10000));
    const std::string text = messages_->Messages()[0].request.text;
    EXPECT_NE(text.find(file), std::string::npos) << text;
    if (c.told == shell::kTxtConnListPartlyRead) {
      EXPECT_NE(text.find("line " + std::to_string(c.cutAtLine) + " "), std::string::npos) << text;
      EXPECT_NE(text.find("before that line are kept"), std::string::npos) << text;
      EXPECT_EQ(text.find("without connections"), std::string::npos) << text;
    }
    const bool partly = c.told == shell::kTxtConnListPartlyRead;
    const bool sixKept = partly && c.cutAtLine > 8;  // row 6 is the file's line 8
    shelltest::ModalScript script;
    script.Then([partly, sixKept](wxDialog* dialog) {
      EXPECT_EQ(Grid(dialog)->GetTextMatrix(1, 3), partly ? "lift A" : "");
      EXPECT_EQ(Grid(dialog)->GetTextMatrix(2, 3), partly ? "lift B" : "");
      EXPECT_EQ(Grid(dialog)->GetTextMatrix(6, 3), sixKept ? "lift F" : "");
      shelltest::ClickButton(dialog, wxID_OK);
    });
    OpenList();
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{c.told}) << "told once";
    CConnectedSetData list = ReadBack();
    EXPECT_EQ(Get(list, 1).stationNo, partly ? 5 : 0);
    EXPECT_EQ(Get(list, 2).stationNo, partly ? 6 : 0);
    EXPECT_EQ(Get(list, 6).stationNo, sixKept ? 8 : 0) << "OK writes the list as shown";
    ShutDown();
    messages_->Clear();
  }
}

// A connection whose station or name lies beyond what the connection
// settings store is told as the program starts, with its number and line,
// as a damaged row is (both when the list has both), and once. The list
// shows it as it was read, without its station or with its name cut to 64
// bytes, and OK stores it so once the user has given it a station; then a
// new start says nothing. The simulator with a name of 64
// characters is a connection like any other.
TEST_F(ConnectSetDlgTest, AConnectionBeyondWhatTheSettingsStoreIsToldAtStartWithItsLine) {
  struct Case {
    const char* what;
    std::vector<Connection> rows;
    int damagedLine;  // 0: none
    int row;          // the connection looked at, in file line row + 2
    const char* stationShown;
    size_t nameChars;
    std::vector<uint32_t> told;
    std::vector<std::string> named = {};  // how the message names the connections, where not the looked-at row
  };
  const uint32_t beyond = shell::kTxtConnRowNotAsWritten;
  const Case cases[] = {
      {"station 99999 and a name of 300 characters", {{1, 1, 99999, std::string(300, 'n')}, {2, 1, 6, "lift B"}}, 0, 1,
       "", 64, {beyond}},
      {"station 300 in row 4", {{1, 1, 5, "lift A"}, {4, 1, 300, "lift D"}}, 0, 4, "", 6, {beyond}},
      {"a name of 65 characters", {{1, 1, 5, "lift A"}, {2, 1, 6, std::string(65, 'n')}}, 0, 2, "6", 64, {beyond}},
      {"station -3 and a damaged row 5", {{1, 1, -3, "lift A"}, {2, 1, 6, "lift B"}}, 7, 1, "", 6,
       {shell::kTxtConnListPartlyRead, beyond}},
      {"the simulator with a name of 64 characters", {{1, 1, 256, std::string(64, 'n')}}, 0, 1, "256", 64, {}},
      {"station 300 in row 4 and a name of 65 characters in row 9",
       {{1, 1, 5, "lift A"}, {4, 1, 300, "lift D"}, {9, 1, 7, std::string(65, 'n')}}, 0, 4, "", 6,
       {shell::kTxtConnRowsNotAsWritten}, {"No.4 (line 6): ", "No.9 (line 11): "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = registry_.settingsFolder() + "QINV.CON";
    WriteConnectionFile(registry_.settingsFolder(), c.rows, 1);
    if (c.damagedLine) testsupport::DamageConnectionFile(registry_.settingsFolder(), c.damagedLine, false);
    ASSERT_TRUE(Start());
    frame_ = shelltest::MainFrame();
    if (c.told.empty()) shelltest::Pump(1500);
    else ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(c.told.back()); }, 10000));
    shelltest::Pump(1200);  // the polling reads the list again
    ASSERT_EQ(messages_->TextIds(), c.told) << "told once, at start";
    if (!c.told.empty()) {
      const std::string text = messages_->Messages().back().request.text;
      std::vector<std::string> named = c.named;
      if (named.empty()) named = {"No." + std::to_string(c.row) + " (line " + std::to_string(c.row + 2) + "): "};
      for (const std::string& connection : named) EXPECT_NE(text.find(connection), std::string::npos) << text;
      EXPECT_NE(text.find(file), std::string::npos) << text;
    }
    shelltest::ModalScript script;
    const bool stationless = std::string(c.stationShown).empty();
    script.Then([&](wxDialog* dialog) {
      platform::ui::FlexGrid* grid = Grid(dialog);
      EXPECT_EQ(grid->GetTextMatrix(c.row, 4), c.stationShown);
      EXPECT_EQ(grid->GetTextMatrix(c.row, 3).utf8_string().size(), c.nameChars);
      if (stationless) {
        grid->SetRow(c.row);
        shelltest::ClickButton(dialog, shell::kCtlConnectEdit);  // a station given
      }
      shelltest::ClickButton(dialog, wxID_OK);
    });
    if (stationless) script.Then([](wxDialog* entry) {
      shelltest::Control<wxTextCtrl>(entry, shell::kCtlEntryStation)->SetValue("9");
      shelltest::ClickButton(entry, wxID_OK);
    });
    OpenList();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(messages_->TextIds(), c.told) << "the list tells it no more";
    if (c.damagedLine == 0) {
      CConnectedSetData list = ReadBack();
      EXPECT_EQ(Get(list, c.row).stationNo, stationless ? 9 : std::atoi(c.stationShown));
      EXPECT_EQ(std::strlen(Get(list, c.row).name), c.nameChars);
    }
    ShutDown();
    messages_->Clear();
    ASSERT_TRUE(Start());
    shelltest::Pump(1500);
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    ShutDown();
    messages_->Clear();
  }
}

// Rows read without a station keep their names and stay unused (also one
// without a name, which the start would tell again while it stays in use):
// they do not stop the list from being taken, also after another row was given a
// station, and a delete leaves the other rows as the user changed them.
TEST_F(ConnectSetDlgTest, RowsWithoutAStationAreKeptAndADeleteLeavesOtherEdits) {
  ASSERT_TRUE(StartWith(
      {{1, 1, 5, "lift A"}, {2, 1, 0, "Zero"}, {6, 1, 99999, "Far"}, {7, 0, 300, "Idle"}, {9, 1, 0, ""}, {10, 1, 500, ""}}));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(shell::kTxtConnRowsNotAsWritten); }, 10000));
  messages_->Clear();
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    platform::ui::FlexGrid* grid = Grid(dialog);
    grid->SetRow(6);
    shelltest::ClickButton(dialog, shell::kCtlConnectEdit);  // the entry dialog's step follows
    EXPECT_EQ(grid->GetTextMatrix(6, 4), "20");
    grid->SetRow(7);
    shelltest::ClickButton(dialog, shell::kCtlConnectDelete);
    EXPECT_EQ(grid->GetTextMatrix(7, 3), "");
    EXPECT_EQ(grid->GetTextMatrix(6, 4), "20") << "the edit of another row stays";
    EXPECT_EQ(grid->GetCellChecked(6, 1), CellCheck::kChecked);
    EXPECT_EQ(grid->GetTextMatrix(2, 3), "Zero");
    shelltest::ClickButton(dialog, wxID_OK);
  });
  script.Then(Entry("Far", "20"));
  OpenList();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnDeleteQuestion}) << "nothing refused";
  CConnectedSetData list = ReadBack();
  stConnectedSet r = Get(list, 2);
  EXPECT_EQ(r.stationNo, 0);
  EXPECT_EQ(r.enabled, 0) << "no station, not used";
  EXPECT_STREQ(r.name, "Zero");
  r = Get(list, 6);
  EXPECT_EQ(r.stationNo, 20);
  EXPECT_EQ(r.enabled, 1);
  EXPECT_STREQ(r.name, "Far");
  EXPECT_STREQ(Get(list, 7).name, "");
  EXPECT_EQ(Get(list, 1).stationNo, 5);
  EXPECT_EQ(Get(list, 9).enabled, 0) << "a row in use without station or name is left unused";
  EXPECT_EQ(Get(list, 10).enabled, 0);
}

// A row given a station but no name keeps its record as read: OK names the
// rows whose changes are not kept before anything is written. Cancel goes
// back to the list with the row shown; OK writes the other rows.
TEST_F(ConnectSetDlgTest, RowsWithAStationButNoNameAreToldBeforeTheListIsWritten) {
  ASSERT_TRUE(StartWith({{1, 1, 5, "lift A"}, {6, 1, 9, ""}}));
  const std::string before = File();
  messages_->QueueAnswer(IDCANCEL);
  messages_->QueueAnswer(IDOK);
  shelltest::ModalScript script;
  script.Then([this, before](wxDialog* dialog) {
    platform::ui::FlexGrid* grid = Grid(dialog);
    grid->SetRow(4);
    shelltest::ClickButton(dialog, shell::kCtlConnectEdit);  // no name, station 7
    EXPECT_EQ(grid->GetTextMatrix(4, 4), "7");
    EXPECT_EQ(grid->GetCellChecked(4, 1), CellCheck::kChecked);
    grid->SetTextMatrix(1, 3, "lift A2");
    shelltest::ClickButton(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal()) << "Cancel goes back to the list";
    EXPECT_EQ(grid->GetRow(), 4);
    EXPECT_EQ(File(), before);
    // Row 6, read without a name, is untouched: no loss to tell.
    shelltest::ClickButton(dialog, wxID_OK);
  });
  script.Then(Entry("", "7"));
  OpenList();
  ASSERT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtConnRowsNotKept, shell::kTxtConnRowsNotKept}));
  const std::string& told = messages_->Messages()[0].request.text;
  EXPECT_NE(told.find("No.4"), std::string::npos) << told;
  EXPECT_EQ(told.find("No.6"), std::string::npos) << told;
  CConnectedSetData list = ReadBack();
  EXPECT_STREQ(Get(list, 1).name, "lift A2");
  EXPECT_EQ(Get(list, 4).stationNo, 0) << "the record as read";
  EXPECT_EQ(Get(list, 4).enabled, 0);
  EXPECT_EQ(Get(list, 6).stationNo, 9);
}

TEST_F(ConnectSetDlgTest, SingleStationModeShowsConnectionOneOnly) {
  ASSERT_TRUE(StartWith({{1, 0, 7, "usb drive"}, {2, 1, 8, "other"}}));
  shelltest::ModalScript script;
  script.Then([](wxDialog* dialog) {
    platform::ui::FlexGrid* grid = Grid(dialog);
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->GetCols(), 4);
    EXPECT_EQ(grid->GetCellChecked(1, 1), CellCheck::kNone);
    EXPECT_FALSE(dialog->FindWindow(shell::kCtlConnectDelete)->IsEnabled());
    shelltest::ClickButton(dialog, wxID_OK);
  });
  CConnectSetDlg dialog(*frame_, true, frame_);
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  CConnectedSetData list = ReadBack();
  EXPECT_EQ(Get(list, 1).enabled, 1);
  EXPECT_EQ(Get(list, 2).enabled, 1) << "rows not shown stay as they were";
}

// States polled from the drives through hubvox.
class ConnectSetOnlineTest : public ConnectSetDlgTest {
 protected:
  void SetUp() override {
    ConnectSetDlgTest::SetUp();
    ASSERT_TRUE(hubvox_.started());
  }
  testsupport::HubvoxProcess hubvox_;
};

TEST_F(ConnectSetOnlineTest, StatesArePolledAtOpeningAndOnRequest) {
  ASSERT_TRUE(StartWith({{1, 1, 5, "lift A"}, {2, 1, 6, "lift B"}, {3, 0, 7, "spare"}}, 1, 1));
  hubvox_.Fault("station=6", "noreply");
  std::string before = File();
  shelltest::ModalScript script;
  script.Then([this](wxDialog* dialog) {
    platform::ui::FlexGrid* grid = Grid(dialog);
    EXPECT_EQ(grid->GetTextMatrix(1, 2), "Connected");
    EXPECT_EQ(grid->GetTextMatrix(2, 2), "Not connected");
    EXPECT_EQ(grid->GetTextMatrix(3, 2), "");
    hubvox_.ClearFaults();
    shelltest::ClickButton(dialog, shell::kCtlConnectPoll);
    EXPECT_EQ(grid->GetTextMatrix(2, 2), "Connected");
    shelltest::ClickButton(dialog, wxID_CANCEL);
  });
  OpenList();
  EXPECT_EQ(File(), before) << "polling writes nothing";
  EXPECT_GT(hubvox_.DataMessages("station=5"), 0);
  EXPECT_EQ(hubvox_.DataMessages("station=7"), 0);
}

}  // namespace
