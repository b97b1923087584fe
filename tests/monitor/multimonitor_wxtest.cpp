// The multi-monitor window as the main window opens it, through hubvox:
// every configured station's row with its own values, the item choice kept
// across a restart, a silent station's question, and a message manager
// that stops answering (stopped, then continued) or ends.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/mdi.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "flexgrid.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "monitor/core/monitorids.h"
#include "monitor/multimonitordlg.h"
#include "monitor/multimonitordoc.h"
#include "monitor/multimonitorview.h"
#include "shell/core/appsettings.h"
#include "shell/core/connectionlistnotice.h"
#include "shell/core/shellids.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shell/doctemplate.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

using testsupport::Connection;

class MultiMonitorTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{1, 1, 1, "Car A"}, {2, 1, 2, "Car B"}, {4, 0, 4, "Car D (not in use)"},
                                      {5, 1, 256, "Simulator"}},
                                     1);
  }
  void TearDown() override { ShutDown(); }

  static CMultiMonitorView* FirstView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CMultiMonitorDoc*>(doc)) return dynamic_cast<CMultiMonitorView*>(doc->GetFirstView());
    return nullptr;
  }
  CMultiMonitorDlg* Open() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdMultiMonitor);
    if (!shelltest::PumpUntil([&] { return FirstView() != nullptr; })) return nullptr;
    return FirstView()->GetDialog();
  }
  static wxString Cell(CMultiMonitorDlg* dialog, int row, int col) {
    return dialog->Grid()->GetTextMatrix(row, col);
  }

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(MultiMonitorTest, EveryStationShowsItsOwnRowAndValues) {
  hubvox_.SetCode(2, "y99", 3);
  hubvox_.SetCode(2, "S01", 10000);
  hubvox_.SetCode(2, "S06", 1);  // car B runs forward at half speed
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 5) == "750.0"; }, 8000));
  EXPECT_EQ(Cell(dialog, 0, 1), "Name");
  EXPECT_EQ(Cell(dialog, 1, 1), "Car A");
  EXPECT_EQ(Cell(dialog, 1, 2), "1");
  EXPECT_EQ(Cell(dialog, 1, 3), "STOP");
  EXPECT_EQ(Cell(dialog, 2, 3), "FWD");
  EXPECT_EQ(Cell(dialog, 2, 6), "25.00");
  EXPECT_NE(Cell(dialog, 1, 9), Cell(dialog, 2, 9));  // heat sinks of their own
  EXPECT_EQ(Cell(dialog, 5, 2), "SIM");
  EXPECT_EQ(Cell(dialog, 4, 0), "4");
  EXPECT_EQ(Cell(dialog, 4, 1), "");  // not in use: its number only
  EXPECT_EQ(Cell(dialog, 3, 1), "");
  EXPECT_TRUE(messages_->Messages().empty());
  shelltest::Pump(300);
  shelltest::SaveWindowPicture(FirstView()->GetFrame(), testsupport::ArtifactFolder() + "monitor-multimonitor.png");
}

// In the main window at its first size the grid lies inside the window and
// every column, the last ones (heat sink, model, capacity) too, comes into
// view by the grid's horizontal scroll bar, a line at a time or its thumb
// drawn to the end, and by the wheel turned sideways.
TEST_F(MultiMonitorTest, EveryColumnIsReachedByTheScrollBarAndTheWheel) {
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 5, 2) == "SIM"; }, 8000));
  shelltest::Pump(300);
  platform::ui::FlexGrid* grid = dialog->Grid();
  wxWindow* cells = grid->GetGridWindow();
  const wxRect client = shelltest::MainFrame()->GetClientWindow()->GetScreenRect();
  EXPECT_TRUE(client.Contains(grid->GetScreenRect())) << "the grid and its scroll bars lie in the window";
  const int columns = grid->GetNumberCols();
  ASSERT_GE(columns, 10);
  EXPECT_EQ(grid->GetTextMatrix(0, columns), "Capacity");
  // The columns wholly in view, on the screen.
  std::set<int> seen;
  auto look = [&] {
    const wxRect view = cells->GetScreenRect().Intersect(client);
    for (int col = 0; col < columns; ++col) {
      const wxRect cell = grid->CellToRect(0, col);
      const wxPoint at = cells->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()));
      if (view.Contains(wxRect(at, cell.GetSize()))) seen.insert(col);
    }
  };
  auto scroll = [&](wxEventType type, int position = 0) {
    wxScrollWinEvent event(type, position, wxHORIZONTAL);
    event.SetEventObject(grid);
    grid->GetEventHandler()->ProcessEvent(event);
    shelltest::Pump(50);
  };
  std::set<int> all;
  for (int col = 0; col < columns; ++col) all.insert(col);

  // A line at a time from the first column until the bar stops.
  scroll(wxEVT_SCROLLWIN_TOP);
  look();
  for (int steps = 0; steps < 200; ++steps) {
    const int before = grid->GetScrollPos(wxHORIZONTAL);
    scroll(wxEVT_SCROLLWIN_LINEDOWN);
    look();
    if (grid->GetScrollPos(wxHORIZONTAL) == before) break;
  }
  EXPECT_EQ(seen, all) << "by the scroll bar's arrow";
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-multi-scrolled.png");

  // The thumb drawn to the end: the toolkit moves the thumb, then tells.
  scroll(wxEVT_SCROLLWIN_TOP);
  seen.clear();
  const int end = grid->GetScrollRange(wxHORIZONTAL) - grid->GetScrollThumb(wxHORIZONTAL);
  grid->SetScrollPos(wxHORIZONTAL, end);
  scroll(wxEVT_SCROLLWIN_THUMBTRACK, end);
  scroll(wxEVT_SCROLLWIN_THUMBRELEASE, end);
  look();
  EXPECT_TRUE(seen.count(columns - 1)) << "by the thumb";

  // The wheel turned sideways over the cells, a notch at a time.
  scroll(wxEVT_SCROLLWIN_TOP);
  seen.clear();
  look();
  const wxPoint middle(cells->GetClientSize().x / 2, cells->GetClientSize().y / 2);
  for (int turns = 0; turns < 60 && !seen.count(columns - 1); ++turns) {
    shelltest::TurnWheelSideways(cells, middle.x, middle.y, 1);
    look();
  }
  EXPECT_EQ(seen, all) << "by the wheel";
}

TEST_F(MultiMonitorTest, TheItemChoiceSurvivesARestart) {
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int columns = dialog->UsedColumns();
  EXPECT_EQ(columns, 12);  // the number column and eleven items
  shelltest::ModalScript script;
  script.Then([](wxDialog* items) {
    auto* list = shelltest::Control<wxCheckListBox>(items, monitor::kCtlMultiItemList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 9u);  // name and station are always shown
    list->Check(0, false);             // Status
    list->Check(2, false);             // Speed
    shelltest::ClickButton(items, wxID_OK);
  });
  wxCommandEvent click(wxEVT_BUTTON, monitor::kCtlMultiSelectItems);
  dialog->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(script.Done());
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->UsedColumns() == columns - 2; }, 5000));
  EXPECT_EQ(Cell(dialog, 0, 3), "Run");
  EXPECT_EQ(ReadSettingInt("MultiMonitorListItem", "Check2", 1), 0);
  EXPECT_EQ(ReadSettingInt("MultiMonitorListItem", "Check4", 1), 0);
  ShutDown();

  ASSERT_TRUE(Start());
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->UsedColumns(), columns - 2);
  EXPECT_EQ(Cell(dialog, 0, 3), "Run");
}

// A station that stops answering, or answers with replies of another item
// count, is asked about by the window and the connection, the question
// telling which of the two it met; Cancel marks that connection alone not
// connected, and its row shows name and station without values.
struct FailingRowCase {
  const char* name;
  const char* fault;  // hubvox's, on station 2
  const char* met;
};
void PrintTo(const FailingRowCase& c, std::ostream* os) { *os << c.name; }

class FailingRowTest : public MultiMonitorTest, public testing::WithParamInterface<FailingRowCase> {};

TEST_P(FailingRowTest, AFailingStationIsAskedAboutByNameAndCancelMarksItNotConnected) {
  const FailingRowCase& c = GetParam();
  ASSERT_TRUE(Start());
  CMultiMonitorDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 3) == "STOP"; }, 8000));
  hubvox_.Fault("station=2", c.fault);
  messages_->QueueAnswer(IDCANCEL);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(monitor::kTxtMultiReadFailedRetry); }, 15000));
  auto* frame = dynamic_cast<wxMDIChildFrame*>(FirstView()->GetFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(messages_->Messages()[0].request.text, frame->GetTitle().utf8_string() + " - No.2 \"Car B\", station 2:\n" +
                                                       c.met + " Retry?\n(Cancel marks the station as not connected.)");
  auto state = [](int connection) {
    CConnectedSetData connections;
    stConnectedSet record{};
    return connections.readData() == 0 && connections.getInformation(connection, &record) == 0 ? record.nState : -1;
  };
  ASSERT_TRUE(shelltest::PumpUntil([&] { return state(2) == kConnectionNotConnected; }));
  EXPECT_EQ(state(1), kConnectionUnknown) << "no other connection's state is written";
  // From now on the row shows without a read: name and station, no values.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Cell(dialog, 2, 3).empty(); }, 5000));
  EXPECT_EQ(Cell(dialog, 2, 1), "Car B");
  EXPECT_EQ(Cell(dialog, 1, 3), "STOP");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingRowTest,
    testing::Values(FailingRowCase{"Silent", "noreply", "The drive does not answer."},
                    FailingRowCase{"WrongItemCount", "echo=3",
                                   "The drive answered with an error or without the values asked for."}),
    [](const testing::TestParamInfo<FailingRowCase>& info) { return std::string(info.param.name); });

// ---- a link that stops answering -------------------------------------------

// Records, at each message, the grid as the user sees it behind the box and
// when it came; then runs the test's step for that message, if any, and
// answers from the queue.
class GridUnderQuestions : public CScriptedMessageService {
 public:
  struct Seen {
    std::chrono::steady_clock::time_point at;
    std::vector<std::vector<wxString>> rows;  // rows 1 to 6, columns 1 to the last in use
  };
  int ShowMessage(const MessageRequest& request) override {
    Seen seen{std::chrono::steady_clock::now(), {}};
    for (int r = 1; r <= 6; ++r) {
      std::vector<wxString> cells;
      for (int c = 1; c < dialog->UsedColumns(); ++c) cells.push_back(dialog->Grid()->GetTextMatrix(r, c));
      seen.rows.push_back(cells);
    }
    grids.push_back(seen);
    const size_t index = grids.size() - 1;
    if (index < steps.size() && steps[index]) steps[index]();
    const int answer = CScriptedMessageService::ShowMessage(request);
    answered.push_back(std::chrono::steady_clock::now());
    return answer;
  }
  CMultiMonitorDlg* dialog = nullptr;
  std::vector<std::function<void()>> steps;  // by message, from 0
  std::vector<Seen> grids;
  std::vector<std::chrono::steady_clock::time_point> answered;
};

// Installs a message service for the object's life, then puts the one
// before it back, also when a check ends the test early.
class InstalledService {
 public:
  explicit InstalledService(std::unique_ptr<CMessageService> service)
      : previous_(SetMessageService(std::move(service))) {}
  ~InstalledService() { SetMessageService(std::move(previous_)); }
  InstalledService(const InstalledService&) = delete;
  InstalledService& operator=(const InstalledService&) = delete;

 private:
  std::unique_ptr<CMessageService> previous_;
};

// Columns (from 1) of the installed item list: the value columns that a
// failed row empties, and Model, which keeps its text.
constexpr int kStatusCol = 3;
constexpr int kLastEmptiedCol = 9;
constexpr int kModelCol = 10;

class MultiMonitorLinkTest : public MultiMonitorTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteSerialSettings(registry_.settingsFolder(), settings_.settings);
    // Stations the list mixes: the simulator, the highest address,
    // one out of range, none, and an ordinary one; the last is not in use.
    testsupport::WriteConnectionFile(registry_.settingsFolder(),
                                     {{1, 1, 256, "Simulator"},
                                      {2, 1, 255, "North car"},
                                      {3, 1, 999, "Out of range"},
                                      {4, 1, 0, "No station"},
                                      {5, 1, 7, "East car"},
                                      {6, 0, 1, "Spare"}},
                                     1);
  }
  // The station out of range is told once, by the main window's poll,
  // which these tests do not watch: once the program has started, it
  // counts as told, so that its box does not take an answer queued for
  // the questions they record.
  bool StartToldOfTheList() {
    if (!Start()) return false;
    shell::TakeDamagedListNotice();
    return true;
  }

  // Opens the window and waits until every station row shows its values.
  CMultiMonitorDlg* OpenFilled() {
    CMultiMonitorDlg* dialog = Open();
    if (!dialog) return nullptr;
    const bool filled = shelltest::PumpUntil(
        [&] {
          for (int row : {1, 2, 5})
            if (Cell(dialog, row, kStatusCol).empty() || Cell(dialog, row, kModelCol).empty()) return false;
          return true;
        },
        15000);
    return filled ? dialog : nullptr;
  }

  // At a row's question: the row's values are gone, its name, station and
  // model (which keeps its text) stay.
  static void ExpectEmptiedAtItsQuestion(const GridUnderQuestions::Seen& seen, int row, const char* name,
                                         const char* station) {
    const std::vector<wxString>& cells = seen.rows[row - 1];
    EXPECT_EQ(cells[0], name);
    EXPECT_EQ(cells[1], station);
    for (int c = kStatusCol; c <= kLastEmptiedCol; ++c) EXPECT_EQ(cells[c - 1], "") << "row " << row << " column " << c;
    EXPECT_NE(cells[kModelCol - 1], "") << "row " << row;
  }
  static void ExpectQuestionAbout(const CScriptedMessageService::Shown& shown, const std::string& connection,
                                  const std::string& name, const std::string& station) {
    EXPECT_EQ(shown.request.textId, monitor::kTxtMultiReadFailedRetry);
    EXPECT_EQ(shown.request.type & MB_TYPEMASK, MB_RETRYCANCEL);
    EXPECT_NE(shown.request.text.find(connection + " "), std::string::npos) << shown.request.text;
    EXPECT_NE(shown.request.text.find(name), std::string::npos) << shown.request.text;
    EXPECT_NE(shown.request.text.find(station), std::string::npos) << shown.request.text;
  }
  static int StateOf(int connection) {
    CConnectedSetData connections;
    stConnectedSet record{};
    if (connections.readData() != 0 || connections.getInformation(connection, &record) != 0) return -1;
    return record.nState;
  }

  // Short time-outs, no retries: a row's failure is known within a second or two.
  const testsupport::FrozenManagerCase settings_ = testsupport::FrozenManagerCases()[0];
};

// hubvox stops answering: each station row is emptied and asked about as the
// refresh reaches it, one question at a time, while the rows behind it keep
// their values until their turn. Retry reads the same row again before
// anything else is asked; once hubvox goes on, the Retry then open finds the
// row answering and no question is left.
TEST_F(MultiMonitorLinkTest, AStalledLinkAsksRowByRowAndLeavesNoQuestionOnceItAnswers) {
  ASSERT_TRUE(StartToldOfTheList());
  CMultiMonitorDlg* dialog = OpenFilled();
  ASSERT_NE(dialog, nullptr);

  std::optional<testsupport::FrozenHubvox> frozen;
  auto recording = std::make_unique<GridUnderQuestions>();
  GridUnderQuestions& questions = *recording;
  questions.dialog = dialog;
  questions.QueueAnswer(IDRETRY);   // row 1, still silent: asked again
  questions.QueueAnswer(IDCANCEL);  // row 1: not connected
  questions.QueueAnswer(IDCANCEL);  // row 2: not connected
  questions.QueueAnswer(IDRETRY);   // row 5, after hubvox went on
  questions.steps.resize(4);
  questions.steps[2] = [&] {
    shelltest::SaveWindowPicture(FirstView()->GetFrame(),
                                 testsupport::ArtifactFolder() + "monitor-multimonitor-stalled.png");
  };
  questions.steps[3] = [&] { frozen.reset(); };
  InstalledService installed(std::move(recording));

  // Between two refreshes, so that the next one meets the stall from row 1.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !dialog->IsBusy(); }));
  frozen.emplace(hubvox_);
  const auto stalled = std::chrono::steady_clock::now();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return questions.Messages().size() >= 4; }, 90000))
      << questions.Messages().size() << " questions";
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !Cell(dialog, 5, kStatusCol).empty(); }, 15000))
      << "row 5 is read again after the Retry";
  // Two more whole refreshes read row 5 and ask nothing.
  for (int pass = 0; pass < 2; ++pass) {
    const int before = hubvox_.DataMessages("station=7");
    ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages("station=7") > before; }, 15000));
  }
  const std::vector<CScriptedMessageService::Shown> shown = questions.Messages();
  ASSERT_EQ(shown.size(), 4u);
  ExpectQuestionAbout(shown[0], "No.1", "Simulator", "SIM");
  ExpectQuestionAbout(shown[1], "No.1", "Simulator", "SIM");
  ExpectQuestionAbout(shown[2], "No.2", "North car", "255");
  ExpectQuestionAbout(shown[3], "No.5", "East car", "7");

  // Each question comes as the refresh reaches its row: within what the
  // link's time-outs allow for one row (its read and the close of its link),
  // not after the whole list.
  const auto oneRow = 2 * settings_.Bound() + std::chrono::milliseconds(monitor::kMultiPeriodMs + 1000);
  for (size_t i = 0; i < 4; ++i) {
    const auto from = i == 0 ? stalled : questions.answered[i - 1];
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(questions.grids[i].at - from);
    EXPECT_LE(took, oneRow) << "question " << i << ": " << took.count() << " ms";
  }

  const std::vector<GridUnderQuestions::Seen>& grids = questions.grids;
  ExpectEmptiedAtItsQuestion(grids[0], 1, "Simulator", "SIM");
  EXPECT_NE(grids[0].rows[1][kStatusCol - 1], "") << "row 2 is not reached before row 1 is answered";
  EXPECT_NE(grids[0].rows[4][kStatusCol - 1], "") << "row 5 is not reached before row 1 is answered";
  ExpectEmptiedAtItsQuestion(grids[2], 2, "North car", "255");
  EXPECT_NE(grids[2].rows[4][kStatusCol - 1], "") << "row 5 is not reached before row 2 is answered";
  ExpectEmptiedAtItsQuestion(grids[3], 5, "East car", "7");
  for (const GridUnderQuestions::Seen& seen : grids) {
    EXPECT_EQ(seen.rows[2][0], "") << "a station out of range shows its number only";
    EXPECT_EQ(seen.rows[3][0], "") << "a row without a station shows its number only";
  }

  // After recovery: the cancelled rows are not connected and show without a
  // read; the row that was retried shows its values again.
  EXPECT_EQ(StateOf(1), kConnectionNotConnected);
  EXPECT_EQ(StateOf(2), kConnectionNotConnected);
  EXPECT_EQ(StateOf(5), kConnectionConnected);
  EXPECT_EQ(Cell(dialog, 1, 1), "Simulator");
  EXPECT_EQ(Cell(dialog, 1, kStatusCol), "");
  EXPECT_EQ(Cell(dialog, 2, kStatusCol), "");
  EXPECT_EQ(Cell(dialog, 5, kStatusCol), "STOP");
  EXPECT_NE(Cell(dialog, 5, kLastEmptiedCol), "");
  EXPECT_EQ(Cell(dialog, 3, 0), "3");
  EXPECT_EQ(Cell(dialog, 3, 1), "");
}

// hubvox ends: every station row fails at once, yet each is emptied and
// asked about in turn, the rows behind it keeping their values until then.
TEST_F(MultiMonitorLinkTest, AnEndedLinkAsksAboutEachRowInTurn) {
  ASSERT_TRUE(StartToldOfTheList());
  CMultiMonitorDlg* dialog = OpenFilled();
  ASSERT_NE(dialog, nullptr);
  auto recording = std::make_unique<GridUnderQuestions>();
  GridUnderQuestions& questions = *recording;
  questions.dialog = dialog;
  for (int i = 0; i < 3; ++i) questions.QueueAnswer(IDCANCEL);
  InstalledService installed(std::move(recording));

  ASSERT_TRUE(shelltest::PumpUntil([&] { return !dialog->IsBusy(); }));
  hubvox_.Kill();
  const auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return questions.Messages().size() >= 3; }, 60000));
  // Every station now shows as not connected: the refreshes after it ask nothing.
  shelltest::Pump(2 * monitor::kMultiPeriodMs + 500);
  const std::vector<CScriptedMessageService::Shown> shown = questions.Messages();
  ASSERT_EQ(shown.size(), 3u);
  ExpectQuestionAbout(shown[0], "No.1", "Simulator", "SIM");
  ExpectQuestionAbout(shown[1], "No.2", "North car", "255");
  ExpectQuestionAbout(shown[2], "No.5", "East car", "7");
  const auto oneRow = testsupport::kEndedManagerBound + std::chrono::milliseconds(monitor::kMultiPeriodMs + 1000);
  for (size_t i = 0; i < 3; ++i) {
    const auto from = i == 0 ? killed : questions.answered[i - 1];
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(questions.grids[i].at - from);
    EXPECT_LE(took, oneRow) << "question " << i << ": " << took.count() << " ms";
  }
  ExpectEmptiedAtItsQuestion(questions.grids[0], 1, "Simulator", "SIM");
  EXPECT_NE(questions.grids[0].rows[4][kStatusCol - 1], "") << "row 5 is not reached before row 1 is answered";
  ExpectEmptiedAtItsQuestion(questions.grids[1], 2, "North car", "255");
  EXPECT_NE(questions.grids[1].rows[4][kStatusCol - 1], "") << "row 5 is not reached before row 2 is answered";
  ExpectEmptiedAtItsQuestion(questions.grids[2], 5, "East car", "7");
  for (int connection : {1, 2, 5}) EXPECT_EQ(StateOf(connection), kConnectionNotConnected);
  EXPECT_EQ(Cell(dialog, 5, 1), "East car");
  EXPECT_EQ(Cell(dialog, 5, kStatusCol), "");
}

}  // namespace
