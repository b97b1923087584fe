/*
 * Keeps a trial-run frame open while its dialog's read runs. The first refused close shows a wait
 * cursor and cancels the worker, every refused close asks the dialog to close the frame once idle,
 * and the cursor goes when a close is allowed or the document closes.
 */
#include "monitor/trialdoc.h"

#include <wx/utils.h>

#include <memory>

#include "monitor/core/monitorids.h"
#include "monitor/trialdlg.h"
#include "monitor/trialview.h"
#include "shell/core/messages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTrialDoc, CTavrelDoc);

namespace {
// One cursor shared by all trial documents; while it is set, a later busy close does not cancel
// the worker again.
std::unique_ptr<wxBusyCursor> g_closeWaitCursor;
}  // namespace

bool CTrialDoc::OnNewDocument() {
  if (wxDocTemplate* tmpl = GetDocumentTemplate()) SetTitle(tmpl->GetDocumentName());
  return CTavrelDoc::OnNewDocument();
}

bool CTrialDoc::CanCloseFrame(wxWindow* frame) {
  CTrialDlg* dialog = nullptr;
  for (wxView* view : GetViewsVector())
    if (auto* trialView = dynamic_cast<CTrialView*>(view); trialView && view->GetFrame() == frame)
      dialog = trialView->GetDialog();
  if (dialog && dialog->IsBusy()) {
    if (!g_closeWaitCursor) {
      g_closeWaitCursor = std::make_unique<wxBusyCursor>();
      dialog->CancelWorker();
    }
    dialog->CloseWhenIdle(frame);
    return false;
  }
  g_closeWaitCursor.reset();
  return true;
}

std::optional<std::string> CTrialDoc::WhatKeepsItOpen() { return LangText(monitor::kTxtTrialKeepsEnd); }

bool CTrialDoc::OnCloseDocument() {
  g_closeWaitCursor.reset();
  return CTavrelDoc::OnCloseDocument();
}
