// The shell's dialogs against the installed language module: every control
// a dialog looks up is there with the class the dialog expects, and the
// dialog loads without a report.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "dialogcontract.h"
#include "dialogs.h"
#include "shell/core/shellids.h"
#include "shelltest.h"

namespace {

using shelltest::ControlContract;

// Each row pairs a dialog id with a control id and the wx class name that control must have, and a
// dialog gets one row per control it looks up. The standard ids wxID_OK and wxID_CANCEL sit beside
// the shell's own ids because they are checked in the same way.
const std::vector<ControlContract> kShellDialogs = {
    {shell::kIddAbout, shell::kCtlAboutName, "wxStaticText"},
    {shell::kIddAbout, shell::kCtlAboutCompany, "wxStaticText"},
    {shell::kIddAbout, shell::kCtlAboutVersion, "wxStaticText"},
    {shell::kIddProgress, shell::kCtlProgressMessage, "wxStaticText"},
    {shell::kIddProgress, shell::kCtlProgressIcon, "wxStaticBitmap"},
    {shell::kIddProgress, shell::kCtlProgressAnimation, "wxAnimationCtrl"},
    {shell::kIddProgress, shell::kCtlProgressBar, "wxGauge"},
    {shell::kIddProgress, wxID_CANCEL, "wxButton"},
    {shell::kIddConnectSet, shell::kCtlConnectGrid, "unknown"},
    {shell::kIddConnectSet, shell::kCtlConnectEdit, "wxButton"},
    {shell::kIddConnectSet, shell::kCtlConnectDelete, "wxButton"},
    {shell::kIddConnectSet, shell::kCtlConnectPoll, "wxButton"},
    {shell::kIddInverterEntry, shell::kCtlEntryRowLabel, "wxStaticText"},
    {shell::kIddInverterEntry, shell::kCtlEntryName, "wxTextCtrl"},
    {shell::kIddInverterEntry, shell::kCtlEntryStation, "wxTextCtrl"},
    {shell::kIddInverterEntry, shell::kCtlEntrySpin, "wxSpinButton"},
    {shell::kIddCommSet, shell::kCtlCommUsb, "wxRadioButton"},
    {shell::kIddCommSet, shell::kCtlCommSerial, "wxRadioButton"},
    {shell::kIddCommSet, shell::kCtlCommConnections, "wxButton"},
    {shell::kIddCommSet, shell::kCtlCommPort, "wxChoice"},
    {shell::kIddCommSet, shell::kCtlCommBaud, "wxChoice"},
    {shell::kIddCommSet, shell::kCtlCommRetries, "wxChoice"},
    {shell::kIddCommSet, shell::kCtlCommTimeout, "wxChoice"},
    {shell::kIddCommSet, shell::kCtlCommFlow, "wxChoice"},
    {shell::kIddCommSet, shell::kCtlCommCheck, "wxCheckBox"},
    {shell::kIddInitMode, shell::kCtlInitModeList, "wxChoice"},
    {shell::kIddAccessCode, shell::kCtlAccessCode, "wxTextCtrl"},
    {shell::kIddLauncherPanel, shell::kCtlLauncherCaption, "wxStaticText"},
    {shell::kIddLauncherPanel, shell::kCtlLauncherNoStart, "wxCheckBox"},
    {shell::kIddLauncherPanel, wxID_OK, "wxButton"},
    {shell::kIddOptionProgram, shell::kCtlOptionList, "wxComboBox"},
    {shell::kIddOptionProgram, shell::kCtlOptionBrowse, "wxButton"},
    {shell::kIddOptionProgram, wxID_OK, "wxButton"},
};

// The launcher's ten buttons and their labels.
std::vector<ControlContract> LauncherRows() {
  std::vector<ControlContract> rows;
  // Each entry adds two rows, so the vector ends with twice kLauncherEntryCount rows. Buttons come
  // from the kCtlLauncherButtons table by index, while labels are consecutive ids. For i = 2 the
  // rows are kCtlLauncherButtons[2] and kCtlLauncherFirstLabel + 2.
  for (int i = 0; i < shell::kLauncherEntryCount; ++i) {
    rows.push_back({shell::kIddLauncherPanel, shell::kCtlLauncherButtons[i], "wxButton"});
    rows.push_back({shell::kIddLauncherPanel, shell::kCtlLauncherFirstLabel + i, "wxStaticText"});
  }
  return rows;
}

// SetUp aborts the test if the language module cannot be installed, so no dialog is ever loaded
// without one. messages_ records the reports that the tests read back through TextIds() and
// Messages().
class ShellContractTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shelltest::InstallLanguageModule()); }
  CScopedScriptedMessages messages_;
};

TEST_F(ShellContractTest, EveryControlTheDialogsLookUpIsThere) {
  // The fixed table and the generated launcher rows go through the same checker.
  shelltest::ExpectDialogContract(kShellDialogs);
  shelltest::ExpectDialogContract(LauncherRows());
}

TEST_F(ShellContractTest, AMissingWindowOrControlIsReportedNotSkipped) {
  // Strict lookups are switched back on once the three failing lookups are done, and before the
  // reports are checked.
  platform::ui::SetStrictLookups(false);  // the failure is what this test wants
  wxDialog missing;
  // No dialog in the module has id 99999, so loading fails and the first report is
  // kTxtWindowNotLoaded.
  EXPECT_FALSE(platform::ui::LoadDialog(&missing, nullptr, 99999));
  // The dialog is created on the heap because, once loaded, it is released with Destroy() at the
  // end rather than by going out of scope.
  auto* about = new wxDialog;
  ASSERT_TRUE(platform::ui::LoadDialog(about, nullptr, shell::kIddAbout));
  // The control exists but is not a wxDialog, so asking for it as one fails and is reported just
  // like a missing control. Id 4711 is simply not in the dialog.
  EXPECT_EQ(platform::ui::FindControl<wxDialog>(about, shell::kCtlAboutName), nullptr) << "another class";
  EXPECT_EQ(platform::ui::FindControl<wxWindow>(about, 4711), nullptr);
  platform::ui::SetStrictLookups(true);
  // The reports come in the order of the calls: the failed load, then the two failed lookups. The
  // third names the about dialog by its number, which is 10100 in the expected text.
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtWindowNotLoaded, shell::kTxtControlNotLoaded,
                                                         shell::kTxtControlNotLoaded}));
  EXPECT_EQ(messages_->Messages()[0].request.text,
            "Window 99999 cannot be opened: the language module does not have it.");
  EXPECT_EQ(messages_->Messages()[2].request.text,
            "Window 10100 cannot be opened: the language module does not give it control 4711 as the window needs "
            "it.");
  about->Destroy();
}

}  // namespace
