/*
 * Keeps a multi-monitor frame open while its dialog is refreshing. CanCloseFrame finds the frame's
 * dialog among the document's views. If that dialog is busy, it cancels the refresh under a shared
 * wait cursor, has the dialog close the frame again once idle, and refuses the close meanwhile.
 */
#include "monitor/multimonitordoc.h"

#include <wx/utils.h>

#include <memory>

#include "monitor/multimonitordlg.h"
#include "monitor/multimonitorview.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMultiMonitorDoc, CTavrelDoc);

namespace {
// Shared by every multi-monitor window while a close waits.
std::unique_ptr<wxBusyCursor> g_closeWaitCursor;
}  // namespace

bool CMultiMonitorDoc::OnNewDocument() {
  if (wxDocTemplate* tmpl = GetDocumentTemplate()) SetTitle(tmpl->GetDocumentName());
  return CTavrelDoc::OnNewDocument();
}

bool CMultiMonitorDoc::CanCloseFrame(wxWindow* frame) {
  CMultiMonitorDlg* dialog = nullptr;
  for (wxView* view : GetViewsVector())
    if (auto* multiView = dynamic_cast<CMultiMonitorView*>(view); multiView && view->GetFrame() == frame)
      dialog = multiView->GetDialog();
  if (dialog && dialog->IsBusy()) {
    // Only the first refused close starts the cursor and the cancel; later tries during the same
    // wait only re-arm CloseWhenIdle.
    if (!g_closeWaitCursor) {
      g_closeWaitCursor = std::make_unique<wxBusyCursor>();
      dialog->CancelAndWait();
    }
    dialog->CloseWhenIdle(frame);
    return false;
  }
  // The close goes through here, or the document closes, and the cursor is dropped.
  g_closeWaitCursor.reset();
  return true;
}

bool CMultiMonitorDoc::OnCloseDocument() {
  g_closeWaitCursor.reset();
  return CTavrelDoc::OnCloseDocument();
}
