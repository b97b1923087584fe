// The print dialog every window prints through: it starts with what the
// user chose at the last job (printer, paper, orientation, output format,
// kept while the program runs) and offers the print system's "Print to
// File" printer a file named after the window's document, in that
// document's folder (the user's folder for a window without a document),
// so that a file name typed without a folder lands there, as it does from
// the save dialogs.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

#include <functional>
#include <memory>
#include <string>

namespace controls {

// Where "Print to File" offers to write: a folder and a file name without
// its extension, which the output format chosen gives.
struct PrintFile {
  std::string folder;  // "": the user's folder
  std::string name;
};

// Prints printout as the user chooses in the print dialog over owner. The
// dialog starts with dialogData; what the user chose is kept in it for the
// next job. False when the dialog was cancelled or the job failed.
bool PrintThroughDialog(wxWindow* owner, wxPrintout& printout, wxPrintDialogData& dialogData, const PrintFile& file);

// A print preview whose Print button prints through the print dialog as
// the window's Print does: the file offered is asked for as the button is
// pressed, what the user chooses is handed to keep. The button prints
// nothing while refuses says no (having told why).
class CKeptPrintPreview : public wxPrintPreview {
 public:
  CKeptPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData data,
                    std::function<PrintFile()> file, std::function<bool()> refuses,
                    std::function<void(const wxPrintData&)> keep);
  bool Print(bool interactive) override;

 private:
  std::function<PrintFile()> m_file;
  std::function<bool()> m_refuses;
  std::function<void(const wxPrintData&)> m_keep;
};

}  // namespace controls
