// The document half of both trace windows. A trace document holds no
// samples of its own: the trace of its mode lives in the trace setting
// store and Tracvel's areas. It gives that trace a file (the binary trace
// file, its own, or by the name a CSV export, which stays an export),
// loads trace files, refuses saving and closing while its trace runs, and
// holds the drive links and the trace lock its window takes, which go
// with the window.
#pragma once

#include "shell/tavreldoc.h"

#include "trace/core/tracerecords.h"
#include "trace/core/tracesetting.h"
#include "tracvel.h"

class CTraceDoc : public CTavrelDoc {
 public:
  int Mode() const { return mode_; }

  // The platform's save under path: CSV or the binary trace file by the
  // name (text 14137 for another extension, then the binary file).
  bool OnSaveDocument(const wxString& path) override;
  // File Save (57603) and File Save As (57604).
  bool Save() override;
  bool SaveAs() override;
  // Asked before the document closes or another file is opened into it.
  bool OnSaveModified() override;
  // File Save stays offered whether or not the trace changed: it writes
  // the trace file that is the document's own, or asks for one. A CSV
  // export never becomes that file.
  void OnUpdateFileSave(wxUpdateUIEvent& event);
  // Asked before a window of the document closes.
  bool CanCloseFrame();
  bool Close() override;
  // The views set the automatic-save file name through this at their first
  // update; an empty path is ignored (the document keeps its path). The
  // recent-files list is the shell's, so the flag only says whether the
  // views hear of the new name.
  void SetPathName(const wxString& path, bool notifyViews = false);
  bool IsModified() const override;
  // A new document has no file: the framework's made-up name is its title
  // only, so that File Save asks for a name (the path the window set as
  // its automatic-save file stays).
  bool OnNewDocument() override;

  // The trace setting object and trace command record of the window, and
  // what it holds on the drives (released when the document goes).
  trace::CTraceSetting& Setting() { return setting_; }
  stMultiInvTraceCommand& Command() { return command_; }
  trace::TraceLinkHold& Links() { return links_; }

 protected:
  explicit CTraceDoc(int mode);
  ~CTraceDoc() override;
  bool DoOpenDocument(const wxString& path) override;
  bool DoSaveDocument(const wxString& path) override;
  // Bytes of each real-time channel array ("Real_Max_Trace_ByteSize").
  int32_t ChannelBytes() const { return nChannelBytes; }

  int32_t nSavedSampleCount = 0;
  int32_t nChannelBytes = 0;

 private:
  bool Running() const;
  bool HoldsTrace() const;
  const int mode_;
  bool closeAnswered_ = false;
  trace::CTraceSetting setting_;
  stMultiInvTraceCommand command_{};
  trace::TraceLinkHold links_{setting_, command_};

  wxDECLARE_ABSTRACT_CLASS(CTraceDoc);
  wxDECLARE_EVENT_TABLE();
};
