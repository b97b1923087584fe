#include "monitor/mnt2doc.h"

#include <wx/utils.h>

#include <memory>

#include "monitor/drivemonitorpropsheet.h"
#include "monitor/monitor2view.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMnt2Doc, CTavrelDoc);

namespace {
// Shared by every drive-monitor window while a close waits.
std::unique_ptr<wxBusyCursor> g_closeWaitCursor;
}  // namespace

bool CMnt2Doc::OnNewDocument() {
  if (wxDocTemplate* tmpl = GetDocumentTemplate()) SetTitle(tmpl->GetDocumentName());
  return CTavrelDoc::OnNewDocument();
}

bool CMnt2Doc::CanCloseFrame(wxWindow* frame) {
  CDriveMonitorPropSheet* sheet = nullptr;
  for (wxView* view : GetViewsVector())
    if (auto* monitorView = wxDynamicCast(view, CMonitor2View); monitorView && view->GetFrame() == frame)
      sheet = monitorView->GetSheet();
  if (sheet && sheet->IsBusy()) {
    if (!g_closeWaitCursor) {
      g_closeWaitCursor = std::make_unique<wxBusyCursor>();
      sheet->CancelActivePageUpdate();
    }
    sheet->CloseWhenIdle(frame);
    return false;
  }
  g_closeWaitCursor.reset();
  return true;
}

bool CMnt2Doc::OnCloseDocument() {
  g_closeWaitCursor.reset();
  return CTavrelDoc::OnCloseDocument();
}
