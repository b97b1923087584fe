// The parameter window's dialogs against the installed language module:
// every control they look up is there with the class they expect.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "dialogcontract.h"
#include "paramedit/core/paramids.h"
#include "shelltest.h"

namespace {

using shelltest::ControlContract;
using namespace paramedit;

// Each entry names a dialog (kDlg) or a compare page template (kTpl), a control id in it and the
// class name that control must have. The chart grid and the value spin are listed with the class
// name "unknown".
const std::vector<ControlContract> kParamEditDialogs = {
    {kDlgSaveModified, kIdSaveModifiedName, "wxStaticText"},
    {kDlgSaveModified, kIdSaveModifiedDriveText, "wxStaticText"},
    {kDlgSaveModified, kIdSaveModifiedFileText, "wxStaticText"},
    {kDlgSaveModified, kIdWriteToDrive, "wxCheckBox"},
    {kDlgSaveModified, kIdSaveToFile, "wxCheckBox"},
    {kDlgSaveModified, kIdSaveModifiedIcon, "wxStaticBitmap"},
    {kDlgSaveModified, kIdSaveModifiedNo, "wxButton"},
    {kDlgSearch, kIdSearchText, "wxTextCtrl"},
    {kDlgReadConfirm, wxID_OK, "wxButton"},
    {kDlgChartPage, kIdChartTree, "wxTreeCtrl"},
    {kDlgChartPage, kIdChartGrid, "unknown"},
    {kDlgChartPage, kIdChartName, "wxTextCtrl"},
    {kDlgChartPage, kIdChartFactory, "wxTextCtrl"},
    {kDlgChartPage, kIdChartEditValue, "wxButton"},
    {kDlgChartPage, kIdChartRead, "wxButton"},
    {kDlgChartPage, kIdChartWrite, "wxButton"},
    {kDlgChartPage, kIdChartInitMode, "wxButton"},
    {kDlgChartPage, kIdChartPrint, "wxButton"},
    {kDlgChartPage, kIdChartOptions, "wxButton"},
    {kDlgChartPage, kIdChartInfo, "wxButton"},
    {kDlgColumns, kIdColumnList, "wxCheckListBox"},
    {kDlgValue, kIdValueText, "wxTextCtrl"},
    {kDlgValue, kIdValueSpin, "unknown"},
    {kDlgValue, kIdValueName, "wxTextCtrl"},
    {kTplComparePage, kIdCompareTabs, "wxNotebook"},
    {kTplCompareSource, kIdCompareSourcePrompt, "wxStaticText"},
    {kTplCompareSource, kIdCompareSourceIcon, "wxStaticBitmap"},
    {kTplCompareSource, kIdCompareSourcePath, "wxTextCtrl"},
    {kTplCompareSource, kIdCompareSourceRun, "wxButton"},
    {kTplCompareSource, kIdCompareSourceBrowse, "wxButton"},
    {kTplCompareList, kIdCompareListRows, "wxListCtrl"},
    {kTplCompareList, kIdCompareListSides, "wxStaticText"},
    {kTplCompareList, kIdCompareListStatus, "wxStaticText"},
    {kTplCompareList, kIdCompareListAgain, "wxButton"},
    {kTplCompareList, kIdCompareListExport, "wxButton"},
};

// SetUp stops the test at once if the language module cannot be installed, since every contract
// entry is looked up in it; messages_ lives as long as each test.
class ParamEditContractTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shelltest::InstallLanguageModule()); }
  CScopedScriptedMessages messages_;
};

// One test checks the whole table, so adding a control to a dialog means adding its entry to
// kParamEditDialogs.
TEST_F(ParamEditContractTest, EveryControlTheDialogsLookUpIsThere) {
  shelltest::ExpectDialogContract(kParamEditDialogs);
}

}  // namespace
