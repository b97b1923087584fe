#include "monitor/mnt2doc.h"

#include "monitor/drivemonitorpropsheet.h"
#include "monitor/monitor2view.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMnt2Doc, CTavrelDoc);

bool CMnt2Doc::OnNewDocument() {
  if (wxDocTemplate* tmpl = GetDocumentTemplate()) SetTitle(tmpl->GetDocumentName());
  return CTavrelDoc::OnNewDocument();
}

// A close never waits on its own turn: a running update is ended here,
// within the read's time-out, so the window and the data it reads go only
// after the worker has let go of them, and a close the application forces
// at its end goes through as well.
bool CMnt2Doc::CanCloseFrame(wxWindow* frame) {
  for (wxView* view : GetViewsVector())
    if (auto* monitorView = dynamic_cast<CMonitor2View*>(view); monitorView && view->GetFrame() == frame)
      if (CDriveMonitorPropSheet* sheet = monitorView->GetSheet(); sheet && sheet->IsBusy()) sheet->StopUpdates();
  return true;
}
