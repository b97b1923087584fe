#include "trace/traceprintout.h"

#include <wx/dc.h>

#include <algorithm>

#include "printarea.h"
#include "wxfontscale.h"

#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/waveprintlayout.h"

namespace {

// Texts are 9 points on the printed page, whatever the printer's resolution.
constexpr int kPrintFontPoints = 9;

}  // namespace

CTracePrintout::CTracePrintout(int32_t kind, wxWindow* view, CGrafel& graph, const stChannelNames& names,
                               int pageCount)
    : wxPrintout(wxString::FromUTF8(trace::Services().Text(trace::IsRealTime(kind) ? trace::kTextRealTitle
                                                                                     : trace::kTextHistTitle))),
      m_kind(kind),
      m_view(view),
      m_graph(graph),
      m_names(names),
      m_pageCount(std::max(pageCount, 0)) {}

bool CTracePrintout::HasPage(int page) { return page >= 1 && page <= std::max(m_pageCount, 1); }

void CTracePrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
  *minPage = 1;
  *maxPage = std::max(m_pageCount, 1);
  *selFrom = 1;
  *selTo = *maxPage;
}

bool CTracePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (dc == nullptr) return false;
  // A preview draws into a context of the screen's size: scale it to the
  // printer's page so that the page is laid out in the printer's units.
  int pageWidth = 0, pageHeight = 0;
  GetPageSizePixels(&pageWidth, &pageHeight);
  const wxSize size = dc->GetSize();
  if (pageWidth > 0 && size.x > 0 && size.x != pageWidth) {
    const double scale = static_cast<double>(size.x) / pageWidth;
    dc->SetUserScale(scale, scale);
  }
  wxFont font(wxFontInfo(1).Family(wxFONTFAMILY_SWISS));
  font.SetFractionalPointSize(kPrintFontPoints * FontPointScale(*dc));
  dc->SetFont(font);

  CWavePrint print(m_kind, m_view, m_graph);
  print.ShowPage(page);
  print.SetChannelNames(m_names);
  print.SetPageCount(m_pageCount);
  // A preview made before an automatic trace or read started shows no
  // part of it as the whole while it records.
  if (trace::TraceRunning(m_kind)) print.WithholdGraph(trace::kTextPrintRunning);
  // The paper, not the context, tells how the page is spaced: a preview's
  // context is the screen's.
  int paperWidth = 0, paperHeight = 0;
  GetPageSizeMM(&paperWidth, &paperHeight);
  print.PrintPage(*dc, page, PaperPrintableArea(*dc, paperWidth > paperHeight),
                  trace::SpacingForPaper(std::min(paperWidth, paperHeight)));
  return true;
}

wxRect CTracePrintout::PrintableArea(const wxDC& dc) const { return platform::ui::PrintableArea(dc); }

wxRect CTracePrintout::PaperPrintableArea(const wxDC& dc, bool across) const {
  const wxRect area = PrintableArea(dc);
  if (!across) return area;
  const wxSize sheet = dc.GetSize();
  const trace::PrintRect r = trace::AcrossPrintableArea(
      {0, 0, sheet.x, sheet.y}, {area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1});
  return wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1));
}
