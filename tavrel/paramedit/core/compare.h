// Comparing the document's parameter set with another side (the drive of a
// connection or a parameter file): the other side is loaded into a set of
// its own, and every code whose value differs, that exists on one side only
// or that the drive refused to give becomes one row. The rows feed the
// compare list, its text and CSV export and the printed comparison.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parvio/paraset.h"
#include "parvio/printlines.h"

namespace paramedit {

class CPrmDataSet;

inline constexpr int kCompareRowMax = 1510;                        // rows a comparison lists
inline constexpr char kCompareGroupLetters[] = "FECPHAJyoLbdrU--SMWXZiuKq-n";
inline constexpr int kCompareLettersPlain = 21;                    // letters without a concealed level
inline constexpr int kCompareLettersLevel1 = 23;                   // with concealed level 1
inline constexpr int kCompareLetterHidden = 24;                    // never compared (q)
inline constexpr int kCompareCodesPerLetter = 100;
inline constexpr char kCompareAbsent[] = "---";                    // the side lacks the code
inline constexpr int kCompareFileKind = 4;                         // the only kind that compares
inline constexpr int kCompareDriveKindElevator = 14;               // u96 bits 12-15 of a lift drive
inline constexpr int kCompareNoInitialData = -3;                   // the drive's initial data is not installed
inline constexpr int kCompareReadRefused = -74;                    // codes refused; the others were read

// One row: the code, and the value texts of both sides ("---" for a side
// that lacks it). unread: the drive refused to give this code, dest says so.
struct CompareRow {
  std::string name;
  std::string title;
  std::string source;
  std::string dest;
  bool unread = false;
};

// The names a comparison looks at, in order: the setup codes, then every
// letter's codes 0 to 99 (the concealed levels open more letters). A name
// comes once, the first time.
std::vector<std::string> CompareNames(bool level1, bool level2);

// The value of an entry as the comparison shows it.
std::string CompareValueText(const stParaEntry& e, const stParaSet& set);

// Rows of set a against set b, matched by name. Entries of b whose status is
// not 0 were refused by the drive: they never count as equal.
std::vector<CompareRow> CompareSets(const stParaSet& a, const stParaSet& b, const std::vector<std::string>& names,
                                    const std::string& unreadText);

// The printed comparison: heading, three empty lines before each new first
// letter, one line a row; at most the block's lines.
void FillComparePrintBlock(const std::vector<CompareRow>& rows, stParaPrintBlock& block, bool shortForm);

// File name and extension of a path (either separator).
std::string FileNameOf(const std::string& path);

// What the export writes besides the rows.
struct CompareExportHeader {
  std::string sourceName;    // the document side
  std::string destName;      // the other side
  std::string setPath;       // the set's path
  std::string setModel;      // the set's drive model
  std::string comparePath;   // the set header's compare path
  std::string compareModel;  // the set header's compare model
};

// The export's text, lines ending in "\n": the CSV layout when csv is true,
// else the text report.
std::string CompareExportText(const std::vector<CompareRow>& rows, const CompareExportHeader& header, bool csv);
bool IsCsvPath(const std::string& path);
// Writes the export (CSV by the path's extension) with CRLF line ends
// through a temporary file beside it, so that a failed write leaves any
// earlier file whole and no half file. 0, -3 (cannot create) or -2 (write).
int WriteCompareExport(const std::string& path, const std::vector<CompareRow>& rows,
                       const CompareExportHeader& header);

// One comparison as the compare list runs it, without a window.
class CompareSession {
 public:
  struct Outcome {
    bool ok = false;
    uint32_t contextText = 0;  // the text to show when it failed (0: none)
    int status = 0;
  };

  // The sides: the document's set, and a file path or (empty path) the
  // drive of the connection. Names both sides; a drive's model name goes
  // into the set header.
  void SetSides(CPrmDataSet* set, const std::string& path, int connection);
  // Loads the other side and compares it with the document as it is now,
  // named as it is now: a run again after Save As names the new file in
  // the heading, both exports and the printed page. A run that fails keeps
  // the rows of the last one that came through.
  Outcome Run();

  CPrmDataSet* DataSet() const { return m_set; }
  const std::vector<CompareRow>& Rows() const { return m_rows; }
  const std::string& SourceName() const { return m_sourceName; }
  const std::string& DestName() const { return m_destName; }
  const std::string& SourcePath() const { return m_sourcePath; }
  // The set's path as the last run found it: the name every output of
  // this comparison gives the document.
  const std::string& SetPath() const { return m_setPath; }
  int Connection() const { return m_connection; }
  // The line above the list (text 15390) and the result line (15469).
  std::string SidesText() const;
  std::string ResultText() const;
  // The entry index of row i's code in the document's set (0: absent).
  int EntryIndexOfRow(int row) const;
  int Export(const std::string& path) const;
  void FillPrintBlock(stParaPrintBlock& block, bool shortForm) const;

 private:
  int LoadDrive(CPrmDataSet& other);
  int LoadFile(CPrmDataSet& other);
  void NameDocumentSide();

  CPrmDataSet* m_set = nullptr;
  std::string m_sourcePath;
  int m_connection = 0;
  std::string m_sourceName;
  std::string m_setPath;  // the set's path as the last run found it
  std::string m_destName;
  std::vector<CompareRow> m_rows;
};

// The station of a connection as the connection file records it (0: none).
int StationOfConnectionNo(int connection);

}  // namespace paramedit
