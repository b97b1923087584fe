// The function-code table page on the sample file: its views, value
// editing, undo and the factory-setting command.
#include <gtest/gtest.h>

#include <set>

#include "paramedit/core/drivechecks.h"
#include "shell/core/appstate.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/uiesheet.h"
#include "paramedit/prmcolumndlg.h"
#include "paramedit/prmvaluedlg.h"
#include "shell/core/appsettings.h"
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/checklst.h>
#include <wx/docview.h>
#include <wx/radiobut.h>
#include "paramwindowtest.h"
#include "parvio.h"
#include "shell/mainframe.h"
#include "wxresources.h"

namespace paramtest {
namespace {

using namespace paramedit;

// Every test starts with the sample open and its table loaded; doc, view and chart stay valid for
// the whole test.
class ChartPageTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ParamWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenSampleView(doc, view));
    chart = view->GetChartPage();
    ASSERT_NE(chart, nullptr);
    // The page must report loaded before waiting for rows, otherwise an unloaded page would only
    // time out in the wait below.
    ASSERT_TRUE(chart->IsLoaded());
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    // Shown row numbers are entry indices, so each name is looked up in the document in display
    // order.
    for (int row : chart->ShownRows()) names.push_back(doc->GetEntry(row)->name);
    return names;
  }
  // Types text into the value cell of a code, as the in-place editor does.
  void Type(const char* code, const wxString& text) {
    const int row = Index(doc, code);
    bool cancel = false;
    // The row is the entry index; a cancelled start fails the test for that code instead of
    // setting text nobody validates.
    chart->GetGrid()->onBeforeEdit(row, kChartValueColumn, &cancel);
    ASSERT_FALSE(cancel) << code;
    chart->SetCellText(row, kChartValueColumn, text);
    // The after-edit hook is where the text is checked and applied, refused, or turned back into
    // the old value.
    chart->GetGrid()->onAfterEdit(row, kChartValueColumn);
  }
  // A host whose transfers hold the drive's answers from their start (the
  // drive checks before it go through) until the test clears them; a long
  // time-out keeps the link waiting for the held answer meanwhile.
  paramedit::Host HoldingAnswersFromTransferStart() {
    // This settings file is what gives the link its long time-out while an answer is held.
    testsupport::WriteFile(registry_.settingsFolder() + "INV.SET",
                           "heading 1\r\nheading 2\r\ndrive, COM1,9600,5,60s,0,0,0,0,0,0\r\n");
    paramedit::Host host = paramedit::InstalledHost();
    // Wraps the installed runner, which is captured by value, so every transfer first tells hubvox
    // to hold station 256's answers. The test must send "clear station=256" before the transfer
    // can finish.
    host.runTransfer = [this, run = host.runTransfer](const paramedit::TransferJob& job) {
      hubvox->Must("fault station=256 hold");
      run(job);
    };
    return host;
  }
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  CPrmChartEditPage* chart = nullptr;
};

TEST_F(ChartPageTest, TheTableShowsTheSampleDrivesCodes) {
  const int f07 = Index(doc, "F07");
  EXPECT_EQ(chart->CellText(f07, 2), "F07");
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "2.50");
  EXPECT_EQ(chart->CellText(f07, kChartFactoryColumn), "1.80");
  // Column 1 marks a value that differs from the factory setting: F07 is 2.50 against 1.80, so it
  // shows "*".
  EXPECT_EQ(chart->CellText(f07, 1), "*");
  EXPECT_EQ(chart->CellColor(f07, kChartValueColumn), kColorUnchanged);
  const wxRect grid = chart->GetGrid()->GetRect();
  // Checks that the grid was laid out beside the tree rather than left at a default small size.
  EXPECT_GT(grid.width, 300) << "the table fills the page beside the tree";
  EXPECT_GT(grid.height, 150);
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-chart.png"));
}

TEST_F(ChartPageTest, TheTreesViewsNarrowTheTable) {
  auto shownAfter = [&](uint32_t itemText) {
    // Selects the tree item by its shown text, pumps so that the narrowed view applies, and
    // returns the names now shown.
    EXPECT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(itemText))) << itemText;
    shelltest::Pump(50);
    return ShownNames();
  };
  const size_t all = ShownNames().size();
  EXPECT_GT(all, 50u);
  EXPECT_EQ(shownAfter(kTxtTreeUserLists), std::vector<std::string>{"C11"}) << "the sample keeps C11 in list 1";
  EXPECT_EQ(shownAfter(kTxtUserList1), std::vector<std::string>{"C11"});
  EXPECT_TRUE(shownAfter(kTxtUserList2).empty());
  EXPECT_TRUE(shownAfter(kTxtTreeChanged).empty());
  EXPECT_EQ(shownAfter(kTxtLeadingBlock), (std::vector<std::string>{"C21", "F03", "P01"}));
  const std::vector<std::string> differs = shownAfter(kTxtTreeDiffers);
  EXPECT_NE(std::find(differs.begin(), differs.end(), "F07"), differs.end());
  EXPECT_LT(differs.size(), all);
  // A group's item reads as its letter followed by the group suffix text.
  ASSERT_TRUE(chart->SelectTreeItem("F" + platform::ui::LoadText(kTxtGroupSuffix)));
  shelltest::Pump(50);
  const std::vector<std::string> groupF = ShownNames();
  ASSERT_FALSE(groupF.empty());
  // Every code in group F starts with 'F'.
  for (const std::string& name : groupF) EXPECT_EQ(name[0], 'F') << name;
  EXPECT_EQ(shownAfter(kTxtTreeAll).size(), all);
  // The search shows the codes whose title has the text.
  chart->FindByTitle("Acceleration");
  const std::vector<std::string> found = ShownNames();
  EXPECT_NE(std::find(found.begin(), found.end(), "F07"), found.end());
  for (const std::string& name : found)
    EXPECT_NE(std::string(doc->GetEntry(Index(doc, name.c_str()))->title).find("Acceleration"), std::string::npos);
}

TEST_F(ChartPageTest, AValueInRangeChangesTheSetAndMarksTheDocument) {
  const int f07 = Index(doc, "F07");
  Type("F07", "3.5");
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.5);
  EXPECT_TRUE(doc->IsModified());
  // The stored value is 3.5, while the cell shows it with two decimals, as "3.50".
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "3.50");
  EXPECT_EQ(chart->CellColor(f07, kChartValueColumn), kColorChanged);
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(ChartPageTest, ARefusedTextBringsTheOldValueBack) {
  const int f07 = Index(doc, "F07");
  // Five refusals, one message each: out of range, not a number, trailing letters, empty, and 999
  // while the not-set value is not allowed. The messages are cleared each round so every text must
  // give exactly one kTxtValueRefused.
  for (const char* text : {"100", "abc", "3.5x", "", "999"}) {
    messages_->Clear();
    Type("F07", text);
    EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5) << text;
    EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "2.50") << text;
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtValueRefused}) << text;
  }
  // No refusal marks the document, even after five attempts.
  EXPECT_FALSE(doc->IsModified());
  // "999" where the code allows the not-set value.
  Entry(doc, "F07").cancelFlags = kCancelNotSet;
  messages_->Clear();
  Type("F07", "999");
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, kNotSetValue);
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "999");
  EXPECT_TRUE(messages_->Messages().empty());
}

TEST_F(ChartPageTest, AListCodeOffersItsChoices) {
  const int c21 = Index(doc, "C21");
  bool cancel = false;
  chart->GetGrid()->onBeforeEdit(c21, kChartValueColumn, &cancel);
  EXPECT_FALSE(cancel);
  // The choices of a list code are joined as "index: text" separated by "|".
  EXPECT_EQ(chart->GetGrid()->GetComboList(), "0: r/min|1: m/min|2: Hz");
  // Other columns are not edited; a typed code edits freely.
  chart->GetGrid()->onBeforeEdit(c21, 3, &cancel);
  // Only the value column is editable; column 3 sets cancel.
  EXPECT_TRUE(cancel);
  cancel = false;
  // The list is cleared first, so an empty result proves that F07 clears it, not just that nothing
  // was set.
  chart->GetGrid()->SetComboList("");
  chart->GetGrid()->onBeforeEdit(Index(doc, "F07"), kChartValueColumn, &cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(chart->GetGrid()->GetComboList(), "");
}

TEST_F(ChartPageTest, AListCodeIsChosenInItsDropDownAndWrittenToTheDrive) {
  // F01 is a list code standing at its first entry, 0.
  const int f01 = Index(doc, "F01");
  // The combo's selection of 0 below relies on this starting value.
  ASSERT_DOUBLE_EQ(Entry(doc, "F01").value, 0.0);
  platform::ui::FlexGrid* grid = chart->GetGrid();
  grid->SetRow(f01);
  grid->SetCol(kChartValueColumn);
  // The wx grid calls take zero-based positions, one less than the chart's row and column numbers
  // used by SetRow and SetCol.
  grid->MakeCellVisible(f01 - 1, kChartValueColumn - 1);
  // What F2 starts: the grid's own editor of the cell, which must be the
  // drop-down of the code's entries, opened on the present one.
  grid->EnableCellEditControl();
  ASSERT_TRUE(grid->IsCellEditControlShown());
  {
    // The smart pointer releases the editor reference at the end of the block, before the edit is
    // committed below.
    const wxGridCellEditorPtr editor(grid->GetCellEditor(f01 - 1, kChartValueColumn - 1));
    auto* combo = dynamic_cast<wxComboBox*>(editor->GetControl());
    ASSERT_NE(combo, nullptr) << "a drop-down, not a text editor";
    // The combo has one item per list entry, so its count must match ListItems.
    EXPECT_EQ(combo->GetCount(), ListItems(Entry(doc, "F01")).size());
    EXPECT_EQ(combo->GetSelection(), 0);
    combo->SetSelection(1);  // Down
  }
  EXPECT_TRUE(shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                           testsupport::ArtifactFolder() + "paramedit-listcode.png"));
  // Closing the editor commits it as Return does; a list code then shows "1" without decimals.
  grid->DisableCellEditControl();  // Return
  shelltest::Pump(50);
  EXPECT_DOUBLE_EQ(Entry(doc, "F01").value, 1.0);
  EXPECT_EQ(chart->CellText(f01, kChartValueColumn), "1");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(messages_->Messages().empty());

  // The write asks for confirmation first, so the answer is queued before the command.
  messages_->QueueAnswer(IDOK);  // the write's confirmation
  Command(view, kCmdWriteChanged);
  // Station 256 is the simulator of connection 1, which now holds the written value.
  EXPECT_EQ(hubvox->GetCode(256, "F01"), 1);
}

TEST_F(ChartPageTest, UndoIsOfferedByTheMenu) {
  wxWindow* frame = view->GetFrame();
  EXPECT_FALSE(MenuItemEnabled(frame, wxID_UNDO)) << "nothing to undo yet";
  Type("F07", "3.5");
  EXPECT_TRUE(MenuItemEnabled(frame, wxID_UNDO));
  // The menu item (and its Ctrl+Z) sends its command to the window's frame.
  wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
  // The command goes to the frame, not the view; the frame must route undo to the table.
  frame->ProcessWindowEvent(undo);
  shelltest::Pump(50);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
  EXPECT_FALSE(MenuItemEnabled(frame, wxID_UNDO)) << "one level only";
  // Another page in front has no table edit to take back.
  Type("F07", "3.5");
  // Tab 1 is another page. The edit still exists, but undo is only offered while the table is in
  // front.
  view->GetSheet()->GetTabControl()->SetSelection(1);
  shelltest::Pump(50);
  EXPECT_FALSE(MenuItemEnabled(frame, wxID_UNDO));
}

TEST_F(ChartPageTest, AViewThatShowsNoRowLeavesNoCodeToActOn) {
  chart->GetGrid()->SetRow(Index(doc, "F07"));
  shelltest::Pump(50);
  // The current row is set before narrowing, so the rows below act on a code the view hides.
  ASSERT_EQ(chart->GetCurrentRow(), Index(doc, "F07"));
  ASSERT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(kTxtTreeChanged)));
  shelltest::Pump(50);
  ASSERT_TRUE(chart->ShownRows().empty());
  // The shown current row is 0 when no row is shown.
  EXPECT_EQ(chart->ShownCurrentRow(), 0);
  shelltest::ModalScript script;
  // Each of the three buttons must answer with a message instead of acting on the hidden F07. Edit
  // and info report that there is no current code; initialize reports that there is no row.
  for (int button : {kIdChartEditValue, kCmdChartInitialize, kIdChartInfo}) shelltest::ClickButton(chart, button);
  shelltest::Pump(50);
  EXPECT_EQ(script.Opened(), 0) << "no value dialog for a code that is not shown";
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{kTxtNoCurrentCode, kTxtNoRowForFactory, kTxtNoCurrentCode}));
  // The grid's cursor stays on the hidden row; F2 opens no editor there.
  ASSERT_EQ(chart->GetGrid()->GetRow(), Index(doc, "F07"));
  // Even with the cursor on F07, no editor opens for a hidden row.
  chart->GetGrid()->EnableCellEditControl();
  EXPECT_FALSE(chart->GetGrid()->IsCellEditControlShown());
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ChartPageTest, UndoRestoresTheLastEditOnly) {
  Type("F07", "3.5");
  Type("F08", "3");
  chart->UndoLastEdit();
  // F08 returns to its sample value of 2.2 while F07 keeps its edit; a second undo changes
  // nothing.
  EXPECT_DOUBLE_EQ(Entry(doc, "F08").value, 2.2);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.5);
  chart->UndoLastEdit();
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.5) << "one level of undo";
}

TEST_F(ChartPageTest, ACodeOthersDependOnRefreshesThem) {
  // u98 is the capacity the capacity codes are shown by: the set takes it
  // and the table's view is applied again to the codes as they are now.
  ASSERT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(kTxtTreeDiffers)));
  shelltest::Pump(50);
  std::vector<std::string> differs = ShownNames();
  ASSERT_NE(std::find(differs.begin(), differs.end(), "F07"), differs.end());
  // F07 is set to its factory value directly, so no refresh happens yet; only the u98 change below
  // must drop it from the "differs" view.
  Entry(doc, "F07").value = Entry(doc, "F07").factoryDefault;
  chart->ApplyValue(Index(doc, "u98"), 20);
  EXPECT_DOUBLE_EQ(Entry(doc, "u98").value, 20);
  // The set keeps its own copy of u98 besides the entry, and both must take 20.
  EXPECT_DOUBLE_EQ(doc->GetPrmDataSet()->Set().u98Value, 20);
  differs = ShownNames();
  EXPECT_EQ(std::find(differs.begin(), differs.end(), "F07"), differs.end());
  // An ordinary code leaves the view as it is.
  Entry(doc, "F08").value = Entry(doc, "F08").factoryDefault;
  chart->ApplyValue(Index(doc, "F09"), Entry(doc, "F09").value + 0.1);
  differs = ShownNames();
  EXPECT_NE(std::find(differs.begin(), differs.end(), "F08"), differs.end());
}

TEST_F(ChartPageTest, TheFactoryCommandResetsTheCurrentCode) {
  const int f07 = Index(doc, "F07");
  chart->GetGrid()->SetRow(f07);
  shelltest::Pump(50);
  // InitialData acts on the grid's current row, which is why SetRow and a pump come first.
  chart->InitialData();
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 1.8);
  // At its factory value of 1.8, F07 loses its "*" mark.
  EXPECT_EQ(chart->CellText(f07, 1), " ");
  chart->UndoLastEdit();
  // The reset is an undoable edit, which brings back 2.5.
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
}

TEST_F(ChartPageTest, TheValueDialogStepsAndAppliesAValue) {
  const int f07 = Index(doc, "F07");
  chart->GetGrid()->SetRow(f07);
  shelltest::ModalScript script;
  // The handler runs while the dialog is modal and opened by the click below. Two steps of 1 take
  // 2.50 to 2.52, a step of 0.01 each.
  script
      .Then([&](wxDialog* d) {
        auto* dialog = dynamic_cast<CPrmValueDlg*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetValueEdit()->GetValue(), "2.50");
        dialog->Step(1);
        dialog->Step(1);
        EXPECT_EQ(dialog->GetValueEdit()->GetValue(), "2.52");
        EXPECT_TRUE(shelltest::SaveWindowPicture(d, testsupport::ArtifactFolder() + "paramedit-value-dialog.png"));
        // A value out of range keeps the dialog open.
        dialog->GetValueEdit()->SetValue("120");
        shelltest::ClickButton(d, wxID_OK);
        // An out-of-range OK leaves the dialog modal with kTxtDialogValueRefused; only 4.25 closes
        // it.
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtDialogValueRefused});
        dialog->GetValueEdit()->SetValue("4.25");
        shelltest::ClickButton(d, wxID_OK);
      });
  wxCommandEvent click(wxEVT_BUTTON, kIdChartEditValue);
  // The button event is processed synchronously, so the dialog has opened and closed before the
  // checks below.
  chart->ProcessWindowEvent(click);
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 4.25);
  EXPECT_TRUE(doc->IsModified());
  chart->UndoLastEdit();
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
  // Cancel changes nothing.
  shelltest::ModalScript cancel;
  cancel.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_CANCEL); });
  // EditInDialog returns false on Cancel and leaves the value as it was.
  EXPECT_FALSE(chart->EditInDialog(f07));
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 2.5);
}

TEST_F(ChartPageTest, ACodeJoinsOneUserListAtATime) {
  const int f07 = Index(doc, "F07");
  chart->GetGrid()->SetRow(f07);
  shelltest::Pump(50);
  ASSERT_EQ(chart->GetCurrentRow(), f07);
  EXPECT_TRUE(chart->AddCurrentToList(2));
  // The lists belong to the document, so adding a code marks it modified.
  EXPECT_TRUE(doc->IsModified()) << "the lists are saved with the file";
  EXPECT_FALSE(chart->AddCurrentToList(1)) << "a code is in one list at most";
  ASSERT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(kTxtUserList2)));
  shelltest::Pump(50);
  EXPECT_EQ(ShownNames(), std::vector<std::string>{"F07"});
  // While a list is shown nothing is added; removing shows the list again.
  chart->GetGrid()->SetRow(f07);
  shelltest::Pump(50);
  // While a user list is shown, adding is refused even for another list.
  EXPECT_FALSE(chart->AddCurrentToList(3));
  // The mark is cleared so that the removal's own marking can be seen.
  doc->Modify(false);
  EXPECT_TRUE(chart->RemoveCurrentFromList());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(ShownNames().empty());
  // The removed code leaves the shown list, which is now empty, so no row is current and a second
  // removal fails.
  EXPECT_EQ(chart->GetCurrentRow(), 0);
  EXPECT_FALSE(chart->RemoveCurrentFromList());
}

TEST_F(ChartPageTest, TheShownColumnsAreChosenAndKept) {
  // Every column shows while the user has chosen none.
  EXPECT_FALSE(chart->GetGrid()->IsColHidden(5));
  EXPECT_FALSE(chart->GetGrid()->IsColHidden(16));
  shelltest::ModalScript script;
  script.Then([&](wxDialog* d) {
    auto* list = shelltest::Control<wxCheckListBox>(d, kIdColumnList);
    ASSERT_NE(list, nullptr);
    // The dialog has one item per optional column of this set, all checked at first.
    EXPECT_EQ(static_cast<int>(list->GetCount()), CPrmColumnDlg::ItemCount(doc->GetPrmDataSet()->Set()));
    EXPECT_EQ(list->GetString(0), platform::ui::LoadText(14821));
    for (unsigned i = 0; i < list->GetCount(); ++i) EXPECT_TRUE(list->IsChecked(i)) << i;
    list->Check(0, false);  // the description
    list->Check(4, false);  // the minimum
    EXPECT_TRUE(shelltest::SaveWindowPicture(d, testsupport::ArtifactFolder() + "paramedit-columns-dialog.png"));
    shelltest::ClickButton(d, wxID_OK);
  });
  EXPECT_TRUE(chart->ChooseColumns());
  // Item i of the list maps to grid column i + 5: items 0 and 4 hide columns 5 and 9, while item
  // 1's column 6 stays.
  EXPECT_TRUE(chart->GetGrid()->IsColHidden(5));
  EXPECT_TRUE(chart->GetGrid()->IsColHidden(9));
  EXPECT_FALSE(chart->GetGrid()->IsColHidden(6));
  EXPECT_FALSE(chart->GetGrid()->IsColHidden(kChartValueColumn));
  const uint32_t kept = CPrmColumnDlg::StoredMask();
  // The mask keeps bit i for item i, so clearing items 0 and 4 clears 0x01 and 0x10, that is 0x11.
  EXPECT_EQ(kept & 0x11u, 0u);
  // The mask is also saved to the settings as FuncList/ItemList.
  EXPECT_EQ(ReadSettingString("FuncList", "ItemList"), paramedit::FormatColumnMask(kept));
  // The next dialog starts from the kept choice; Cancel keeps it.
  shelltest::ModalScript again;
  again.Then([&](wxDialog* d) {
    auto* list = shelltest::Control<wxCheckListBox>(d, kIdColumnList);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsChecked(0));
    EXPECT_TRUE(list->IsChecked(1));
    list->Check(0, true);
    shelltest::ClickButton(d, wxID_CANCEL);
  });
  // Cancel returns false and keeps both the stored mask and the hidden columns.
  EXPECT_FALSE(chart->ChooseColumns());
  EXPECT_EQ(CPrmColumnDlg::StoredMask(), kept);
  EXPECT_TRUE(chart->GetGrid()->IsColHidden(5));
}


TEST_F(ChartPageTest, TheOptionsDialogOpensTheColumnsAndThePrintOption) {
  EXPECT_FALSE(chart->GetPrintOptions().printColumns);
  shelltest::ModalScript script;
  // The three handlers run in the order the dialogs open. Clicking Columns inside the first
  // handler opens the second dialog nested, and the print option opens the third, before the
  // options dialog gets its OK.
  script
      .Then([&](wxDialog* options) {
        EXPECT_TRUE(shelltest::SaveWindowPicture(options, testsupport::ArtifactFolder() + "paramedit-options-dialog.png"));
        // Each button opens its dialog over this one, which stays open.
        shelltest::ClickButton(options, kIdOptionsColumns);
        EXPECT_TRUE(options->IsModal());
        shelltest::ClickButton(options, kCmdChartPrintOption);
        EXPECT_TRUE(options->IsModal());
        shelltest::ClickButton(options, wxID_OK);
      })
      .Then([](wxDialog* columns) {
        EXPECT_NE(shelltest::Control<wxCheckListBox>(columns, kIdColumnList), nullptr);
        shelltest::ClickButton(columns, wxID_CANCEL);
      })
      .Then([](wxDialog* print) {
        auto* field = shelltest::Control<wxCheckBox>(print, kIdPrintOptionField);
        ASSERT_NE(field, nullptr);
        EXPECT_FALSE(field->GetValue());
        field->SetValue(true);
        // Without this pause, the picture would catch the box while it is still animating.
        shelltest::Pump(400);  // the toolkit animates a box into its checked state
        EXPECT_TRUE(shelltest::SaveWindowPicture(print, testsupport::ArtifactFolder() + "paramedit-print-option-dialog.png"));
        shelltest::ClickButton(print, wxID_OK);
      });
  wxCommandEvent click(wxEVT_BUTTON, kIdChartOptions);
  chart->ProcessWindowEvent(click);
  // The options dialog, then the columns dialog, then the print option dialog: three openings in
  // all.
  EXPECT_EQ(script.Opened(), 3);
  EXPECT_TRUE(chart->GetPrintOptions().printColumns);
  // The option is kept between openings; Cancel keeps it.
  shelltest::ModalScript again;
  again.Then([](wxDialog* print) {
    auto* field = shelltest::Control<wxCheckBox>(print, kIdPrintOptionField);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetValue());
    field->SetValue(false);
    shelltest::ClickButton(print, wxID_CANCEL);
  });
  // ChoosePrintOption returns false on Cancel, and the earlier true setting survives.
  EXPECT_FALSE(chart->ChoosePrintOption());
  EXPECT_TRUE(chart->GetPrintOptions().printColumns);
  // A narrowed view is what the printout lists.
  EXPECT_FALSE(chart->GetPrintOptions().narrowed);
  ASSERT_TRUE(chart->SelectTreeItem(platform::ui::LoadText(kTxtTreeChanged)));
  // Selecting a narrowing tree item switches the printout to the narrowed list at once, without a
  // pump.
  EXPECT_TRUE(chart->GetPrintOptions().narrowed);
}

TEST_F(ChartPageTest, TheWriteChoiceSendsTheChosenCodesWithTheReadBackFlag) {
  // ChangeValue returns 0 on success; F07 is now a changed code that differs from its factory
  // value.
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  messages_->QueueAnswer(IDOK);  // the write's confirmation
  shelltest::ModalScript script;
  script
      .Then([](wxDialog* choice) {
        auto* changed = shelltest::Control<wxRadioButton>(choice, kIdWriteChoiceChanged);
        auto* differ = shelltest::Control<wxRadioButton>(choice, kIdWriteChoiceDiffer);
        auto* readBack = shelltest::Control<wxCheckBox>(choice, kIdWriteChoiceReadBack);
        ASSERT_TRUE(changed && differ && readBack);
        EXPECT_TRUE(changed->GetValue());
        EXPECT_FALSE(readBack->GetValue());
        differ->SetValue(true);
        readBack->SetValue(true);
        shelltest::Pump(400);  // the toolkit animates the boxes into their new states
        EXPECT_TRUE(shelltest::SaveWindowPicture(choice, testsupport::ArtifactFolder() + "paramedit-write-choice-dialog.png"));
        shelltest::ClickButton(choice, wxID_OK);
      })
      .Then([](wxDialog*) {})   // the write's transfer
      .Then([](wxDialog*) {});  // the read-back's transfer
  // ChooseWrite returns the command chosen, and the view keeps option 1 for the next time.
  EXPECT_EQ(chart->ChooseWrite(), kCmdWriteDifferFromFactory);
  EXPECT_EQ(view->GetWriteOption(), 1);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTxtConfirmWriteDiffer});
  // The drive holds codes as hundredths: 3.0 is written as 300.
  EXPECT_EQ(hubvox->GetCode(256, "F07"), 300);
  // The next choice starts from the last one; Cancel writes nothing.
  shelltest::ModalScript again;
  again.Then([](wxDialog* choice) {
    auto* differ = shelltest::Control<wxRadioButton>(choice, kIdWriteChoiceDiffer);
    ASSERT_NE(differ, nullptr);
    EXPECT_TRUE(differ->GetValue());
    shelltest::ClickButton(choice, wxID_CANCEL);
  });
  messages_->Clear();
  // Cancel gives 0 and shows no confirmation.
  EXPECT_EQ(chart->ChooseWrite(), 0);
  EXPECT_TRUE(messages_->TextIds().empty());
}

TEST_F(ChartPageTest, EditsAreRefusedWhileATransferRuns) {
  const int f07 = Index(doc, "F07");
  // The answers are held until the edits have been tried, so the transfer
  // still runs then however slowly its window comes up.
  ScopedHost holding(HoldingAnswersFromTransferStart());
  shelltest::ModalScript script;
  // The first dialog is answered with OK; the second handler runs while the transfer's window is
  // modal.
  script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); })
      .Then([&](wxDialog*) {
        // The edits must be tried while the worker runs, so the handler waits for the running flag
        // first.
        EXPECT_TRUE(shelltest::PumpUntil([&] { return doc->GetPrmDataSet()->IsTransferRunning(); }, 20000));
        bool cancel = false;
        chart->GetGrid()->onBeforeEdit(f07, kChartValueColumn, &cancel);
        EXPECT_TRUE(cancel);
        EXPECT_FALSE(chart->EditInDialog(f07));
        // The grid start and the dialog edit are each refused with one kTxtTransferRunning.
        EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{kTxtTransferRunning, kTxtTransferRunning}));
        // Releasing the held answers lets the read end, so the modal window can close.
        hubvox->Must("clear station=256");
      });
  Command(view, kCmdReadDrive);
  EXPECT_EQ(script.Opened(), 2);
  // The set holds what the drive gave, and no edit.
  EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, hubvox->GetCode(256, "F07") / 100.0);
}

// The grid repaints under the read's progress dialog while the worker
// fills the set: it shows the set as it was until the read has ended.
TEST_F(ChartPageTest, TheTableShowsTheSetAsItWasUntilADriveReadEnds) {
  const int f07 = Index(doc, "F07");
  ASSERT_EQ(chart->CellText(f07, kChartValueColumn), "2.50");
  // The drive now holds 260, which is 2.60, so the read must change the shown 2.50.
  hubvox->SetCode(256, "F07", 260);
  ScopedHost holding(HoldingAnswersFromTransferStart());
  std::set<wxString> shownDuringRead;
  int repaints = 0;
  shelltest::ModalScript script;
  script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_OK); })
      .Then([&](wxDialog*) {
        ASSERT_TRUE(shelltest::PumpUntil([&] { return doc->GetPrmDataSet()->IsTransferRunning(); }, 20000));
        // The answers are released before the loop so that the transfer ends and the loop stops.
        hubvox->Must("clear station=256");
        platform::ui::FlexGrid* grid = chart->GetGrid();
        // Forced repaints while the worker fills the set must show only the old text.
        while (doc->GetPrmDataSet()->IsTransferRunning()) {
          grid->ForceRefresh();
          grid->Update();
          shownDuringRead.insert(chart->CellText(f07, kChartValueColumn));
          ++repaints;
        }
      });
  Command(view, kCmdReadDrive);
  EXPECT_EQ(script.Opened(), 2);
  EXPECT_GT(repaints, 0);
  // Every repaint during the read showed "2.50"; only after the read does the cell show "2.60".
  EXPECT_EQ(shownDuringRead, std::set<wxString>{"2.50"});
  EXPECT_EQ(chart->CellText(f07, kChartValueColumn), "2.60");
}

TEST_F(ChartPageTest, KeysAskForTheConcealedLevelsAndEscapeClosesTheWindow) {
  auto key = [&](int code, int modifiers) {
    // A hand-built char-hook event reaches the page's key handling as a key press would, before
    // any control types it.
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    chart->ProcessWindowEvent(event);
  };
  // A plain letter is typing, never a request.
  shelltest::ModalScript none;
  key('F', wxMOD_NONE);
  EXPECT_EQ(none.Opened(), 0);
  // Ctrl+Shift+F and L ask for the access code of their level.
  shelltest::ModalScript script;
  script.Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_CANCEL); })
      .Then([](wxDialog* d) { shelltest::ClickButton(d, wxID_CANCEL); });
  key('F', wxMOD_CONTROL | wxMOD_SHIFT);
  key('L', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(script.Opened(), 2);
  // Both code requests were cancelled, so level 1 stays concealed (0).
  EXPECT_EQ(g_bConcealLevel1, 0);
  // Escape closes the parameter window.
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  // The count is read first; Escape must close exactly one document, that of this window.
  const size_t open = manager->GetDocumentsVector().size();
  key(WXK_ESCAPE, wxMOD_NONE);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return manager->GetDocumentsVector().size() == open - 1; }));
}

}  // namespace
}  // namespace paramtest
