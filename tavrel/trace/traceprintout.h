// CTracePrintout: the print job and print preview of a trace view's graph,
// one page per span of the trace, each page printed by its own CWavePrint.
// A trace without samples prints one page that says so.
#pragma once

#include <wx/print.h>

#include "trace/waveprint.h"

class CGrafel;

class CTracePrintout : public wxPrintout {
 public:
  // kind: 1 real-time, else historical; view: the window that owns the
  // graph; pageCount: the view's count of pages (PrintPageCount).
  CTracePrintout(int32_t kind, wxWindow* view, CGrafel& graph, const stChannelNames& names, int pageCount);

  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
  bool OnPrintPage(int page) override;

  int PageCount() const { return m_pageCount; }

 protected:
  // The part of the sheet the printer prints on, in dc's device units.
  virtual wxRect PrintableArea(const wxDC& dc) const;

 private:
  // PrintableArea, kept inside the margins a sheet printed across may have
  // whichever way the print system turned them.
  wxRect PaperPrintableArea(const wxDC& dc, bool across) const;

  int32_t m_kind;
  wxWindow* m_view;
  CGrafel& m_graph;
  stChannelNames m_names;
  int m_pageCount;
};
