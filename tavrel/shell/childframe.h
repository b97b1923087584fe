// The one child window frame of every window kind. Its title is the
// document's frame title (CTavrelDoc::GetFrameTitle), numbered
// ":1", ":2" ... when a document has more than one window, and it may be
// made as small as the user likes.
#pragma once

#include <wx/docmdi.h>

#include "dialogs.h"

class CChildFrame : public wxDocMDIChildFrame {
 public:
  CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent);

  // The title always comes from the document; the text given is used only
  // while the frame has no document.
  void SetTitle(const wxString& title) override;
  // Brings the title up to date after the document or the numbering changed.
  void OnUpdateFrameTitle(bool addToTitle);
  bool Destroy() override;
  wxVisualAttributes GetDefaultAttributes() const override;

  // Numbers the frames of a document in the order of its views (0 for a
  // document with one frame) and refreshes their titles.
  static void UpdateFrameCounts(wxDocument* doc);
  // The title text of a document's window without the number.
  static wxString DocumentTitle(wxDocument* doc);
  // The title of a window: the document title and ":n" for n above 0.
  static wxString NumberedTitle(const wxString& title, int windowNumber);

 private:
  wxDocument* m_doc;
  int m_nWindow = 0;
  platform::ui::DefaultLook m_look;
};
