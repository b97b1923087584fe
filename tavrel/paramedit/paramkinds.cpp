/*
 * Registers parameter editing with the main window. It supplies one window kind that ties the
 * parameter template and extension to its document and view classes. It also supplies the
 * callbacks the main window uses for the new-data dialog and for the information window.
 */
#include "paramedit/paramkinds.h"

#include "paramedit/newfncdatadlg.h"
#include "paramedit/prmeditview.h"
#include "paramedit/prminfodlg.h"
#include "paramedit/sdpeditdoc.h"
#include "shell/core/shellids.h"

namespace {
// The parameter files' icon in the language module.
constexpr int kParameterFileIcon = 4;
}  // namespace

WindowKinds ParamEditWindowKinds() {
  return {{shell::kTplParameter, shell::kExtParameter, CLASSINFO(CSdpEditDoc), CLASSINFO(CPrmEditView), false,
           kParameterFileIcon}};
}

AreaTools ParamEditTools() {
  AreaTools tools;
  tools.runNewDataDialog = [](wxWindow* parent, NewDataResult& result) {
    CNewFncDataDlg dialog(parent);
    // Results are copied out only on OK; otherwise result is left unchanged and false is returned.
    if (dialog.ShowModal() != wxID_OK) return false;
    result = {dialog.m_source, dialog.GetFileKind(), dialog.GetInitDataPath(), dialog.GetLanguage(),
              dialog.m_groupCount};
    return true;
  };
  tools.createInfoWindow = [](wxWindow* parent) -> wxWindow* {
    auto* info = new CPrmInfoDlg(parent);
    // If the window's template failed to load, the window is destroyed and the caller gets null.
    if (!info->IsLoaded()) {
      info->Destroy();
      return nullptr;
    }
    info->PlaceWindow(false);
    return info;
  };
  tools.saveInfoPlacement = [](wxWindow* info) {
    // Any window of another class passed in is ignored.
    if (auto* dialog = dynamic_cast<CPrmInfoDlg*>(info)) dialog->PlaceWindow(true);
  };
  return tools;
}
