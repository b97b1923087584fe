/*
 * Provides the compare page's file pane: a prompt, a path edit, and browse and run buttons, built
 * from a template inside the page's notebook. Browse fills the edit with a chosen file that has
 * one of the parameter extensions. Compare checks that the file exists and that its set type
 * matches the document's. It then gets the page's shared compare list, stores the path in the set
 * and runs the comparison there. The pane reaches the data set and the list only through its page
 * pointer.
 */
#include "fnccomparesrcdlg.h"

#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs.h"
#include "fnccomparelistdlg.h"
#include "fnccomparepage.h"
#include "paramedit/core/anchors.h"
#include "paramedit/core/compare.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "paramedit/core/setfields.h"
#include "parvio/errors.h"
#include "parvio/fileservices.h"
#include "shell/core/messages.h"
#include "shell/core/messageservice.h"

using namespace paramedit;

namespace {
// There are two filter pairs for the file dialog, and each lists its extension in lower, upper and
// capitalised case.
constexpr char kParameterFileFilter[] =
    "Function Code File(*.fnc2)|*.fnc2;*.FNC2;*.Fnc2|Function Code File(*.fnc)|*.fnc;*.FNC;*.Fnc";

// The check ignores case. For example, "a.FNC2" gives "fnc2" and passes, "a.fnc.bak" gives "bak"
// and fails, and a name with no dot gives an empty extension and fails.
bool IsParameterFileName(const std::string& path) {
  const wxString ext = wxFileName(wxString::FromUTF8(path)).GetExt().Lower();
  return ext == "fnc" || ext == "fnc2";
}
}  // namespace

CFncCompareSrcDlg::CFncCompareSrcDlg(int fileKind, CFncComparePage* page) : m_fileKind(fileKind), m_pPage(page) {}

bool CFncCompareSrcDlg::CreateInside(wxWindow* parent) {
  // On false the buttons stay unbound, and the page then destroys the pane.
  if (!Create(kTplCompareSource, parent)) return false;
  auto* prompt = platform::ui::FindControl<wxStaticText>(this, kIdCompareSourcePrompt);
  m_path = platform::ui::FindControl<wxTextCtrl>(this, kIdCompareSourcePath);
  // Both controls are required, and the prompt's wording comes from the language texts rather than
  // the template.
  if (!prompt || !m_path) return false;
  prompt->SetLabel(wxString::FromUTF8(Text(kTxtCompareSourcePrompt)));
  Bind(wxEVT_BUTTON, &CFncCompareSrcDlg::OnBrowse, this, kIdCompareSourceBrowse);
  Bind(wxEVT_BUTTON, &CFncCompareSrcDlg::OnCompare, this, kIdCompareSourceRun);
  return true;
}

void CFncCompareSrcDlg::Relayout() {
  // Anchor 0 keeps the prompt, icon and buttons in place; only the path edit widens with the pane.
  for (int id : {kIdCompareSourcePrompt, kIdCompareSourceIcon, kIdCompareSourceRun, kIdCompareSourceBrowse})
    MoveCtrl(id, 0);
  MoveCtrl(kIdCompareSourcePath, kAnchorStretchX);
}

void CFncCompareSrcDlg::Browse() {
  FileRequest request;
  request.filter = kParameterFileFilter;
  const std::string path = GetMessageService().ChooseFile(request);
  // An empty result from the file dialog leaves the edit as it was.
  if (path.empty()) return;
  // A chosen file with another extension gets a message and never reaches the edit.
  if (!IsParameterFileName(path)) {
    InfoBoxId(kTxtCompareWrongExtension);
    return;
  }
  if (m_path) m_path->SetValue(wxString::FromUTF8(path));
}

bool CFncCompareSrcDlg::Compare() {
  const std::string path = m_path ? m_path->GetValue().utf8_string() : std::string();
  // Only existence is checked here, so a typed path of any extension goes on to the type check.
  if (path.empty() || !wxFileName::FileExists(wxString::FromUTF8(path))) {
    InfoBoxId(kTxtCompareNoSuchFile);
    if (wxWindow* run = FindWindow(kIdCompareSourceRun)) run->SetFocus();
    return false;
  }
  CPrmDataSet* data = m_pPage ? m_pPage->GetDataSet() : nullptr;
  int kind = 0, type = 0;
  char name[MAX_PATH] = "";
  char definition[MAX_PATH] = "";
  // The check fills kind, type, name and definition; its status and the definition decide below
  // whether type is compared.
  const int check = srvPrd_File_Chk(path.c_str(), &kind, &type, name, definition);
  // A parameter header of another type word ("ETC") makes the check refuse
  // the file, yet it names the file's set type all the same; only a file
  // without such a header has none. Stopping here keeps the comparison
  // shown before.
  const bool typed = check == kPrdOk || (check == kPrdWrongKind && definition[0] != '\0');
  // A typed file whose set type differs from the document's is refused before any list is made. An
  // untyped file, or a missing data set, skips this test.
  if (typed && data && data->Set().setType != type) {
    InfoBoxId(kTxtDriveKindDiffers);
    return false;
  }
  // Making the list can fail, and then nothing is compared and the user is told.
  CFncCompareListDlg* list = m_pPage ? m_pPage->GetCompareList() : nullptr;
  if (!list) {
    InfoBoxIdType(kTxtCompareNotAvailable, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (m_fileKind != kCompareFileKind || !data) return false;
  // The path goes into the set before the run, so the set names the file it was last compared
  // with.
  CopyField(data->Set().comparePath, path);
  // Connection 0 with a non-empty path runs a file comparison, and its result is what Compare
  // returns.
  return list->RunCompare(data, path, 0);
}

void CFncCompareSrcDlg::OnBrowse(wxCommandEvent&) { Browse(); }
void CFncCompareSrcDlg::OnCompare(wxCommandEvent&) { Compare(); }
