#include "prmcharteditpage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cstring>

#include "dialogs.h"
#include "paramedit/core/anchors.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "parvio/attributes.h"
#include "parvio/valuechange.h"
#include "prmeditdoc.h"
#include "prmeditview.h"
#include "prminfodlg.h"
#include "prmcolumndlg.h"
#include "prmvaluedlg.h"
#include "shell/core/appstate.h"
#include "shell/core/messages.h"
#include "shell/core/shellservices.h"
#include "shell/tavrelapp.h"
#include "stockids.h"
#include "textformat.h"
#include "wxresources.h"

using namespace paramedit;

wxBEGIN_EVENT_TABLE(CPrmChartEditPage, CUieScalablePage)
  EVT_MENU(kCmdFillChart, CPrmChartEditPage::OnFillCommand)
  EVT_MENU(kCmdChartInitialize, CPrmChartEditPage::OnInitialDataCommand)
  EVT_TREE_SEL_CHANGING(kIdChartTree, CPrmChartEditPage::OnTreeSelectionChanging)
  EVT_TREE_SEL_CHANGED(kIdChartTree, CPrmChartEditPage::OnTreeSelection)
  EVT_MENU(kCmdAddToList1, CPrmChartEditPage::OnListCommand)
  EVT_MENU(kCmdAddToList2, CPrmChartEditPage::OnListCommand)
  EVT_MENU(kCmdAddToList3, CPrmChartEditPage::OnListCommand)
  EVT_MENU(kCmdRemoveFromList, CPrmChartEditPage::OnListCommand)
  EVT_BUTTON(wxID_ANY, CPrmChartEditPage::OnButton)
  EVT_CHAR_HOOK(CPrmChartEditPage::OnCharHook)
wxEND_EVENT_TABLE()

namespace {

// The heading of the table ends with the present extra definition columns.
constexpr int kExtraColumnCount = kParaColumnFlagCount;
constexpr int kFileTypeWithConcealment = 4;  // file types up to it hide concealed groups
constexpr int kProtectedStatusLow = -42;
constexpr int kProtectedStatusHigh = -41;
constexpr int kConcealKeyModifiers = wxMOD_CONTROL | wxMOD_SHIFT;

// The write choice's radio buttons and the view's write command of each.
constexpr std::pair<int, int> kWriteChoices[] = {
    {kIdWriteChoiceChanged, kCmdWriteChanged},
    {kIdWriteChoiceDiffer, kCmdWriteDifferFromFactory},
    {kIdWriteChoiceAll, kCmdWriteAllShown},
};

// A tree item's view; items keep views, never entries.
class ViewItem : public wxTreeItemData {
 public:
  explicit ViewItem(ChartView view) : view(view) {}
  ChartView view;
};

wxString Text(uint32_t id) { return platform::ui::LoadText(id); }

wxString FirstLine(const char* text, size_t size) {
  const std::string all(text, strnlen(text, size));
  return wxString::FromUTF8(all.substr(0, all.find('\n')));
}

int ExtraColumn(const stParaSet& set, int k) {
  // The k-th present extra column (0-based) as its definition byte index.
  for (int i = 0, seen = 0; i < kExtraColumnCount; ++i)
    if (set.columnFlags[i] && seen++ == k) return i;
  return -1;
}

}  // namespace

CPrmChartEditPage::CPrmChartEditPage(wxWindow* parent, CPrmEditView* owner)
    : m_pOwner(owner), m_writeChoice(kIdWriteChoiceChanged) {
  using platform::ui::FindControl;
  if (!Create(parent, kDlgChartPage, kTxtChartCaption)) return;
  m_grid = new platform::ui::FlexGrid(this, kIdChartGrid);
  m_loaded = platform::ui::AttachControl(this, m_grid, kIdChartGrid) &&
             (m_tree = FindControl<wxTreeCtrl>(this, kIdChartTree)) != nullptr &&
             (m_editName = FindControl<wxTextCtrl>(this, kIdChartName)) != nullptr &&
             (m_editDefault = FindControl<wxTextCtrl>(this, kIdChartFactory)) != nullptr;
  if (!m_loaded) return;
  m_grid->SetSource(this);
  m_grid->SetEditable(true);
  m_grid->onBeforeEdit = [this](int row, int col, bool* cancel) { OnBeforeEdit(row, col, cancel); };
  m_grid->onAfterEdit = [this](int row, int col) { OnAfterEdit(row, col); };
  m_grid->onRowColChange = [this] { OnRowChange(); };
  m_grid->onDblClick = [this] { OnTableDoubleClick(); };
  m_grid->onMouseDown = [this](int button, int, int, int) { OnGridMouseDown(button); };
  // The grid ends an open edit as the right button goes down, before it
  // tells of the click: the window's gate comes first.
  m_grid->GetGridWindow()->Bind(wxEVT_RIGHT_DOWN, &CPrmChartEditPage::OnGridRightDown, this);
}

CPrmChartEditPage::~CPrmChartEditPage() {
  if (m_grid) m_grid->onRowColChange = nullptr;
  // The information window shows nothing of a table that is gone.
  if (g_pPrmInfoDlg && g_pPrmInfoDlg->IsShown()) g_pPrmInfoDlg->Hide();
}

CPrmEditDoc* CPrmChartEditPage::Document() const { return m_pOwner ? m_pOwner->GetPrmDocument() : nullptr; }

// The grid repaints while the modal progress dialog of a transfer runs, so
// it reads what the data set shows, never the set the worker writes.
stParaSet* CPrmChartEditPage::Set() const {
  CPrmEditDoc* doc = Document();
  return doc && doc->GetPrmDataSet() ? &doc->GetPrmDataSet()->Shown() : nullptr;
}

ScaleBasis CPrmChartEditPage::Basis() const { return Set() ? BasisOf(*Set()) : ScaleBasis{}; }

UserListNames CPrmChartEditPage::ListNames() const {
  return {Text(kTxtUserList1).utf8_string(), Text(kTxtUserList2).utf8_string(), Text(kTxtUserList3).utf8_string()};
}

Concealment CPrmChartEditPage::Conceal() const { return {g_bConcealLevel1 != 0, g_bConcealLevel2 != 0}; }

bool CPrmChartEditPage::EditsRefused() const {
  CPrmEditDoc* doc = Document();
  return !doc || doc->GetPrmDataSet()->IsTransferRunning();
}

// --- cells ------------------------------------------------------------------

wxString CPrmChartEditPage::CellText(int row, int col) const {
  auto typed = m_typed.find({row, col});
  if (typed != m_typed.end()) return typed->second;
  const stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) return {};
  const stParaEntry& e = set->entries[row - 1];
  const ScaleBasis basis = Basis();
  auto field = [&](EntryField f) { return wxString::FromUTF8(FormatField(e, f, basis)); };
  switch (col) {
    case 0: return wxString::Format("%d", row);
    case 1: return DiffersFromFactory(e, basis) ? "*" : " ";
    case 2: return wxString::FromUTF8(std::string(e.name, strnlen(e.name, sizeof e.name)));
    case 3: return wxString::FromUTF8(std::string(e.title, strnlen(e.title, sizeof e.title)));
    case kChartValueColumn: return field(EntryField::kValue);
    case 5: return FirstLine(e.longText, sizeof e.longText);
    case kChartFactoryColumn: return field(EntryField::kFactoryDefault);
    case 7: return Text(e.runLock ? kTxtRunLockOn : kTxtRunLockOff);
    case 8: return Text(e.protect ? kTxtFlagSet : kTxtProtectOff);
    case 9: return field(EntryField::kMin);
    case 10: return field(EntryField::kMax);
    case 11: return field(EntryField::kResolution);
    case 12: return wxString::FromUTF8(std::string(e.unit, strnlen(e.unit, sizeof e.unit)));
    case 13: return field(EntryField::kVoltageClass);
    case 14: return field(EntryField::kCancelable);
    case 15: return field(EntryField::kAttribute);
    case 16: return field(EntryField::kHexType);
    default: break;
  }
  const int k = ExtraColumn(*set, col - kChartFixedColumns);
  return k < 0 ? wxString() : wxString(DefinitionColumnByte(e, k) ? "1" : "0");
}

uint32_t CPrmChartEditPage::CellColor(int row, int col) const {
  const stParaSet* set = Set();
  if (col != kChartValueColumn || !set || row < 1 || row > set->entryCount) return kDefaultColor;
  const stParaEntry& e = set->entries[row - 1];
  if (e.status != 0) return kColorStatus;
  return e.changed ? kColorChanged : kColorUnchanged;
}

void CPrmChartEditPage::SetCellText(int row, int col, const wxString& text) { m_typed[{row, col}] = text; }

// --- filling ----------------------------------------------------------------

void CPrmChartEditPage::SetupColumns() {
  const stParaSet& set = *Set();
  wxString format = Text(kTxtChartHeadings);
  int extra = 0;
  for (int i = 0; i < kExtraColumnCount; ++i) {
    if (!set.columnFlags[i]) continue;
    ++extra;
    format += "|^" + wxString::FromUTF8(std::string(set.headings[i], strnlen(set.headings[i], kParaHeadingChars)));
  }
  m_grid->SetFixedCols(1);
  m_grid->SetFormatString(format);
  m_grid->SetCols(kChartFixedColumns + extra);
  m_grid->SetColHidden(0, true);
  ApplyColumnMask();
}

void CPrmChartEditPage::ApplyColumnMask() {
  const stParaSet* set = Set();
  if (!set) return;
  const uint32_t mask = CPrmColumnDlg::StoredMask();
  const int items = CPrmColumnDlg::ItemCount(*set);
  for (int col = kFirstSwitchableColumn; col < m_grid->GetCols(); ++col)
    m_grid->SetColHidden(col, !IsColumnShown(col, mask, items));
}

bool CPrmChartEditPage::ChooseColumns() {
  if (!Set()) return false;
  CPrmColumnDlg dialog(this, *Set());
  if (dialog.ShowModal() != wxID_OK) return false;
  wxWindowUpdateLocker noRedraw(m_grid);
  ApplyColumnMask();
  return true;
}

bool CPrmChartEditPage::ShowOptions() {
  wxDialog dialog;
  if (!platform::ui::LoadDialog(&dialog, this, kDlgChartOptions)) return false;
  // Its buttons open their dialogs over it and leave it open.
  dialog.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColumns(); }, kIdOptionsColumns);
  dialog.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChoosePrintOption(); }, kCmdChartPrintOption);
  return dialog.ShowModal() == wxID_OK;
}

bool CPrmChartEditPage::ChoosePrintOption() {
  wxDialog dialog;
  wxCheckBox* field = nullptr;
  if (!platform::ui::LoadDialog(&dialog, this, kDlgPrintOption) ||
      !(field = platform::ui::FindControl<wxCheckBox>(&dialog, kIdPrintOptionField)))
    return false;
  field->SetValue(m_printOption != 0);
  if (dialog.ShowModal() != wxID_OK) return false;
  m_printOption = field->GetValue() ? 1 : 0;
  return true;
}

int CPrmChartEditPage::ChooseWrite() {
  wxDialog dialog;
  wxCheckBox* readBack = nullptr;
  if (!m_pOwner || !platform::ui::LoadDialog(&dialog, this, kDlgWriteChoice) ||
      !(readBack = platform::ui::FindControl<wxCheckBox>(&dialog, kIdWriteChoiceReadBack)))
    return 0;
  for (auto [radio, command] : kWriteChoices)
    if (auto* button = platform::ui::FindControl<wxRadioButton>(&dialog, radio))
      button->SetValue(radio == m_writeChoice);
  readBack->SetValue(m_pOwner->GetWriteOption() != 0);
  if (dialog.ShowModal() != wxID_OK) return 0;
  int chosen = 0;
  for (auto [radio, command] : kWriteChoices) {
    auto* button = dynamic_cast<wxRadioButton*>(dialog.FindWindow(radio));
    if (button && button->GetValue()) {
      m_writeChoice = radio;
      chosen = command;
    }
  }
  if (!chosen) return 0;
  m_pOwner->SetWriteOption(readBack->GetValue() ? 1 : 0);
  SendToView(chosen);
  return chosen;
}

void CPrmChartEditPage::Fill() {
  if (!m_loaded || !Set()) return;
  // A new document may still be reading its drive when its window first
  // places itself: the set is not whole yet. The document's update after
  // the read fills the page.
  m_fillAsked = true;
  if (Document()->GetPrmDataSet()->IsTransferRunning()) return;
  m_filled = true;
  m_ready = false;
  m_searchText.clear();
  wxWindowUpdateLocker noRedraw(m_grid);
  SetupColumns();
  m_grid->SetRows(Set()->entryCount + 1);
  BuildTree();
  m_view = {kViewAll, 0};
  ApplyView(m_view);
  m_ready = true;
}

void CPrmChartEditPage::BuildTree() {
  m_building = true;
  m_groups = BuildGroupRecords(*Set());
  m_tree->DeleteAllItems();
  const wxTreeItemId root = m_tree->AddRoot(Text(kTxtTreeAll), -1, -1, new ViewItem({kViewAll, 0}));
  const wxTreeItemId groups = m_tree->AppendItem(root, Text(kTxtTreeGroups), -1, -1, new ViewItem({kViewNoSpecial, 0}));
  const bool concealByType = [] {
    CTavrelApp* app = GetTavrelApp();
    return !app || app->GetFileType() <= kFileTypeWithConcealment;
  }();
  const Concealment conceal = Conceal();
  std::vector<char> special;
  for (const ChartGroupRecord& r : m_groups) {
    if (r.leadingBlock) {
      m_tree->AppendItem(groups, Text(kTxtLeadingBlock), -1, -1, new ViewItem({kViewLeadingBlock, 0}));
      continue;
    }
    if (concealByType) {
      if (r.level == 1 && !conceal.level1 && !conceal.level2) continue;
      if (r.level == 2 && !conceal.level2) continue;
      if (r.level < 1) {
        if (IsSpecialGroup(r.groupNo)) {
          if (r.hasShownCodes) special.push_back(r.letter[0]);
          continue;
        }
        if (!r.hasShownCodes) continue;
      }
    }
    m_tree->AppendItem(groups, wxString::FromUTF8(r.letter) + Text(kTxtGroupSuffix), -1, -1,
                       new ViewItem({kViewGroup, r.groupNo}));
  }
  m_tree->AppendItem(root, Text(kTxtTreeDiffers), -1, -1, new ViewItem({kViewDiffers, 0}));
  m_tree->AppendItem(root, Text(kTxtTreeChanged), -1, -1, new ViewItem({kViewChanged, 0}));
  const wxTreeItemId lists = m_tree->AppendItem(root, Text(kTxtTreeUserLists), -1, -1, new ViewItem({kViewUserLists, -1}));
  int list = 0;
  for (uint32_t id : {kTxtUserList1, kTxtUserList2, kTxtUserList3})
    m_tree->AppendItem(lists, Text(id), -1, -1, new ViewItem({kViewUserLists, list++}));
  const wxTreeItemId specials = m_tree->AppendItem(root, Text(kTxtTreeSpecial), -1, -1, new ViewItem({kViewSpecial, 0}));
  const std::pair<char, uint32_t> specialItems[] = {
      {'S', kTxtTreeSpecialS}, {'M', kTxtTreeSpecialM}, {'W', kTxtTreeSpecialW}, {'X', kTxtTreeSpecialX},
      {'Z', kTxtTreeSpecialZ}};
  int arg = 4;
  for (const auto& [letter, text] : specialItems) {
    if (std::find(special.begin(), special.end(), letter) != special.end())
      m_tree->AppendItem(specials, Text(text), -1, -1, new ViewItem({kViewSpecial, arg}));
    ++arg;
  }
  m_tree->AppendItem(root, Text(kTxtTreeSearch), -1, -1, new ViewItem({kViewSearch, 0}));
  m_tree->ExpandAll();
  // The toolkit's tree selects its root as it is added. A rebuilt tree has
  // no selection: the table may still show a narrower view, and a click on
  // a selected item would not bring that item's view back.
  m_tree->UnselectAll();
  m_building = false;
}

std::vector<wxTreeItemId> CPrmChartEditPage::TreeItems() const {
  std::vector<wxTreeItemId> items;
  std::vector<wxTreeItemId> pending{m_tree->GetRootItem()};
  while (!pending.empty()) {
    const wxTreeItemId item = pending.back();
    pending.pop_back();
    if (!item.IsOk()) continue;
    items.push_back(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
      pending.insert(pending.begin(), child);
  }
  return items;
}

bool CPrmChartEditPage::SelectTreeItem(const wxString& text) {
  m_selectingTreeItem = true;
  const bool found = PickTreeItem(text);
  m_selectingTreeItem = false;
  return found;
}

void CPrmChartEditPage::RebuildTreeKeepingSelection() {
  const wxString selected = m_selItemText;
  BuildTree();
  if (selected.empty() || !SelectTreeItem(selected)) m_selItemText.clear();
}

void CPrmChartEditPage::ApplyView(const ChartView& view) {
  stParaSet* set = Set();
  if (!set) return;
  wxWindowUpdateLocker noRedraw(m_grid);
  const UserListNames names = ListNames();
  const Concealment conceal = Conceal();
  int first = 0;
  for (int i = 1; i <= set->entryCount; ++i) {
    const bool shown = IsShownInView(*set, i, view, conceal, m_searchText, names);
    set->entries[i - 1].defined = shown ? 1 : 0;
    m_grid->SetRowHidden(i, !shown);
    if (shown && !first) first = i;
  }
  m_view = view;
  if (first) m_grid->SetTopRow(first);
  MakeCurrent(first);
  m_grid->RefreshCells();
}

std::vector<int> CPrmChartEditPage::ShownRows() const {
  std::vector<int> rows;
  for (int r = 1; r < m_grid->GetRows(); ++r)
    if (!m_grid->IsRowHidden(r)) rows.push_back(r);
  return rows;
}

void CPrmChartEditPage::MakeCurrent(int row) {
  m_curRow = row;
  if (row > 0) {
    m_grid->SetRow(row);
    m_grid->SelectRow(row - m_grid->GetFixedRows());
  } else {
    m_grid->ClearSelection();
  }
  ShowCode(row);
}

void CPrmChartEditPage::ShowCode(int row, bool inInfoWindow) {
  stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) {
    m_editName->ChangeValue({});
    m_editDefault->ChangeValue({});
    return;
  }
  if (inInfoWindow) ShowCodeInfo(row, Document()->GetPrmDataSet(), false);
  m_editName->ChangeValue(CellText(row, 2));
  m_editDefault->ChangeValue(CellText(row, kChartFactoryColumn));
}

// --- refreshing -------------------------------------------------------------

void CPrmChartEditPage::OnDocumentUpdate(int) {
  if (!m_loaded || !Set()) return;
  BuildTree();
  m_selItemText.clear();
  m_grid->RefreshCells();
}

void CPrmChartEditPage::RefreshAfterTransfer() {
  if (!m_loaded || !Set()) return;
  if (!m_filled) {
    // Before the window was placed there is nothing to refresh yet.
    if (m_fillAsked) Fill();
    return;
  }
  const int row = m_curRow;
  if (row > 0 && row <= Set()->entryCount) m_editValue = Set()->entries[row - 1].value;
  m_ready = false;
  if (m_grid->GetRows() != Set()->entryCount + 1) m_grid->SetRows(Set()->entryCount + 1);
  RebuildTreeKeepingSelection();
  ApplyView(m_view);
  if (row > 0 && row <= Set()->entryCount && !m_grid->IsRowHidden(row)) MakeCurrent(row);
  m_ready = true;
}

void CPrmChartEditPage::FindByTitle(const wxString& text) {
  m_searchText = text.utf8_string();
  m_building = true;
  SelectTreeItem(Text(kTxtTreeSearch));
  m_building = false;
  m_selItemText = Text(kTxtTreeSearch);
  ApplyView({kViewSearch, 0});
}

// A view the user picks in the tree (a group, a user list, the search
// results) is one of the window's commands: a value being typed is taken
// first, and a value the cell refuses keeps the view the table shows.
// The value taken rebuilds the tree, under the item being picked: the
// pick waits until the tree's own handling of it has ended, and then
// picks the item of that text anew.
void CPrmChartEditPage::OnTreeSelectionChanging(wxTreeEvent& event) {
  if (m_building || m_selectingTreeItem || !m_pOwner || (!EditOpen() && !m_takingValue)) return;
  event.Veto();
  if (m_takingValue) return;
  // The edit may also end first as the tree takes the keyboard: its
  // refusal then stops the pick.
  m_editRefused = false;
  CallAfter([this, picked = m_tree->GetItemText(event.GetItem())] {
    if (!EditOpen() && m_editRefused) return;
    if (m_pOwner->BeforeCommand(wxID_ANY)) PickTreeItem(picked);
  });
}

bool CPrmChartEditPage::PickTreeItem(const wxString& text) {
  for (wxTreeItemId item : TreeItems())
    if (m_tree->GetItemText(item) == text) {
      m_tree->SelectItem(item);
      return true;
    }
  return false;
}

void CPrmChartEditPage::OnTreeSelection(wxTreeEvent& event) {
  if (m_building) return;
  auto* item = dynamic_cast<ViewItem*>(m_tree->GetItemData(event.GetItem()));
  if (!item) return;
  m_selItemText = m_tree->GetItemText(event.GetItem());
  // The printout lists what the table shows once the view is narrower than
  // all codes or all groups.
  m_narrowed = item->view.mode != kViewAll && item->view.mode != kViewNoSpecial;
  ApplyView(item->view);
}

void CPrmChartEditPage::OnRowChange() {
  const int row = m_grid->GetRow();
  // The grid keeps its cursor on a row that a view hid; that row is not
  // the current one.
  if (row > 0 && !m_grid->IsRowHidden(row)) {
    m_curRow = row;
    ShowCode(row);
  }
}

void CPrmChartEditPage::OnFillCommand(wxCommandEvent&) { Fill(); }

// --- value editing ----------------------------------------------------------

void CPrmChartEditPage::OnBeforeEdit(int row, int col, bool* cancel) {
  stParaSet* set = Set();
  // A row the view hides may still hold the grid's cursor; its code is not
  // to be changed unseen.
  if (!set || row < 1 || row > set->entryCount || col != kChartValueColumn || m_grid->IsRowHidden(row)) {
    *cancel = true;
    return;
  }
  const stParaEntry& e = set->entries[row - 1];
  ShowCode(row);
  if (e.protect) {
    *cancel = true;
    return;
  }
  if (EditsRefused()) {
    // The set is in a transfer: its values are not to be changed now.
    InfoBoxId(kTxtTransferRunning);
    *cancel = true;
    return;
  }
  if (e.listA == 1) {
    wxString list;
    for (const std::string& item : ListItems(e)) list += (list.empty() ? "" : "|") + wxString::FromUTF8(item);
    const bool notSetChoice = (e.cancelFlags & kCancelNotSet) == kCancelNotSet;
    if (notSetChoice) list += "|" + Text(kTxtNotSetChoice);
    // The drop-down opens on the code's present entry, so that Down and Up
    // step from it.
    m_grid->SetComboList(list, ListItemOfValue(e, e.value, notSetChoice));
  }
  m_editValue = e.value;
}

void CPrmChartEditPage::OnAfterEdit(int row, int col) {
  // The refusal's message runs a loop of its own, in which other commands
  // may come (a click that ended the edit also gave one): the window's
  // gate holds them off until the value is taken or told.
  m_takingValue = true;
  struct Taken {
    bool& flag;
    ~Taken() { flag = false; }
  } taken{m_takingValue};
  stParaSet* set = Set();
  const auto typed = m_typed.find({row, col});
  const wxString text = typed != m_typed.end() ? typed->second : wxString();
  m_typed.clear();
  m_editRefused = false;
  if (!set || row < 1 || row > set->entryCount || col != kChartValueColumn) return;
  const stParaEntry& e = set->entries[row - 1];
  RememberForUndo(row);
  if (e.listA == 1) {
    const std::vector<std::string> items = ListItems(e);
    const int index = m_grid->GetComboIndex();
    if (index < 0) {
      // Nothing chosen: the code keeps its value, and the edit leaves
      // nothing to undo.
      m_undo.End(*set);
      m_grid->RefreshCells();
      return;
    }
    if (index >= static_cast<int>(items.size())) {
      ApplyValue(row, kNotSetValue);  // the appended "999" choice
      return;
    }
    ApplyValue(row, std::atof(ListItemDigits(items[index]).c_str()));
    return;
  }
  const EnteredValue entered = ParseEnteredValue(e, text.utf8_string(), Basis());
  if (!entered.accepted) {
    // The old text comes back: the cell shows the set's value again.
    m_editRefused = true;
    if (m_refusalOut) *m_refusalOut = RefusalText(e, text);
    else MsgBoxId(kTxtValueRefused, MB_OK | MB_ICONWARNING);
    MakeCurrent(row);
    m_grid->RefreshCells();
    // The key that ended the edit moves the grid's cursor on once this
    // returns; the refused code is made current again after it, so that
    // the value can be typed again at once.
    CallAfter([this, row] {
      if (!Set() || row > Set()->entryCount || m_grid->IsRowHidden(row)) return;
      m_grid->SetCol(kChartValueColumn);
      MakeCurrent(row);
    });
    return;
  }
  ApplyValue(row, entered.value);
}

void CPrmChartEditPage::ApplyValue(int row, double value) {
  stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) return;
  m_editValue = value;
  m_curRow = row;
  Commit(row, value);
  const stParaEntry& e = set->entries[row - 1];
  if (srvPrd_Fnc_isInfluenceFunc(e.name, set->setType) == 1) {
    // Other codes' formats depend on this one (the document's change has
    // given them theirs): every row and the tree again.
    RebuildTreeKeepingSelection();
    ApplyView(m_view);
    MakeCurrent(row);
  }
  m_grid->RefreshCells();
}

void CPrmChartEditPage::Commit(int row, double value) {
  stParaSet* set = Set();
  const int check = srvPrd_Fnc_Chk(set, row);
  if (check == kProtectedStatusHigh || check == kProtectedStatusLow) return;
  Document()->ChangeValue(row, value);
  m_editValue = set->entries[row - 1].value;
  // The document has told every view and the codes that follow F03, u97
  // and u98 have taken their forms: the edit is whole.
  m_undo.End(*set);
}

void CPrmChartEditPage::RememberForUndo(int row) {
  const stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) return;
  const stParaEntry& e = set->entries[row - 1];
  m_undo.Begin(*set, std::string(e.name, strnlen(e.name, sizeof e.name)));
}

bool CPrmChartEditPage::CanUndo() const {
  const stParaSet* set = Set();
  return set && !EditsRefused() && m_undo.CanUndo(*set);
}

bool CPrmChartEditPage::UndoLastEdit() {
  stParaSet* set = Set();
  if (!CanUndo()) return false;
  const int row = m_undo.Undo(*set);
  Document()->Modify(true);
  // The views show the set restored, the table in the view it shows now.
  Document()->UpdateAllViews();
  if (row > 0 && row < m_grid->GetRows() && !m_grid->IsRowHidden(row)) {
    m_grid->SetCol(kChartValueColumn);
    MakeCurrent(row);
  }
  m_grid->RefreshCells();
  return true;
}

bool CPrmChartEditPage::TakeOpenEdit(std::string* refusal) {
  // A value being taken already (its refusal up) holds off whatever asks.
  if (m_takingValue) return false;
  if (!EditOpen()) return true;
  m_editRefused = false;
  m_refusalOut = refusal;
  m_grid->DisableCellEditControl();
  m_refusalOut = nullptr;
  return !m_editRefused;
}

std::string CPrmChartEditPage::RefusalText(const stParaEntry& entry, const wxString& typed) {
  const std::string code(entry.name, strnlen(entry.name, sizeof entry.name));
  return platform::CheckedFormat(LangText(kTxtValueRefusedNamed), "%s: %s is refused.", "ss",
                                 typed.utf8_string().c_str(), code.c_str());
}

void CPrmChartEditPage::GiveUpOpenEdit() {
  if (!EditOpen()) return;
  m_grid->CancelCellEdit();
  m_typed.clear();
  m_grid->RefreshCells();
}

void CPrmChartEditPage::InitialData() {
  stParaSet* set = Set();
  const int row = m_grid ? m_grid->GetRow() : 0;
  if (!set || row < 1 || row > set->entryCount || row != m_curRow) {
    MsgBoxId(kTxtNoRowForFactory, MB_OK);
    return;
  }
  if (EditsRefused()) {
    InfoBoxId(kTxtTransferRunning);
    return;
  }
  RememberForUndo(row);
  const int status = srvPrd_Para_Dat_Init(set, row);
  if (status != 0) {
    MsgBox(Document()->GetPrmDataSet()->GetEntryMessage(row), MB_OK);
    return;
  }
  ApplyValue(row, set->entries[row - 1].factoryDefault);
  // The reset code leaves the view of codes that differ from their factory setting.
  if (m_view.mode == kViewDiffers) ApplyView(m_view);
}

void CPrmChartEditPage::OnInitialDataCommand(wxCommandEvent&) { InitialData(); }

// --- user lists -------------------------------------------------------------

bool CPrmChartEditPage::AddCurrentToList(int list) {
  stParaSet* set = Set();
  if (!set || ListViewShown()) return false;
  bool added = false;
  if (m_curRow > 0 && m_curRow <= set->entryCount)
    added = AddToUserList(*set, set->entries[m_curRow - 1], list, ListNames());
  // The lists are saved with the file.
  Document()->Modify(true);
  return added;
}

bool CPrmChartEditPage::RemoveCurrentFromList() {
  stParaSet* set = Set();
  if (!set || m_curRow < 1 || m_curRow > set->entryCount) return false;
  if (!RemoveFromUserList(*set, set->entries[m_curRow - 1])) return false;
  // A removal changes the file as an addition does; unmarked, it would be
  // lost at the close without a question.
  Document()->Modify(true);
  if (ListViewShown()) {
    ApplyView(m_view);
    MakeCurrent(0);
  }
  return true;
}

void CPrmChartEditPage::OnListCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kCmdAddToList1: AddCurrentToList(1); break;
    case kCmdAddToList2: AddCurrentToList(2); break;
    case kCmdAddToList3: AddCurrentToList(3); break;
    default: RemoveCurrentFromList(); break;
  }
}

void CPrmChartEditPage::OnGridRightDown(wxMouseEvent& event) {
  if (!EditOpen() && !m_takingValue) {
    event.Skip();
    return;
  }
  // The context menu acts on the row clicked: a value being typed into
  // another row is taken first, and one the cell refuses opens no menu.
  // Taking it may scroll the table (a code other codes follow shows its
  // view again), so the row is the one under the pointer as it was pressed.
  const int dataRow = m_grid->YToRow(m_grid->CalcUnscrolledPosition(event.GetPosition()).y);
  if (!m_pOwner || !m_pOwner->BeforeCommand(wxID_ANY) || dataRow < 0) return;
  OpenContextMenu(dataRow + m_grid->GetFixedRows());
}

void CPrmChartEditPage::OnGridMouseDown(int button) {
  if (button == 2) OpenContextMenu(m_grid->GetMouseRow());
}

void CPrmChartEditPage::OpenContextMenu(int row) {
  stParaSet* set = Set();
  if (!set || row < 1 || row >= m_grid->GetRows()) return;
  // The row highlight follows the current row, as after a left click.
  MakeCurrent(row);
  const bool listed = UserListOf(*set, set->entries[row - 1], ListNames()) != 0;
  wxMenu menu;
  menu.Append(kCmdChartInitialize, Text(kTxtMenuFactory));
  menu.AppendSeparator();
  menu.Append(kCmdAddToList1, Text(kTxtUserList1))->Enable(!listed);
  menu.Append(kCmdAddToList2, Text(kTxtUserList2))->Enable(!listed);
  menu.Append(kCmdAddToList3, Text(kTxtUserList3))->Enable(!listed);
  menu.Append(kCmdRemoveFromList, Text(kTxtMenuRemoveFromList))->Enable(listed);
  PopupMenu(&menu);
}

bool CPrmChartEditPage::EditInDialog(int row) {
  stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) return false;
  if (EditsRefused()) {
    InfoBoxId(kTxtTransferRunning);
    return false;
  }
  CPrmValueDlg dialog(this, Document()->GetPrmDataSet(), row, Document());
  if (dialog.ShowModal() != wxID_OK) return false;
  RememberForUndo(row);
  MakeCurrent(row);
  ApplyValue(row, dialog.m_value);
  return true;
}

void CPrmChartEditPage::OnTableDoubleClick() {
  const int row = m_grid->GetRow();
  stParaSet* set = Set();
  if (!set || row < 1 || row > set->entryCount) return;
  const stParaEntry& e = set->entries[row - 1];
  ShowCode(row);
  if (m_grid->GetCol() == kChartTitleColumn) ShowCodeInfo(row, Document()->GetPrmDataSet(), true);
  if (m_grid->GetCol() == kChartValueColumn && e.listA != 1 && !e.protect) EditInDialog(row);
}

int CPrmChartEditPage::ShownCurrentRow() const {
  const stParaSet* set = Set();
  if (!set || m_curRow < 1 || m_curRow > set->entryCount || m_curRow >= m_grid->GetRows()) return 0;
  return m_grid->IsRowHidden(m_curRow) ? 0 : m_curRow;
}

void CPrmChartEditPage::ShowInfoWindow() {
  if (ShownCurrentRow() == 0) {
    MsgBoxId(kTxtNoCurrentCode, MB_OK | MB_ICONWARNING);
    return;
  }
  ShowCodeInfo(m_curRow, Document()->GetPrmDataSet(), true);
}

void CPrmChartEditPage::EditCurrentValue() {
  const int row = m_grid->GetRow();
  stParaSet* set = Set();
  // A view that shows no row leaves the grid's cursor on a hidden code,
  // which the user must not change unseen.
  if (!set || row < 1 || row > set->entryCount || m_grid->IsRowHidden(row)) {
    InfoBoxId(kTxtNoCurrentCode);
    return;
  }
  const stParaEntry& e = set->entries[row - 1];
  ShowCode(row, false);
  if (e.protect) return;
  if (e.listA == 1) {
    // The list is chosen in the table's own drop-down.
    m_grid->SetRow(row);
    m_grid->SetCol(kChartValueColumn);
    m_grid->SetFocus();
    return;
  }
  EditInDialog(row);
}

// --- commands ---------------------------------------------------------------

void CPrmChartEditPage::SendToView(int command) {
  if (!m_pOwner || !m_pOwner->GetFrame()) return;
  wxCommandEvent event(wxEVT_MENU, platform::ui::ToWxId(command));
  m_pOwner->GetFrame()->GetEventHandler()->ProcessEvent(event);
}

bool CPrmChartEditPage::TryBefore(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if ((type == wxEVT_BUTTON || type == wxEVT_MENU) && m_pOwner && !m_pOwner->BeforeCommand(event.GetId()))
    return true;
  return CUieScalablePage::TryBefore(event);
}

void CPrmChartEditPage::OnButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case kIdChartRead: SendToView(kCmdReadDrive); break;
    case kIdChartInitMode: SendToView(kCmdInitModeWrite); break;
    case kIdChartWrite: ChooseWrite(); break;
    case kIdChartPrint: SendToView(kCmdPrint); break;
    case kCmdChartInitialize: InitialData(); break;
    case kIdChartEditValue: EditCurrentValue(); break;
    case kIdChartOptions: ShowOptions(); break;
    case kIdChartInfo: ShowInfoWindow(); break;
    default: event.Skip(); break;
  }
}

void CPrmChartEditPage::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE && !m_grid->IsCellEditControlShown()) {
    // Escape closes the parameter window (its own questions still ask);
    // while a cell is being edited it only ends that edit.
    // The close waits until the key is handled: the window and this page go with it.
    if (wxWindow* frame = m_pOwner ? m_pOwner->GetFrame() : nullptr)
      frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
    return;
  }
  if (event.GetModifiers() == kConcealKeyModifiers && (key == kConcealKeyLevel1 || key == kConcealKeyLevel2)) {
    // The keys give the menu's commands, through the window's gate as they do.
    const int command = key == kConcealKeyLevel1 ? kCmdConcealLevel1 : kCmdConcealLevel2;
    if (!m_pOwner || m_pOwner->BeforeCommand(command)) RequestConcealLevel(key == kConcealKeyLevel1 ? 1 : 2);
    return;
  }
  event.Skip();
}

void CPrmChartEditPage::RequestConcealLevel(int level) {
  shell::ShellServices* services = Document() ? Document()->Services() : nullptr;
  if (services && services->RequestConcealLevel(level)) RefreshAfterTransfer();
  else m_grid->SetFocus();
}

void CPrmChartEditPage::Relayout() {
  if (!m_grid) return;
  // The tree grows downwards, the table (in the box its template place
  // made for it) both ways; the edits, their labels and the buttons below
  // them keep their distance from the bottom.
  wxWindow* gridBox = m_grid->GetParent() == this ? m_grid : m_grid->GetParent();
  for (wxWindow* child : GetChildren()) {
    if (child == m_tree) MoveCtrl(child, kAnchorStretchY);
    else if (child == gridBox) MoveCtrl(child, kAnchorStretchX | kAnchorStretchY);
    else MoveCtrl(child, kAnchorMoveY);
  }
}
