// The view of a window kind that this version does not have yet: the window
// opens and says so, naming the kind, instead of failing without a word.
#pragma once

#include <wx/docview.h>

class wxStaticText;

class CPendingView : public wxView {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC*) override {}
  // Closing one of several windows of a document leaves the document open.
  bool OnClose(bool deleteWindow) override;

  // The text the window shows for a document.
  static wxString NoticeFor(wxDocument* doc);

 private:
  wxDECLARE_DYNAMIC_CLASS(CPendingView);
};
