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
  // A trace that runs keeps the window.
  std::optional<std::string> WhatKeepsItOpen() override;
  // A trace that records is printed, as it is saved, once it has stopped.
  bool RefusesPrintNow() override;
  bool Close() override;
  // The views name the automatic-save file through this at their first
  // update and when the settings change it: the file Save As offers while
  // the trace has no file of its own. It never becomes the trace's file
  // before the trace is saved there, so that Save never writes a trace
  // over a file that holds another. An empty path is ignored.
  void SetPathName(const wxString& path, bool notifyViews = false);
  wxString SaveAsProposal() const override;
  // File > Open from a trace window starts beside the window's file.
  std::string OpenFolder() const override { return FileFolder(); }
  bool IsModified() const override;
  // A new document has no file: the framework's made-up name is its title
  // only, so that File Save asks for a name.
  bool OnNewDocument() override;
  // A file opened names the trace.
  bool OnOpenDocument(const wxString& path) override;
  // A trace read or started from the drive, or settings that discard the
  // trace: what the window shows is in no file until the user names one,
  // so Save and the questions when the window closes or the program ends
  // ask for one, and name no earlier file.
  void ForgetFile();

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
  // The trace is kept in path: the document's file, its title and the
  // printed page's file name.
  void TakeFile(const wxString& path);
  wxString UntitledTitle();
  const int mode_;
  bool closeAnswered_ = false;
  // The window has shown a trace (a new one or a file's): a file refused
  // then leaves it what it holds; a window made for the file goes with it.
  bool opened_ = false;
  wxString proposal_;  // the automatic-save file
  wxString untitled_;
  trace::CTraceSetting setting_;
  stMultiInvTraceCommand command_{};
  trace::TraceLinkHold links_{setting_, command_};

  wxDECLARE_ABSTRACT_CLASS(CTraceDoc);
  wxDECLARE_EVENT_TABLE();
};
