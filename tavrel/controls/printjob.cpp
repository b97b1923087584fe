#include "printjob.h"

#include "paths.h"
#include "printarea.h"

namespace controls {

namespace {

// The print system's own name for a file nobody named.
constexpr const char* kUnnamedPrintFile = "output";

}  // namespace

bool PrintThroughDialog(wxWindow* owner, wxPrintout& printout, wxPrintDialogData& dialogData, const PrintFile& file) {
  // The print system would offer the folder the program was started from.
  const std::string folder = file.folder.empty() ? platform::HomeFolder() : file.folder;
  platform::ui::OfferPrintFile(dialogData.GetPrintData(),
                               platform::JoinPath(folder, file.name.empty() ? kUnnamedPrintFile : file.name));
  wxPrinter printer(&dialogData);
  if (!printer.Print(owner, &printout, true)) return false;
  dialogData.SetPrintData(printer.GetPrintDialogData().GetPrintData());
  return true;
}

// The preview takes a copy of data.
CKeptPrintPreview::CKeptPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData data,
                                     std::function<PrintFile()> file, std::function<bool()> refuses,
                                     std::function<void(const wxPrintData&)> keep)
    : wxPrintPreview(preview, printing, &data),
      m_file(std::move(file)),
      m_refuses(std::move(refuses)),
      m_keep(std::move(keep)) {}

bool CKeptPrintPreview::Print(bool interactive) {
  if (m_refuses && m_refuses()) return false;
  wxPrintout* printout = GetPrintoutForPrinting();
  if (!interactive || !printout) return wxPrintPreview::Print(interactive);
  wxPrintDialogData& dialogData = GetPrintDialogData();
  if (!PrintThroughDialog(GetFrame(), *printout, dialogData, m_file ? m_file() : PrintFile{})) return false;
  if (m_keep) m_keep(dialogData.GetPrintData());
  return true;
}

}  // namespace controls
