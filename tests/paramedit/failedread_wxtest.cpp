// A read from the drive that does not come through, as a user meets it in
// the parameter window: the test's hubvox stopped (SIGSTOP) or killed in the
// middle of the read, or the read cancelled in its progress window; after a
// read, after a write's read-back and after an initialization. The window
// keeps what it had: the table, the set's values, header, comment, groups
// and changed marks, and what Save writes afterwards is the file as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/core/messages.h"
#include "stockids.h"
#include "testsupport.h"

namespace paramtest {
namespace {

using namespace paramedit;

enum class Failure { kFrozen, kKilled, kCancelled };
enum class Transfer { kRead, kReadBack, kInitialization };

struct FailedReadCase {
  const char* name;
  Transfer transfer;
  Failure failure;
};

void PrintTo(const FailedReadCase& c, std::ostream* os) { *os << c.name; }

// The set's bytes and its group table's, without the fields a transfer
// moves (abort code and progress), which say nothing about the data.
std::vector<char> SetBytes(const CPrmDataSet& data) {
  const stParaSet& set = data.Set();
  const char* bytes = reinterpret_cast<const char*>(&set);
  const size_t transferStart = offsetof(stParaSet, abortCode);
  const size_t transferEnd = offsetof(stParaSet, progressDone) + sizeof(int32_t);
  std::vector<char> out(bytes, bytes + transferStart);
  out.insert(out.end(), bytes + transferEnd, bytes + sizeof(stParaSet));
  if (set.groupTable) {
    const char* groups = reinterpret_cast<const char*>(set.groupTable);
    out.insert(out.end(), groups, groups + sizeof(stParaGroup) * kParaGroupTableRecords);
  }
  return out;
}

class FailedReadTest : public ParamWindowTest, public ::testing::WithParamInterface<FailedReadCase> {
 protected:
  void SetUp() override {
    // The drive takes the time of its line, so a read is long enough to be
    // caught in its middle; a short time-out keeps a silent drive short.
    hubvoxOptions.lineTiming = true;
    ParamWindowTest::SetUp();
    testsupport::WriteSerialSettings(registry_.settingsFolder(), "n, COM1,9600,0,100ms,0,0,0,0,1,0");
    ASSERT_NO_FATAL_FAILURE(OpenSampleChart(doc, view, chart));
  }

  // Every cell of the table, as the user sees it, and which rows show.
  std::vector<wxString> TableTexts() const {
    std::vector<wxString> texts;
    const int rows = doc->GetPrmDataSet()->Set().entryCount;
    for (int row = 1; row <= rows; ++row)
      for (int col = 1; col <= 16; ++col) texts.push_back(chart->CellText(row, col));
    for (int row : chart->ShownRows()) texts.push_back(wxString::Format("shown %d", row));
    return texts;
  }

  // Lets the transfer of the progress dialog get into its read, then fails
  // it as the case says, and waits for it to end.
  void FailInTheMiddle(wxDialog* progress, Transfer transfer, Failure failure) {
    CPrmDataSet* data = doc->GetPrmDataSet();
    if (transfer == Transfer::kReadBack) {
      // The write is done once the set counts the read-back's progress.
      ASSERT_TRUE(shelltest::PumpUntil(
          [&] {
            return ParaSetProgressTotal(&data->Set()) == kDriveReadProgressTotal &&
                   ParaSetProgressDone(&data->Set()) > 200;
          },
          60000));
    } else {
      const int start = hubvox->DataMessages();
      ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox->DataMessages() > start + 40; }, 60000));
    }
    ASSERT_TRUE(data->IsTransferRunning()) << "the read was still under way";
    switch (failure) {
      case Failure::kFrozen: {
        testsupport::FrozenHubvox frozen(*hubvox);
        EXPECT_TRUE(shelltest::PumpUntil([&] { return !data->IsTransferRunning(); }, 60000));
        break;
      }
      case Failure::kKilled:
        hubvox->Kill();
        EXPECT_TRUE(shelltest::PumpUntil([&] { return !data->IsTransferRunning(); }, 60000));
        break;
      case Failure::kCancelled:
        shelltest::ClickButton(progress, wxID_CANCEL);
        EXPECT_TRUE(shelltest::PumpUntil([&] { return !data->IsTransferRunning(); }, 60000));
        break;
    }
  }

  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
};

TEST_P(FailedReadTest, TheWindowKeepsWhatItHadAndSaveWritesTheFileAsItWas) {
  const FailedReadCase c = GetParam();
  // As the user had it: the file opened, and (unless the write is to send
  // the codes that differ from their factory setting) F03 changed.
  if (c.transfer != Transfer::kReadBack) { ASSERT_EQ(doc->ChangeValue(Index(doc, "F03"), 1600), 0); }
  CPrmDataSet* data = doc->GetPrmDataSet();
  const std::vector<char> setBefore = SetBytes(*data);
  const std::vector<wxString> tableBefore = TableTexts();
  const bool modifiedBefore = doc->IsModified();
  const std::string before = files.file("Before.FNC2");
  ASSERT_EQ(data->WriteFile(before), 0);

  shelltest::ModalScript script;
  auto failIt = [&](wxDialog* progress) { FailInTheMiddle(progress, c.transfer, c.failure); };
  switch (c.transfer) {
    case Transfer::kRead:
      script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); }).Then(failIt);
      Command(view, kCmdReadDrive);
      EXPECT_EQ(script.Opened(), 2);
      break;
    case Transfer::kReadBack:
      view->SetWriteOption(1);
      messages_->QueueAnswer(IDOK);  // the write's confirmation
      script.Then(failIt);
      Command(view, kCmdWriteDifferFromFactory);
      EXPECT_EQ(script.Opened(), 1);
      break;
    case Transfer::kInitialization:
      hubvox->Must("initbusy 256 0");
      messages_->QueueAnswer(IDOK);  // the initialization's confirmation
      script.Then(failIt);
      view->ExecInitMode(4, 1);
      EXPECT_EQ(script.Opened(), 1);
      break;
  }
  ASSERT_FALSE(data->IsTransferRunning());
  // A failure is told; a cancel the user gave needs no message.
  bool told = false;
  for (const auto& shown : messages_->Messages()) {
    if (shown.request.statusCode == 0) continue;
    told = true;
    // A read-back that failed after the write went through says that the
    // codes were written, and why their read-back failed.
    if (c.transfer == Transfer::kReadBack) {
      EXPECT_EQ(shown.request.textId, kTxtWriteReadBackFailed);
      EXPECT_NE(shown.request.text.find("were written to the drive"), std::string::npos) << shown.request.text;
      EXPECT_NE(shown.request.text.find(shell::ErrorText(shown.request.statusCode)), std::string::npos)
          << shown.request.text;
    }
  }
  EXPECT_EQ(told, c.failure != Failure::kCancelled);

  EXPECT_TRUE(SetBytes(*data) == setBefore) << "values, header, comment, groups and marks as before";
  if (c.transfer != Transfer::kReadBack) { EXPECT_DOUBLE_EQ(Entry(doc, "F03").value, 1600.0); }
  EXPECT_EQ(TableTexts(), tableBefore);
  EXPECT_EQ(doc->IsModified(), modifiedBefore);

  // Save (Ctrl+S) where the document holds changes, Save As where it does not.
  std::string saved = doc->GetFilename().utf8_string();
  if (doc->IsModified()) {
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    view->GetFrame()->ProcessWindowEvent(save);
  } else {
    saved = files.file("After.FNC2");
    messages_->QueueFile(saved);
    wxCommandEvent saveAs(wxEVT_MENU, wxID_SAVEAS);
    view->GetFrame()->ProcessWindowEvent(saveAs);
  }
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(testsupport::ReadFile(saved), testsupport::ReadFile(before));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReadTest,
    ::testing::Values(FailedReadCase{"ReadFrozen", Transfer::kRead, Failure::kFrozen},
                      FailedReadCase{"ReadKilled", Transfer::kRead, Failure::kKilled},
                      FailedReadCase{"ReadCancelled", Transfer::kRead, Failure::kCancelled},
                      FailedReadCase{"ReadBackKilled", Transfer::kReadBack, Failure::kKilled},
                      FailedReadCase{"ReadAfterInitializationFrozen", Transfer::kInitialization, Failure::kFrozen}),
    [](const ::testing::TestParamInfo<FailedReadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paramtest
