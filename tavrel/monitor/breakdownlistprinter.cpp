/*
 * Feeds the alarm history page's rows to the list printer. Print resets the row counter. GetLine,
 * given a section, asks the page to format the counter's row into the buffer and advances the
 * counter on success.
 */
#include "monitor/breakdownlistprinter.h"

#include <cstring>

#include "monitor/core/monitorids.h"
#include "monitor/drivebreakdownmntpage.h"
#include "shell/core/messages.h"

int CBreakDownListPrinter::Print(wxWindow* owner, const char* title, const char* subTitle1, const char* subTitle2,
                                 const char* subTitle3, const char* headingRows, int sectionCount, int lineCount,
                                 int separatorInterval) {
  m_line = 0;
  CListPrinter::Print(owner, title, subTitle1, subTitle2, subTitle3, headingRows, sectionCount, lineCount,
                      separatorInterval);
  return 1;
}

int CBreakDownListPrinter::GetLine(char* buffer, int* length, int bufferSize, int section) {
  // A false from the page ends the section. The counter returns to 0, so the next section starts
  // at its first row.
  if (!m_page->FormatLine(m_line, buffer, bufferSize, section)) {
    m_line = 0;
    if (length) *length = 0;
    return 0;
  }
  if (length) *length = static_cast<int>(std::strlen(buffer));
  ++m_line;
  return 1;
}

controls::PrintFile CBreakDownListPrinter::PrintFileOffered() const {
  const std::string csvName = LangText(monitor::kTxtCsvFileName);
  return {{}, csvName.substr(0, csvName.find_last_of('.'))};
}
