#include "trace/tracedoc.h"

#include "paths.h"
#include "shell/core/messages.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"
#include "trace/core/tracecsv.h"
#include "trace/core/tracedocument.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/shelltraceservices.h"
#include "tracvel.h"

namespace {

std::string Utf8(const wxString& text) { return text.utf8_string(); }

// A printed page names the file its trace was last saved to or loaded from.
void NameInPrintRecord(int mode, const wxString& path) {
  setWaveInfForPrintFileName(static_cast<short>(mode), platform::FileNameOf(Utf8(path)).c_str());
}

wxString FileTitle(const wxString& path) { return wxString::FromUTF8(platform::FileNameOf(Utf8(path))); }

}  // namespace

wxIMPLEMENT_ABSTRACT_CLASS(CTraceDoc, CTavrelDoc);

wxBEGIN_EVENT_TABLE(CTraceDoc, CTavrelDoc)
  EVT_UPDATE_UI(wxID_SAVE, CTraceDoc::OnUpdateFileSave)
wxEND_EVENT_TABLE()

CTraceDoc::CTraceDoc(int mode) : mode_(mode) {
  trace::EnsureShellTraceServices();
  nChannelBytes = setting_.GetRealMaxTraceByteSize();
}

CTraceDoc::~CTraceDoc() { links_.Release(); }

bool CTraceDoc::Running() const { return trace::TraceRunning(mode_); }

// A trace that runs will hold samples; one that does not, and holds none,
// has nothing to save whatever the flags of an earlier trace say.
bool CTraceDoc::HoldsTrace() const { return Running() || trace::GetTraceInfo(mode_)->nSampleCount > 0; }

bool CTraceDoc::IsModified() const {
  return HoldsTrace() && (trace::TraceUnsaved(mode_) == 1 || CTavrelDoc::IsModified());
}

bool CTraceDoc::OnSaveDocument(const wxString& path) {
  switch (trace::SaveFormatOf(Utf8(path), mode_)) {
    case trace::SaveFormat::Csv:
      // An export, which the program cannot open again: the document keeps
      // the trace file it had (or none) as its own, so that Save and the
      // questions at close never take the export for the trace's file. A
      // failed export is told where it failed.
      return trace::WriteTraceCsv(mode_, Utf8(path)) != 0;
    case trace::SaveFormat::OtherExtension:
      MsgBoxId(trace::kTextOtherExtension, MB_OK);
      break;
    case trace::SaveFormat::TraceFile:
      break;
  }
  if (!DoSaveDocument(path)) return false;
  TakeFile(path);
  return true;
}

void CTraceDoc::TakeFile(const wxString& path) {
  NameInPrintRecord(mode_, path);
  Modify(false);
  SetFilename(path, true);
  SetTitle(FileTitle(path));
  SetDocumentSaved(true);
}

void CTraceDoc::ForgetFile() {
  if (GetFilename().empty() && GetTitle() == UntitledTitle()) return;
  SetFilename(wxString(), true);
  SetTitle(UntitledTitle());
  SetDocumentSaved(false);
}

wxString CTraceDoc::UntitledTitle() {
  // A window opened with a file has had no made-up name yet.
  if (untitled_.empty()) {
    auto* kind = dynamic_cast<CTavrelDocTemplate*>(GetDocumentTemplate());
    untitled_ = kind ? kind->NextUntitledTitle() : GetUserReadableName();
  }
  return untitled_;
}

bool CTraceDoc::DoSaveDocument(const wxString& path) {
  switch (trace::SaveTraceFile(mode_, Utf8(path), &nSavedSampleCount)) {
    case trace::SaveOutcome::Saved:
      return true;
    case trace::SaveOutcome::Failed:
      trace::TellNotWritten(trace::kTextSaveFailed, Utf8(path));
      return false;
    default:
      return false;
  }
}

bool CTraceDoc::Save() {
  if (Running()) {
    InfoBoxId(trace::kTextSaveRunning);
    return false;
  }
  if (trace::GetTraceInfo(mode_)->nSampleCount == 0) {
    MsgBoxId(trace::kTextNothingToSave, MB_OK);
    return false;
  }
  if (GetFilename().empty()) return SaveAs();
  return OnSaveDocument(GetFilename());
}

bool CTraceDoc::SaveAs() {
  if (Running()) {
    InfoBoxId(trace::kTextSaveRunning);
    return true;
  }
  if (trace::GetTraceInfo(mode_)->nSampleCount == 0) {
    MsgBoxId(trace::kTextNothingToSave, MB_OK);
    return false;
  }
  auto* app = dynamic_cast<CTavrelApp*>(wxTheApp);
  const wxString path = app ? app->PromptSaveAsName(this, FileFolder()) : wxString();
  if (path.empty()) return false;
  // A failed save is reported where it failed; the document keeps its name,
  // as it does after an export.
  OnSaveDocument(path);
  return true;
}

std::optional<std::string> CTraceDoc::WhatKeepsItOpen() {
  if (!Running()) return std::nullopt;
  return LangText(trace::kTextCloseRunning);
}

bool CTraceDoc::CanCloseFrame() {
  if (Running()) {
    InfoBoxId(trace::kTextCloseRunning);
    return false;
  }
  return true;
}

bool CTraceDoc::RefusesPrintNow() {
  if (!Running()) return false;
  InfoBoxId(trace::kTextPrintRunning);
  return true;
}

void CTraceDoc::OnUpdateFileSave(wxUpdateUIEvent& event) { event.Enable(true); }

bool CTraceDoc::OnSaveModified() {
  // The framework asks again when the window's view goes after a close
  // that was already answered; the trace is still unsaved then.
  if (closeAnswered_) return true;
  if (Running()) {
    InfoBoxId(trace::kTextCloseRunning);
    return false;
  }
  Modify(HoldsTrace() && trace::TraceUnsaved(mode_) == 1);
  if (!CTavrelDoc::IsModified()) return true;
  // Yes with a CSV name only exports: the trace is still kept nowhere the
  // program can open it again, so the question comes again.
  for (;;) {
    wxString title = GetTitle();
    if (title.empty()) title = GetUserReadableName();
    wxString question = wxString::FromUTF8(LangText(trace::kTextSaveQuestion));
    question.Replace("%1", title);
    switch (MsgBoxIdText(trace::kTextSaveQuestion, Utf8(question), MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES:
        if (!SaveAs()) return false;
        if (Running() || trace::TraceUnsaved(mode_) != 1) return true;
        break;
      case IDNO:
        return true;
      default:
        return false;
    }
  }
}

bool CTraceDoc::Close() {
  if (!CanCloseFrame()) return false;
  if (!CTavrelDoc::Close()) return false;
  closeAnswered_ = true;
  links_.Release();
  return true;
}

bool CTraceDoc::OnNewDocument() {
  if (!CTavrelDoc::OnNewDocument()) return false;
  untitled_ = GetTitle();
  SetFilename(wxString(), false);
  opened_ = true;
  return true;
}

bool CTraceDoc::OnOpenDocument(const wxString& path) {
  if (!CTavrelDoc::OnOpenDocument(path)) return false;
  TakeFile(path);
  opened_ = true;
  return true;
}

void CTraceDoc::SetPathName(const wxString& path, bool) {
  // An automatic save to CSV exports; the document's own file stays a trace file.
  if (path.empty() || trace::SaveFormatOf(Utf8(path), mode_) == trace::SaveFormat::Csv) return;
  proposal_ = path;
}

wxString CTraceDoc::SaveAsProposal() const { return GetFilename().empty() ? proposal_ : GetFilename(); }

bool CTraceDoc::DoOpenDocument(const wxString& path) {
  const std::string file = Utf8(path);
  closeAnswered_ = false;
  std::vector<trace::HeaderField> fields;
  trace::TraceDamage damage;
  const trace::LoadOutcome outcome = trace::LoadTraceFile(mode_, file, nChannelBytes, &fields, &damage);
  trace::TellLoadOutcome(file, outcome, fields, damage, opened_);
  if (outcome != trace::LoadOutcome::Loaded) return false;
  if (trace::IsRealTime(mode_)) nSavedSampleCount = static_cast<int32_t>(trace::GetTraceInfo(mode_)->nSampleCount);
  return true;
}
