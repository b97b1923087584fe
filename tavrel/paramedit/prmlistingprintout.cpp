#include "prmlistingprintout.h"

#include <wx/dcps.h>
#include <wx/filename.h>

#include "controls/dccanvas.h"

using namespace paramedit;

CPrmListingPrintout::CPrmListingPrintout(const wxString& title, JobFiller filler)
    : wxPrintout(title), m_filler(std::move(filler)), m_measureBitmap(1, 1) {
  m_measure.SelectObject(m_measureBitmap);
}

double CPrmListingPrintout::MapPage() {
  MapScreenSizeToPaper();
  int ppiX = 0, ppiY = 0;
  GetPPIScreen(&ppiX, &ppiY);
  return ppiY > 0 ? static_cast<double>(ppiY) / kTwipsPerInch : 1.0;
}

void CPrmListingPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  int widthMm = 0, heightMm = 0;
  GetPageSizeMM(&widthMm, &heightMm);
  m_geometry = ListingGeometryFor(widthMm, heightMm);
  controls::DcCanvas canvas(*dc, MapPage(), &m_measure);
  canvas.SetFont(ListingFont());
  const int charWidth = std::max(1, canvas.Metrics().averageWidth);
  m_job = ListingJob{};
  m_hasBlock = m_filler && m_filler(m_job, (m_geometry.right - m_geometry.left) / charWidth);
  m_pages = m_hasBlock ? ListingPageCount(m_job.LineCount(), heightMm) : 0;
}

bool CPrmListingPrintout::HasPage(int page) { return m_hasBlock && page >= 1 && page <= m_pages; }

void CPrmListingPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = m_pages > 0 ? 1 : 0;
  *maxPage = m_pages;
  *pageFrom = *minPage;
  *pageTo = m_pages;
}

bool CPrmListingPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || !HasPage(page)) return false;
  dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  controls::DcCanvas canvas(*dc, MapPage(), &m_measure);
  DrawListingPage(canvas, m_geometry, m_job, page, m_pages);
  return true;
}

bool CPrmListingPrintout::PrintToFile(CPrmListingPrintout& printout, const wxString& path) {
  wxPrintData data;
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetFilename(path);
  data.SetPaperId(wxPAPER_A4);
  data.SetOrientation(wxPORTRAIT);
  wxPostScriptDC dc(data);
  if (!dc.IsOk()) return false;
  printout.SetUp(dc);
  printout.OnPreparePrinting();
  const int pages = printout.PageCount();
  if (pages == 0) return false;
  printout.OnBeginPrinting();
  bool ok = printout.OnBeginDocument(1, pages);
  for (int page = 1; ok && page <= pages; ++page) {
    dc.StartPage();
    ok = printout.OnPrintPage(page);
    dc.EndPage();
  }
  if (ok) printout.OnEndDocument();
  printout.OnEndPrinting();
  return ok && wxFileName::GetSize(path) > 0;
}
