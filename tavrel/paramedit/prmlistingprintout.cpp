#include "prmlistingprintout.h"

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
  if (!m_hasBlock)
    m_pages = 0;
  else if (m_job.InColumns())
    m_pages = ListingColumnPageCount(canvas, m_geometry, m_job);
  else
    m_pages = ListingPageCount(m_job.LineCount(), heightMm);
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
