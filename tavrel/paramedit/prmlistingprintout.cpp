#include "prmlistingprintout.h"

#include "controls/dccanvas.h"
#include "printarea.h"

using namespace paramedit;

CPrmListingPrintout::CPrmListingPrintout(const wxString& title, JobFiller filler)
    : wxPrintout(title), m_filler(std::move(filler)) {}

double CPrmListingPrintout::MapPage() {
  MapScreenSizeToPaper();
  int ppiX = 0, ppiY = 0;
  GetPPIScreen(&ppiX, &ppiY);
  return ppiY > 0 ? static_cast<double>(ppiY) / kTwipsPerInch : 1.0;
}

// The page is measured from the part of the sheet the printer prints on:
// its share of the sheet, in whole millimetres.
wxSize CPrmListingPrintout::PrintableSizeMm() {
  int widthMm = 0, heightMm = 0;
  GetPageSizeMM(&widthMm, &heightMm);
  const wxDC* dc = GetDC();
  const wxSize sheet = dc ? dc->GetSize() : wxSize();
  if (sheet.x <= 0 || sheet.y <= 0) return {widthMm, heightMm};
  const wxRect area = PrintableArea(*dc);
  return {static_cast<int>(static_cast<int64_t>(widthMm) * area.width / sheet.x),
          static_cast<int>(static_cast<int64_t>(heightMm) * area.height / sheet.y)};
}

void CPrmListingPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  const wxSize printableMm = PrintableSizeMm();
  m_geometry = ListingGeometryFor(printableMm.x, printableMm.y);
  // Texts are measured where they print: the date is right-aligned and the
  // columns are placed by their measure, and another context (the screen)
  // may show the fixed-pitch font in another face, or hint its widths to
  // whole pixels, so that the printed texts run past where they were put.
  controls::DcCanvas canvas(*dc, MapPage());
  canvas.SetFont(ListingFont());
  const int charWidth = std::max(1, canvas.Metrics().averageWidth);
  m_job = ListingJob{};
  m_hasBlock = m_filler && m_filler(m_job, (m_geometry.right - m_geometry.left) / charWidth);
  if (!m_hasBlock) {
    m_pages = 0;
    return;
  }
  m_layout = FitListing(canvas, m_geometry, m_job);
  m_pages = m_job.InColumns() ? ListingColumnPageCount(canvas, m_geometry, m_job)
                              : ListingRowPageCount(m_geometry, m_layout);
}

wxRect CPrmListingPrintout::PrintableArea(const wxDC& dc) const { return platform::ui::PrintableArea(dc); }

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
  const double scale = MapPage();
  const platform::ui::PrintableAreaOrigin origin(*dc, PrintableArea(*dc));
  controls::DcCanvas canvas(*dc, scale);
  DrawListingPage(canvas, m_geometry, m_job, m_layout, page, m_pages);
  return true;
}
