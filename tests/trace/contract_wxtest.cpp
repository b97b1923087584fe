// The trace windows' templates against the installed language module: every
// page of the settings sheet and the line attribute dialog have the controls
// their classes look up, with the classes they expect.
#include <gtest/gtest.h>

#include "dialogcontract.h"
#include "shelltest.h"
#include "trace/core/traceids.h"
#include "trace/core/tracerecords.h"

namespace {

using shelltest::ControlContract;
using namespace trace;

// Each row names a dialog template id, a control id in it and the wx class the contract expects.
// The rows come from a fixed list plus loops over runs of consecutive ids.
std::vector<ControlContract> TraceDialogs() {
  std::vector<ControlContract> rows = {
      {kIddTraceLine, kCtlLineColor, "unknown"},
      {kIddTraceLine, kCtlLineStyleList, "unknown"},
      {kIddTraceLine, kCtlLineWidthList, "unknown"},
      {kIddTraceLine, kCtlLineWidthLabel, "wxStaticText"},
      {kIddChAnalog, kCtlAnSignalList, "wxChoice"},
      {kIddChAnalog, kCtlBlockList, "wxChoice"},
      {kIddChAnalog, kCtlFilter, "wxChoice"},
      {kIddChAnalog, kCtlFullScale, "wxChoice"},
      {kIddChAnalog, kCtlLevelSlider, "wxSlider"},
      {kIddChAnalog, kCtlLevelPercent, "wxTextCtrl"},
      {kIddChAnalog, kCtlLevelValue, "wxTextCtrl"},
      {kIddChAnalog, kCtlLevelSpin, "wxSpinButton"},
      {kIddChAnalog, kCtlScaleMax, "wxTextCtrl"},
      {kIddChAnalog, kCtlScaleMin, "wxTextCtrl"},
      {kIddChAnalog, kCtlAnKindText, "wxStaticText"},
      {kIddChAnalog, kCtlAnLineStyle, "wxButton"},
      {kIddChDigital, kCtlBlockList, "wxChoice"},
      {kIddChDigital, kCtlDgSignalList, "wxChoice"},
      {kIddChDigital, kCtlDgKindText, "wxStaticText"},
      {kIddChDigital, kCtlDgLineStyle, "wxButton"},
      // The real-time trace window's form.
      {kIddRtmView, kCtlLevelBar, "wxScrollBar"},
      {kIddRtmView, kCtlStationList, "wxChoice"},
      {kIddRtmView, kCtlRecordLamp, "wxStaticBitmap"},
      {kIddRtmView, kCtlCursorBar, "wxScrollBar"},
      {kIddRtmView, kCtlViewBar, "wxScrollBar"},
      {kIddRtmView, kCtlTabs, "wxNotebook"},
      {kIddRtmView, kIdcGraph, "unknown"},
      {kIddRtmView, kCtlStartStop, "wxButton"},
      {kIddRtmView, kCtlSettings, "wxButton"},
      {kIddRtmView, kCtlTraceStatus, "wxStaticText"},
      {kIddRtmView, kCtlCursorPosition, "unknown"},
      {kIddRtmView, kCtlViewStartMs, "unknown"},
      {kIddRtmView, kCtlViewRange, "unknown"},
  };
  // Four function buttons and four trigger channel buttons on the analog page, each run addressed
  // from its first id, so the ids of a run must stay consecutive.
  for (int i = 0; i < 4; ++i) {
    rows.push_back({kIddChAnalog, kCtlFunction0 + i, "wxRadioButton"});
    rows.push_back({kIddChAnalog, kCtlTriggerCh1 + i, "wxRadioButton"});
  }
  // Five-button runs: the analog page's buttons from kCtlAnDigTrigger0, the digital page's from
  // kCtlDgTriggerNone and the composition page's from kCtlAnalog4.
  for (int i = 0; i < 5; ++i) {
    rows.push_back({kIddChAnalog, kCtlAnDigTrigger0 + i, "wxRadioButton"});
    rows.push_back({kIddChDigital, kCtlDgTriggerNone + i, "wxRadioButton"});
    rows.push_back({kIddChComposition, kCtlAnalog4 + i, "wxRadioButton"});
  }
  // The configuration page has one summary line per slot: five text fields taken from the per-slot
  // id arrays and a line sample listed as "unknown", six rows a slot.
  for (int s = 0; s < kSlotCount; ++s) {
    for (int id : {kCtlSumConn[s], kCtlSumKind[s], kCtlSumSignal[s], kCtlSumFunction[s], kCtlSumTrigger[s]})
      rows.push_back({kIddChSetCnf, id, "wxStaticText"});
    rows.push_back({kIddChSetCnf, kCtlSumLine[s], "unknown"});
  }
  // The historical and real-time pages share most control ids; where they differ, hist picks the
  // historical page's own id. Both pages get the same 14 rows.
  for (int page : {kIddHtmOthers, kIddRtmOthers}) {
    const bool hist = page == kIddHtmOthers;
    rows.push_back({page, hist ? kCtlHistSampling : kCtlRealSampling, "wxChoice"});
    rows.push_back({page, hist ? kCtlHistPreSlider : kCtlRealPreSlider, "wxSlider"});
    rows.push_back({page, hist ? kCtlHistPreEdit : kCtlRealPreEdit, "wxTextCtrl"});
    rows.push_back({page, hist ? kCtlHistOption0 : kCtlRecMode0, "wxRadioButton"});
    rows.push_back({page, hist ? kCtlHistOption1 : kCtlRecMode1, "wxRadioButton"});
    rows.push_back({page, kCtlAutoTrace, "wxCheckBox"});
    rows.push_back({page, kCtlAutoSave, "wxCheckBox"});
    rows.push_back({page, kCtlAutoDate, "wxDatePickerCtrl"});
    rows.push_back({page, kCtlAutoTime, "wxTimePickerCtrl"});
    rows.push_back({page, kCtlSaveFile, "wxTextCtrl"});
    rows.push_back({page, kCtlBrowse, "wxButton"});
    rows.push_back({page, kCtlGridAxis, "wxRadioButton"});
    rows.push_back({page, kCtlGridLineStyle, "wxButton"});
    rows.push_back({page, kCtlMaxPreTrigger, "wxStaticText"});
  }
  // Only the real-time page has the trigger method check box, so it is added after the shared
  // loop.
  rows.push_back({kIddRtmOthers, kCtlTriggerMethod, "wxCheckBox"});
  return rows;
}

// The templates come from the installed language module: if SetUp cannot install it, its ASSERT
// stops the test before any contract row is checked.
class TraceContractTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shelltest::InstallLanguageModule()); }
  CScopedScriptedMessages messages_;
};

// The whole list from TraceDialogs goes to ExpectDialogContract at once, so one test covers every
// page and the line attribute dialog.
TEST_F(TraceContractTest, EveryControlTheSettingsWindowsLookUpIsThere) { shelltest::ExpectDialogContract(TraceDialogs()); }

}  // namespace
