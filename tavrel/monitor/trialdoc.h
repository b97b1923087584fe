// The document of the trial-run window (".TRI"): it stores nothing and
// keeps the window open while a read of its drive runs.
#pragma once

#include "shell/tavreldoc.h"

class CTrialDoc : public CTavrelDoc {
 public:
  bool OnNewDocument() override;
  // While the worker reads: the wait cursor, the read stops waiting for
  // the drive, the close comes again once it has ended; false then.
  bool CanCloseFrame(wxWindow* frame);
  bool OnCloseDocument() override;
  // An open trial run keeps the program from ending: the user closes it,
  // which stops the drive, before the program may end.
  std::optional<std::string> WhatKeepsItOpen() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CTrialDoc);
};
