// The view of the parameter-editing window: a scrolled window that hosts
// the tab sheet as a child, keeps the sheet filling it when the user
// resizes the window, and counts pages for printing. A derived view puts
// its pages into the slots in FillPageSlots.
#pragma once

#include <wx/docview.h>
#include <wx/weakref.h>

#include <array>
#include <cstdint>

#include "paramedit/core/paramids.h"
#include "paramedit/uiesheet.h"  // the weak reference needs the whole type

class CUieScalablePage;
class wxScrolledWindow;

class CUieSheetView : public wxView {
 public:
  CUieSheetView();
  ~CUieSheetView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  bool OnClose(bool deleteWindow) override;

  // Heading lines of the first printed page.
  virtual int GetHeaderLineCount() const { return paramedit::kSheetHeaderLines; }

  CUieSheet* GetSheet() const { return m_pSheet; }
  wxScrolledWindow* GetViewWindow() const { return m_window; }
  CUieScalablePage* GetPageSlot(int slot) const;
  bool IsPlaced() const { return m_placed != 0; }

  // The first placement: the row below the tabs, the station list, the
  // sheet at the view's origin; then page 0 is told to fill itself.
  void InitialPlacement();
  // What a size change of the view does.
  void OnViewSize(const wxSize& size);

 protected:
  // Creates the pages (children of parent, the sheet's tab control) into
  // m_pages; slots that stay null are left out.
  virtual void FillPageSlots(wxWindow* parent) {}
  // Runs after the first placement, before page 0 is told to fill itself.
  virtual void OnInitialUpdate() {}
  // Destroys the sheet and its pages now, when they are still there. The
  // frame closing the window deletes the view before it destroys its
  // windows, and the pages keep the view: they go while it is whole.
  void DestroySheet();

  std::array<CUieScalablePage*, paramedit::kMaxPages> m_pages{};
  int m_pageSlots = paramedit::kDefaultPageSlots;

 private:
  void OnWindowSize(wxSizeEvent& event);
  void OnWindowFocus(wxFocusEvent& event);
  void OnWindowPaint(wxPaintEvent& event);
  void OnSheetButton(wxCommandEvent& event);

  wxWeakRef<CUieSheet> m_pSheet;  // cleared when the frame destroyed the sheet
  wxScrolledWindow* m_window = nullptr;
  int32_t m_placed = 0;

  wxDECLARE_DYNAMIC_CLASS(CUieSheetView);
};
