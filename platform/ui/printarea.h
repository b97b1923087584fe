// The part of a sheet that a printer prints on. Pages are laid out inside
// it, from its top-left corner: what lies outside it is lost on paper.
//
// On GTK a printer's device context spans the whole sheet, with its origin
// at the sheet's corner, and the page setup's margins (those of the printer
// and paper chosen in the print dialog) are known only to the print system.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <string>

class wxPrintData;

namespace platform::ui {

// The printable area of the page dc prints, in dc's device units and from
// the sheet's top-left corner. A context that knows no margins (a PostScript
// file, a memory bitmap, a print preview) gives its whole size.
wxRect PrintableArea(const wxDC& dc);

// The file the print dialog's "Print to File" printer offers for the next
// job of data: stem (a full path without an extension) and the extension
// of the output format the data holds (".pdf" unless PostScript or SVG was
// chosen). Without it the print system offers a file in the folder the
// program was started from, where a name typed without a folder then
// lands. Nothing where the print system has no such printer.
void OfferPrintFile(wxPrintData& data, const std::string& stem);

// Puts dc's origin at the top-left corner of area (a printable area in dc's
// device units) while it lives.
class PrintableAreaOrigin {
 public:
  PrintableAreaOrigin(wxDC& dc, const wxRect& area);
  ~PrintableAreaOrigin();
  PrintableAreaOrigin(const PrintableAreaOrigin&) = delete;
  PrintableAreaOrigin& operator=(const PrintableAreaOrigin&) = delete;

  // The area's width and height in dc's logical units.
  wxSize LogicalSize() const { return logicalSize_; }

 private:
  wxDC& dc_;
  wxPoint kept_;
  wxSize logicalSize_;
};

}  // namespace platform::ui
