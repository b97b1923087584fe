// The launcher menu's document (".MEN"): it stores nothing, is never
// modified and never asks to be saved; its title is the kind's name.
#pragma once

#include "shell/tavreldoc.h"

class CUieEasyMenuDoc : public CTavrelDoc {
 public:
  bool OnNewDocument() override;
  bool OnSaveDocument(const wxString&) override { return true; }
  bool IsModified() const override { return false; }

 private:
  wxDECLARE_DYNAMIC_CLASS(CUieEasyMenuDoc);
};
