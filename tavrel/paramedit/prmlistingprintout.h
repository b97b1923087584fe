// The parameter listing printout of the edit view: the print block built
// at the start of the job (the set's listing, or the comparison the compare
// page fills in), the page count, and each page drawn through the shared
// canvas in twips, for the printer, the preview or a PostScript file.
#pragma once

#include <wx/print.h>

#include <functional>

#include "paramedit/core/listingprint.h"

class CPrmListingPrintout : public wxPrintout {
 public:
  // Fills the job for a line width in characters; false: nothing to print.
  using JobFiller = std::function<bool(paramedit::ListingJob& job, int charsPerLine)>;

  CPrmListingPrintout(const wxString& title, JobFiller filler);

  void OnPreparePrinting() override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

  int PageCount() const { return m_pages; }
  const paramedit::ListingJob& Job() const { return m_job; }
  const paramedit::ListingGeometry& Geometry() const { return m_geometry; }
  const paramedit::ListingLayout& Layout() const { return m_layout; }

 protected:
  // The part of the sheet the printer prints on, in dc's device units.
  virtual wxRect PrintableArea(const wxDC& dc) const;

 private:
  double MapPage();
  wxSize PrintableSizeMm();

  JobFiller m_filler;
  paramedit::ListingJob m_job;
  paramedit::ListingGeometry m_geometry;
  paramedit::ListingLayout m_layout;
  bool m_hasBlock = false;
  int m_pages = 0;
};
