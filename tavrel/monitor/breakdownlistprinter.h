// The printer of the alarm history page: its lines come from the page,
// section by section.
#pragma once

#include "controls/listprinter.h"

class CDriveBreakDownMntPage;

class CBreakDownListPrinter : public CListPrinter {
 public:
  explicit CBreakDownListPrinter(const CDriveBreakDownMntPage* page) : m_page(page) {}

  // Starts the lines over, then prints as the list printer does. 1.
  int Print(wxWindow* owner, const char* title, const char* subTitle1, const char* subTitle2, const char* subTitle3,
            const char* headingRows, int sectionCount, int lineCount, int separatorInterval) override;
  int GetLine(char* buffer, int* length, int bufferSize, int section) override;
  // The page has no document: the user's folder, under the name its CSV
  // export offers.
  controls::PrintFile PrintFileOffered() const override;
  // Starts the lines over before a listing into a file.
  void Restart() { m_line = 0; }

 private:
  const CDriveBreakDownMntPage* m_page;
  int m_line = 0;
};
