// Page 0 of the parameter window: the table of every function code of the
// document's set beside a tree of views (all codes, a group, the codes
// that differ from their factory setting, the changed codes, the user
// lists, the special groups, the search results), with in-place value
// editing, one level of undo, the factory-setting command and buttons for
// the view's drive commands. The table is a grid in virtual mode: row i
// shows entry i, read from the set when it is drawn, so neither cells nor
// tree items hold entry addresses (a drive read rebuilds the set).
#pragma once

#include <wx/treectrl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flexgrid.h"
#include "paramedit/core/chartmodel.h"
#include "paramedit/core/editundo.h"
#include "uiescalablepage.h"

class CPrmEditDoc;
class CPrmEditView;
class wxTextCtrl;

class CPrmChartEditPage : public CUieScalablePage, public platform::ui::FlexGridSource {
 public:
  CPrmChartEditPage(wxWindow* parent, CPrmEditView* owner);
  ~CPrmChartEditPage() override;

  bool IsLoaded() const { return m_loaded; }

  // Command 11000: the first fill of the table and the tree.
  void Fill();
  // After a change of one entry (the document's update): rows again, the
  // tree rebuilt without a selection.
  void OnDocumentUpdate(int index);
  // After a drive read or write or a concealed-level change: rows again,
  // the tree rebuilt with its selection and the last view applied again.
  void RefreshAfterTransfer();
  void FindByTitle(const wxString& text);
  // Takes back the last value edit, every code it changed, whatever view
  // the table shows; false when there is none that can be undone.
  bool UndoLastEdit();
  // The edit of a row that the undo will take back begins.
  void RememberForUndo(int row);
  // Ends a value edit still open in the table as Return would: true when
  // none was open or its value was taken, false when the value was
  // refused (its message shown, the cell as before).
  bool TakeOpenEdit();
  // Ends a value edit still open in the table as Escape would: the cell
  // keeps the set's value and nothing is applied.
  void GiveUpOpenEdit();
  bool EditOpen() const { return m_grid && m_grid->IsCellEditControlEnabled(); }
  // A value that ended its edit is being taken: checked, applied, or told
  // as refused while its message is up.
  bool TakingValue() const { return m_takingValue; }
  // Command 11008: the current code back to its factory setting.
  void InitialData();
  // Applies a value to the code of a row through the one path of checks.
  void ApplyValue(int row, double value);
  // The value dialog for the code of a row; true when a value was applied.
  bool EditInDialog(int row);
  // The user lists: the current code into list 1 to 3 (refused while a
  // list view is shown or when the code is in a list), out of its list.
  bool AddCurrentToList(int list);
  bool RemoveCurrentFromList();
  // The shown-columns dialog; after OK the table shows the chosen columns.
  bool ChooseColumns();
  void ApplyColumnMask();
  // Button 2603: the options dialog, whose buttons open the shown-columns
  // and the print-option dialogs; true after its OK.
  bool ShowOptions();
  // The print option; true after its OK.
  bool ChoosePrintOption();
  // Button 2595: the write choice; after its OK the view takes the
  // read-back flag and gets the chosen write command, which is returned
  // (0 after Cancel).
  int ChooseWrite();
  // What the view's printing takes from the page: the short listing in
  // columns, and whether the table shows a narrowed view.
  struct PrintOptions {
    bool printColumns = false;
    bool narrowed = false;
  };
  PrintOptions GetPrintOptions() const { return {m_printOption != 0, m_narrowed}; }
  // Button 2383: the current code's value, in the dialog or the drop-down.
  void EditCurrentValue();
  // Button 2353: the current code in the information window, shown.
  void ShowInfoWindow();

  platform::ui::FlexGrid* GetGrid() const { return m_grid; }
  wxTreeCtrl* GetTree() const { return m_tree; }
  const paramedit::ChartView& GetView() const { return m_view; }
  int GetCurrentRow() const { return m_curRow; }
  // The current row while the table shows it, else 0.
  int ShownCurrentRow() const;
  // Whether there is a value edit that UndoLastEdit takes back exactly.
  bool CanUndo() const;
  // Selects the tree item with the text as the page's own doing, which
  // does not wait for a value being typed (true when there is one).
  bool SelectTreeItem(const wxString& text);
  // The rows shown, in order (hidden rows left out).
  std::vector<int> ShownRows() const;

  void Relayout() override;

  // The table's cells (platform::ui::FlexGridSource).
  wxString CellText(int row, int col) const override;
  uint32_t CellColor(int row, int col) const override;
  void SetCellText(int row, int col, const wxString& text) override;

 private:
  CPrmEditDoc* Document() const;
  stParaSet* Set() const;
  paramedit::ScaleBasis Basis() const;
  paramedit::UserListNames ListNames() const;
  paramedit::Concealment Conceal() const;
  bool EditsRefused() const;

  void SetupColumns();
  void BuildTree();
  void RebuildTreeKeepingSelection();
  void ApplyView(const paramedit::ChartView& view);
  void MakeCurrent(int row);
  // The code in the name and factory-setting edits and, unless told not
  // to, in the information window.
  void ShowCode(int row, bool inInfoWindow = true);
  void Commit(int row, double value);

  void OnFillCommand(wxCommandEvent& event);
  void OnInitialDataCommand(wxCommandEvent& event);
  void OnTreeSelectionChanging(wxTreeEvent& event);
  void OnTreeSelection(wxTreeEvent& event);
  void OnBeforeEdit(int row, int col, bool* cancel);
  void OnAfterEdit(int row, int col);
  void OnRowChange();
  void OnTableDoubleClick();
  void OnGridRightDown(wxMouseEvent& event);
  void OnGridMouseDown(int button);
  // The context menu of a row (rows of the grid, the heading counted),
  // which becomes current first.
  void OpenContextMenu(int row);
  // Every item of the tree, the root first, each level before the next.
  std::vector<wxTreeItemId> TreeItems() const;
  // Selects the item of the text as the user picks it (its view applied);
  // false when there is none.
  bool PickTreeItem(const wxString& text);
  void OnListCommand(wxCommandEvent& event);
  bool ListViewShown() const { return m_view.mode == paramedit::kViewUserLists && !m_selItemText.empty(); }
  void OnButton(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  // The page's buttons and context menu give commands of the window: they
  // pass the window's one gate first (see CPrmEditView::BeforeCommand).
  bool TryBefore(wxEvent& event) override;
  void RequestConcealLevel(int level);
  void SendToView(int command);

  CPrmEditView* m_pOwner;
  bool m_loaded = false;
  bool m_fillAsked = false;  // the window was placed and asked for the first fill
  bool m_filled = false;     // the first fill ran, on a whole set
  wxTreeCtrl* m_tree = nullptr;
  platform::ui::FlexGrid* m_grid = nullptr;
  wxTextCtrl* m_editName = nullptr;
  wxTextCtrl* m_editDefault = nullptr;
  std::vector<paramedit::ChartGroupRecord> m_groups;
  paramedit::ChartView m_view;
  wxString m_selItemText;
  bool m_building = false;
  bool m_selectingTreeItem = false;  // the page selects a tree item itself, as no user's pick
  bool m_ready = false;
  int m_curRow = 0;
  paramedit::EditUndo m_undo;  // the last value edit, by the codes it changed
  double m_editValue = 0.0;
  bool m_narrowed = false;
  int m_printOption = 0;
  int m_writeChoice;  // the radio button of the last write choice
  std::string m_searchText;
  bool m_editRefused = false;  // the last edit ended with its value refused
  bool m_takingValue = false;  // OnAfterEdit runs
  std::map<std::pair<int, int>, wxString> m_typed;  // texts an in-place edit left, until it is taken

  wxDECLARE_EVENT_TABLE();
};
