// Prints a plain text listing on a printer chosen in the print dialog: a
// header block on page 1 (title, date and time, three sub-titles between
// thick rules), sections under heading bands with the lines a derived class
// supplies one at a time, thin rules every n lines, and the page number at
// every foot. A modeless abort dialog shows while the pages spool; the
// spooler sees the job as "KEMRIN". Every text is laid out whole on the
// paper and orientation chosen: a listing too wide for it prints smaller
// and, where it is still too wide, in wrapped lines.
//
// The lines are all taken from the derived class before the first page, so
// that any page can be printed again (copies, a printer asking for pages
// in its own order, a preview) and the page count is known exactly.
#pragma once

#include <wx/dcmemory.h>
#include <wx/cmndata.h>
#include <wx/print.h>

#include <string>

#include "controls/core/listlayout.h"
#include "controls/printjob.h"

class wxDialog;
class wxWindow;

class CListPrinter {
 public:
  CListPrinter() = default;
  virtual ~CListPrinter() = default;
  CListPrinter(const CListPrinter&) = delete;
  CListPrinter& operator=(const CListPrinter&) = delete;

  // Texts may be null (empty); headingRows holds sectionCount rows of 128
  // characters (null: no headings). lineCount is the caller's count of all
  // lines. Returns 1.
  virtual int Print(wxWindow* owner, const char* title, const char* subTitle1, const char* subTitle2,
                    const char* subTitle3, const char* headingRows, int sectionCount, int lineCount,
                    int separatorInterval);

  // The next line of a section (0-based) into a zeroed buffer of bufferSize
  // characters, its length into *length; 0 when the section has no further
  // line (the derived class then starts over for the next section).
  virtual int GetLine(char* buffer, int* length, int bufferSize, int section) = 0;

  // The same listing into a PostScript file on A4 paper, without a dialog;
  // false when the file cannot be written or no line fits a page.
  bool PrintToFile(const wxString& path, const char* title, const char* subTitle1, const char* subTitle2,
                   const char* subTitle3, const char* headingRows, int sectionCount, int lineCount,
                   int separatorInterval);

  // The file the print dialog's "Print to File" printer offers.
  virtual controls::PrintFile PrintFileOffered() const { return {{}, m_document.title}; }

  // The listing of the last Print or PrintToFile, with the time its
  // printing started (none while it has not).
  const controls::ListDocument& Document() const { return m_document; }
  // What the print dialog starts with: the printer, paper, orientation and
  // output format of the last print.
  wxPrintDialogData& PrintDialogData() { return m_dialogData; }

 protected:
  // Takes the texts and every section's lines.
  void Prepare(const char* title, const char* subTitle1, const char* subTitle2, const char* subTitle3,
               const char* headingRows, int sectionCount, int lineCount, int separatorInterval);

 private:
  controls::ListDocument m_document;
  int m_lineCount = 0;
  wxPrintDialogData m_dialogData;
};

// Prints every page of a printout into a PostScript file on A4 paper
// without a dialog (how the printouts are printed in tests); false when it
// has no page or the file cannot be written.
bool PrintToPostScriptFile(wxPrintout& printout, const wxString& path);

// The pages of a prepared listing on any device context: printer, preview,
// PostScript file or memory bitmap.
class CListPrintout : public wxPrintout {
 public:
  // Prints a copy of document, which takes the time as printing starts.
  // With an abort owner, printing shows the abort dialog over it.
  explicit CListPrintout(const controls::ListDocument& document, wxWindow* abortOwner = nullptr);
  ~CListPrintout() override;

  void OnPreparePrinting() override;
  bool OnBeginDocument(int startPage, int endPage) override;
  void OnEndPrinting() override;
  bool HasPage(int page) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

  int PageCount() const { return static_cast<int>(m_list.pages.size()); }
  const controls::ListLayout& Layout() const { return m_list.layout; }
  const controls::FittedList& Fitted() const { return m_list; }
  const controls::ListDocument& Document() const { return m_document; }

  // Whether the user pressed Cancel in the abort dialog (one print at a
  // time in the process).
  static bool Cancelled();
  static void Cancel();

 protected:
  // The part of the sheet the printer prints on, in dc's device units.
  virtual wxRect PrintableArea(const wxDC& dc) const;

 private:
  void MapPage();
  wxSize PrintableSize();
  wxDC* Measure();

  controls::ListDocument m_document;
  wxWindow* m_abortOwner;
  wxDialog* m_abortDialog = nullptr;
  controls::FittedList m_list;
  double m_scale = 1.0;
  wxBitmap m_measureBitmap;
  wxMemoryDC m_measure;  // text metrics in screen pixels, for a PostScript file
};
