// Printing as File > Print does, through the toolkit's own print path:
// wx's printer opens the print system's dialog, and the dialog is answered
// with its Print button once it has chosen its "Print to File" printer, so
// that the job reaches a file the way it reaches paper (the print system's
// page setup, its margins and its printer context included).
#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "testsupport.h"

class wxDC;
class wxPrintDialogData;
class wxPrintData;
class wxPrintout;
class wxWindow;

namespace shelltest {

// The sheet the job was printed on and the page setup's margins, in
// points, as the print dialog had them when Print was pressed.
struct PrintedSheet {
  bool printed = false;
  double width = 0, height = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  std::time_t pressed = 0;  // when Print was pressed
};

// The margins the print system's page setup gives its "Print to File"
// printer on A4.
PrintedSheet FilePrinterA4();

// The sheet less its margins, in points from the page's lower left corner
// (as Ghostscript reads a printed page).
testsupport::InkBox PrintableAreaInPoints(const PrintedSheet& sheet);

// The part of dc's sheet inside the margins of sheet (in points), in dc's
// device units: the printable area a printer with those margins reports.
wxRect PrintableAreaOf(const wxDC& dc, const PrintedSheet& sheet);

// Sets up dialogData as a user's choice in the print dialog: the "Print to
// File" printer writing path (PDF, the dialog's format), on A4. The print
// system then offers no other printer. An old file at path is removed.
bool ChooseFilePrinter(wxPrintDialogData& dialogData, const std::string& path);

// What a user changes in the print dialog before pressing Print.
struct PrintDialogChoice {
  bool pickFilePrinter = false;  // clicks "Print to File" in the list of printers, where none is chosen
  std::string paper;          // the print system's name ("iso_a5") picked; "": the paper offered
  bool landscape = false;     // the orientation picked with the paper
  std::string typedFileName;  // typed without a folder into the file printer's file dialog; "": the file offered
  std::chrono::milliseconds hold{0};  // how long the user looks at the dialog, once it is ready, before Print
};

// What the print dialog offered as it came up.
struct PrintDialogOffer {
  std::string printer;
  double width = 0, height = 0;  // the sheet as it lies, in points
  bool landscape = false;
  std::string file;  // the file printer's file, a path
};

// Answers the next print dialog while it lives, from the toolkit's loop
// that runs while the dialog is up: once the file printer is chosen and
// Print can be pressed, makes the choice (another paper picked on the
// dialog's page setup, a file name typed into its file dialog) and
// presses Print (Cancel and a failure when that does not come in time).
// dialogPicture: where to save a picture of the dialog as it is answered;
// empty for none.
class PrintDialogAnswer {
 public:
  explicit PrintDialogAnswer(const std::string& dialogPicture = "", const PrintDialogChoice& choice = {});
  ~PrintDialogAnswer();
  PrintDialogAnswer(const PrintDialogAnswer&) = delete;
  PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;

  // Whether Print was pressed; the sheet and margins the dialog had then.
  bool Answered() const;
  const PrintedSheet& Sheet() const { return sheet_; }
  const PrintDialogOffer& Offered() const { return offer_; }

 private:
  struct Answer;
  PrintedSheet sheet_;
  PrintDialogOffer offer_;
  std::unique_ptr<Answer> answer_;
};

// Waits until the print system has written the whole file.
bool WaitForPrintedFile(const std::string& path);

// Prints printout through the print dialog into path (PDF, the dialog's
// format; A4 asked for), waiting until the file is whole. dialogPicture: where to save
// a picture of the dialog as it is answered; empty for none.
PrintedSheet PrintThroughPrintDialog(wxWindow* parent, wxPrintout& printout, const std::string& path,
                                     const std::string& dialogPicture = "");

// What a user picks in the print dialog before a job of data: the print
// system's "Print to File" printer. The dialog then looks for no other
// printer, without waiting on a printing service.
void ChooseFilePrinter(wxPrintData& data);


}  // namespace shelltest
