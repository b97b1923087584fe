/*
 * Builds the compare page of the parameter window as a notebook with two tabs: an OK/Cancel strip
 * that sends the drive-compare command, and the file pane when that pane can be built. Both ways
 * of comparing end in GetCompareList. That method creates one hidden compare list under the
 * top-level window on first need and then hands back the same list. The page holds that list only
 * through a weak reference, so a list destroyed elsewhere is made anew on the next call. Printing
 * and ComparedSetPath read the list's session, and give the bare heading or an empty path while no
 * list exists.
 */
#include "fnccomparepage.h"

#include <wx/notebook.h>

#include "controls/okcancelpage.h"
#include "dialogs.h"
#include "fnccomparelistdlg.h"
#include "fnccomparesrcdlg.h"
#include "paramedit/core/anchors.h"
#include "paramedit/core/compare.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "prmeditview.h"
#include "shell/core/messages.h"
#include "uiesheet.h"

using namespace paramedit;

CFncComparePage::CFncComparePage(wxWindow* parent, int fileKind, CPrmEditView* owner)
    : m_fileKind(fileKind), m_pOwner(owner) {
  // If the template fails to load, the page stays empty, and the null tabs, pane and strip make
  // the later members do nothing.
  if (!Create(parent, kTplComparePage, kTxtComparePageCaption)) return;
  m_tabs = platform::ui::FindControl<wxNotebook>(this, kIdCompareTabs);
  if (!m_tabs) return;
  m_pOkCancel = new COkCancelPage(kTxtCompareTabDrive, kTxtCompareStripCaption, m_tabs);
  m_pOkCancel->SetCommandId(kCmdCompareDrive);
  // The drive strip is added selected, so the page opens on the drive tab.
  m_tabs->AddPage(m_pOkCancel, wxString::FromUTF8(Text(kTxtCompareTabDrive)), true);
  m_pSourceDlg = new CFncCompareSrcDlg(fileKind, this);
  // If the pane fails to build from its template, it is destroyed and left null, and the notebook
  // keeps only the drive tab.
  if (m_pSourceDlg->CreateInside(m_tabs)) {
    m_tabs->AddPage(m_pSourceDlg, wxString::FromUTF8(Text(kTxtCompareTabFile)));
  } else {
    m_pSourceDlg->Destroy();
    m_pSourceDlg = nullptr;
  }
  // The handler is bound on the notebook itself, so Down pressed while the tab headers have focus
  // moves focus into the current pane.
  m_tabs->Bind(wxEVT_KEY_DOWN, &CFncComparePage::OnTabKey, this);
}

CFncComparePage::~CFncComparePage() {
  // The list's parent is the top-level window, not this page, so only this call takes it down with
  // the page. The weak reference reads null once the list is gone.
  if (m_pCompareList) m_pCompareList->Destroy();
}

void CFncComparePage::Relayout() {
  // The tabs follow the page; the notebook keeps its panes in its display area.
  if (m_tabs) MoveCtrl(m_tabs, kAnchorStretchX | kAnchorStretchY);
}

void CFncComparePage::OnTabKey(wxKeyEvent& event) {
  wxWindow* pane = m_tabs ? m_tabs->GetCurrentPage() : nullptr;
  // Other keys, and Down with no current pane, go on to the notebook's own handling.
  if (event.GetKeyCode() == WXK_DOWN && pane) {
    pane->SetFocus();
    return;
  }
  event.Skip();
}

CPrmDataSet* CFncComparePage::GetDataSet() const {
  // Only the compare file kind has a data set to compare. Any other kind, or a missing owner,
  // gives null, and both compare commands then stop before running.
  return m_fileKind == kCompareFileKind && m_pOwner ? m_pOwner->GetPrmDataSet() : nullptr;
}

CFncCompareListDlg* CFncComparePage::GetCompareList() {
  if (m_pCompareList) return m_pCompareList.get();
  if (m_fileKind != kCompareFileKind) return nullptr;
  auto* list = new CFncCompareListDlg(m_fileKind, m_pOwner);
  // A failed template load destroys the half-made dialog and returns null without storing it, so
  // the next call tries again.
  if (!list->CreateFromTemplate(wxGetTopLevelParent(this))) {
    list->Destroy();
    return nullptr;
  }
  m_pCompareList = list;
  return list;
}

void CFncComparePage::CompareWithDrive() {
  CUieSheet* sheet = m_pOwner ? m_pOwner->GetSheet() : nullptr;
  const int connection = sheet ? sheet->GetSelectedConnection() : -1;
  // With no station chosen (-1, which is also the value when there is no owner or sheet), the
  // command ends without a message.
  if (connection < 0) return;
  CFncCompareListDlg* list = GetCompareList();
  if (!list) {
    InfoBoxIdType(kTxtCompareNotAvailable, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // An empty path with the station's connection asks the list for a drive comparison. The file
  // pane instead passes its path with connection 0.
  if (CPrmDataSet* data = GetDataSet()) list->RunCompare(data, "", connection);
}

void CFncComparePage::FillPrintBlock(stParaPrintBlock& block, bool shortForm) const {
  if (m_pCompareList) m_pCompareList->Session().FillPrintBlock(block, shortForm);
  else FillComparePrintBlock({}, block, shortForm);
}

std::string CFncComparePage::ComparedSetPath() const {
  return m_pCompareList ? m_pCompareList->Session().SetPath() : std::string();
}
