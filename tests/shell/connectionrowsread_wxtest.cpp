// The connection rows the start tells of, against what becomes of them:
// the start's message, the connection settings, the trace windows' Station
// box and the polling (hubvox's log of what it received) all take each row
// as the message says.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "flexgrid.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "parvio.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/htmview.h"
#include "trace/rtmview.h"

namespace {

using platform::ui::CellCheck;

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kAccent = "\xC3\xA9";  // é, two bytes

// A row of the file, and what is to become of it.
struct Row {
  testsupport::Connection written;
  // Phrases of its line in the start's message; none: not told.
  std::vector<std::string> told;
  // In use with a station: polled, listed in the Station box, shown ticked.
  bool used;
  // The connection settings: the station column ("" none, and no check
  // box), and the name, which the Station box shows too.
  std::string stationShown;
  std::string nameShown;
};

const std::string kWithoutStation = "has no station until the connection settings give it one";
const std::string kMarkedWithoutStation = "it is marked in use but has no station";
const std::string kNameCut = "its name is cut to 64 bytes: its first ";
const std::string kUsedSo = "it is used with that name";
const std::string kNotUsedUntil = "not used until";

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {{1, 1, 0, "Zero"}, {kMarkedWithoutStation, "not used until the connection settings give it one"}, false, "",
       "Zero"},
      {{2, 1, 1, "One"}, {}, true, "1", "One"},
      {{3, 1, 255, "Top"}, {}, true, "255", "Top"},
      {{4, 1, 256, "Simulator"}, {}, true, "256", "Simulator"},
      {{5, 1, 257, "Beyond"}, {"its station number 257 is not 1 to 255 or 256", kWithoutStation}, false, "", "Beyond"},
      {{6, 1, 99999, "Far"}, {"its station number 99999 is not", kWithoutStation}, false, "", "Far"},
      {{7, 1, -1, "Minus"}, {"its station number -1 is not", kWithoutStation}, false, "", "Minus"},
      {{8, 1, 2, std::string(63, 'a')}, {}, true, "2", std::string(63, 'a')},
      {{9, 1, 3, std::string(64, 'b')}, {}, true, "3", std::string(64, 'b')},
      {{10, 1, 4, std::string(65, 'c')}, {kNameCut + "64 characters", kUsedSo}, true, "4", std::string(64, 'c')},
      {{11, 1, 5, std::string(300, 'd')}, {kNameCut + "64 characters", kUsedSo}, true, "5", std::string(64, 'd')},
      {{12, 1, 6, Repeated(kAccent, 40)}, {kNameCut + "32 characters", kUsedSo}, true, "6", Repeated(kAccent, 32)},
      {{13, 1, 7, Repeated(kAccent, 32)}, {}, true, "7", Repeated(kAccent, 32)},
      {{14, 1, 300, std::string(300, 'e')}, {"its station number 300 is not", kWithoutStation, kNameCut + "64 characters"},
       false, "", std::string(64, 'e')},
      {{15, 0, 8, std::string(65, 'f')}, {kNameCut + "64 characters"}, false, "8", std::string(64, 'f')},
      {{16, 0, 300, "Idle"}, {"its station number 300 is not", kWithoutStation}, false, "", "Idle"},
  };
  return rows;
}

// The line of the message that names a connection; empty when none does.
std::string LineOf(const std::string& message, int connection) {
  const std::string named = "No." + std::to_string(connection) + " (line " + std::to_string(connection + 2) + "): ";
  const size_t at = message.find(named);
  if (at == std::string::npos) return {};
  return message.substr(at, message.find('\n', at) - at);
}

class ConnectionRowsReadTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    WriteSetting("Amp", "ConnectionCheck", "1");
    std::vector<testsupport::Connection> written;
    for (const Row& row : Rows()) written.push_back(row.written);
    testsupport::WriteConnectionFile(registry_.settingsFolder(), written, 2);
  }
  void TearDown() override { ShutDown(); }  // while hubvox still runs

  static std::vector<int> PolledStations() {
    std::vector<int> stations;
    for (const Row& row : Rows())
      if (row.used) stations.push_back(std::atoi(row.stationShown.c_str()));
    return stations;
  }
  int Polls(int station) const { return hubvox_.DataMessages("station=" + std::to_string(station)); }

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(ConnectionRowsReadTest, WhatTheStartSaysOfEachRowIsWhatBecomesOfIt) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = shelltest::MainFrame();
  ASSERT_NE(frame, nullptr);

  // The message: each row told with its fault and what was done, the
  // others not named.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(shell::kTxtConnRowsNotAsWritten); }, 10000));
  const std::string message = messages_->Messages().front().request.text;
  EXPECT_NE(message.find(registry_.settingsFolder() + "QINV.CON"), std::string::npos) << message;
  for (const Row& row : Rows()) {
    SCOPED_TRACE("connection " + std::to_string(row.written.number));
    const std::string line = LineOf(message, row.written.number);
    EXPECT_EQ(line.empty(), row.told.empty()) << message;
    for (const std::string& phrase : row.told) EXPECT_NE(line.find(phrase), std::string::npos) << line;
    if (!row.told.empty()) {
      EXPECT_EQ(line.find(kUsedSo) != std::string::npos, row.used) << line;
      EXPECT_EQ(line.find(kNotUsedUntil) != std::string::npos, row.written.enabled == 1 && !row.used) << line;
    }
  }

  // The polling probes the rows in use with a station, and no other: one a
  // second (the trace windows need the installed program folder, and with
  // it its polling period).
  const std::vector<int> polled = PolledStations();
  ASSERT_TRUE(shelltest::PumpUntil(
      [&] { return std::all_of(polled.begin(), polled.end(), [&](int s) { return Polls(s) > 0; }); }, 40000));
  frame->SuspendPolling(TRUE);
  int probes = 0;
  for (int station : polled) probes += Polls(station);
  EXPECT_EQ(hubvox_.DataMessages("all"), probes) << "a station that is not used was probed";

  // The connection settings show each row as it was read, and OK takes
  // the list as it stands: a row without a station keeps its name and
  // stays unused.
  {
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      auto* grid = dynamic_cast<platform::ui::FlexGrid*>(dialog->FindWindow(shell::kCtlConnectGrid));
      ASSERT_NE(grid, nullptr);
      for (const Row& row : Rows()) {
        const int n = row.written.number;
        SCOPED_TRACE("connection " + std::to_string(n));
        const CellCheck check = row.stationShown.empty() ? CellCheck::kNone
                                : row.written.enabled   ? CellCheck::kChecked
                                                        : CellCheck::kUnchecked;
        EXPECT_EQ(grid->GetCellChecked(n, 1), check);
        EXPECT_EQ(grid->GetTextMatrix(n, 4), row.stationShown);
        EXPECT_EQ(grid->GetTextMatrix(n, 3).utf8_string(), row.nameShown);
      }
      shelltest::SaveWindowPicture(dialog, testsupport::ArtifactFolder() + "shell-connection-rows-read.png");
      shelltest::ClickButton(dialog, wxID_OK);
    });
    shelltest::PostCommand(frame, shell::kCmdConnSettings);
    shelltest::Pump(300);
    EXPECT_TRUE(script.Done());
    CConnectedSetData list;
    ASSERT_EQ(list.readData(), 0);
    for (const Row& row : Rows()) {
      const int n = row.written.number;
      SCOPED_TRACE("connection " + std::to_string(n));
      stConnectedSet record{};
      list.getInformation(n, &record);
      EXPECT_EQ(record.stationNo, row.stationShown.empty() ? 0 : std::atoi(row.stationShown.c_str()));
      EXPECT_EQ(record.enabled, row.stationShown.empty() ? 0 : row.written.enabled);
      EXPECT_EQ(std::string(record.name, strnlen(record.name, sizeof record.name)), row.nameShown);
    }
  }

  // Both trace windows list the rows in use with a station, by their names
  // as read, and only those.
  std::vector<std::string> listed;
  for (const Row& row : Rows()) {
    if (!row.used) continue;
    const std::string station = row.written.station == 256 ? "SIM" : row.stationShown;
    listed.push_back(wxString::Format("No.%2d[%3s] ", row.written.number, station).utf8_string() + row.nameShown);
  }
  for (int command : {shell::kCmdRealTrace, shell::kCmdHistTrace}) {
    SCOPED_TRACE(command);
    const char* ext = command == shell::kCmdRealTrace ? shell::kExtRealTrace : shell::kExtHistTrace;
    shelltest::PostCommand(frame, command);
    CTavrelDocTemplate* kind = shelltest::App().FindTemplateByExt(ext);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return kind->FirstDocument() != nullptr; }))
        << testing::PrintToString(messages_->TextIds());
    shelltest::Pump(300);
    wxView* view = kind->FirstDocument()->GetFirstView();
    auto* rtm = dynamic_cast<CRtmView*>(view);
    auto* htm = dynamic_cast<CHtmView*>(view);
    wxWindow* form = rtm ? static_cast<wxWindow*>(rtm->GetForm()) : htm->Form();
    auto* box = dynamic_cast<wxChoice*>(form->FindWindow(trace::kCtlStationList));
    ASSERT_NE(box, nullptr);
    std::vector<std::string> shown;
    for (unsigned i = 0; i < box->GetCount(); ++i) shown.push_back(box->GetString(i).utf8_string());
    EXPECT_EQ(shown, listed);
    if (rtm) shelltest::SaveWindowPicture(frame, testsupport::ArtifactFolder() + "shell-connection-rows-trace.png");
    view->GetFrame()->Close();
    shelltest::Pump(200);
  }
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtConnRowsNotAsWritten}) << "told once";
  frame->SuspendPolling(FALSE);
}

}  // namespace
