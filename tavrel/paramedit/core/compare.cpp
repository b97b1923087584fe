/*
 * Compares the document's parameter set with a second set and renders the differences.
 * CompareNames fixes which codes are looked at and in what order. CompareSets matches the two
 * sets' entries by name and turns each difference into a CompareRow. The rows then feed three
 * renderers: the printed block, the text report and the CSV export. CompareSession holds the
 * document set pointer, the other side (a file path or, with an empty path, a connection) and the
 * rows of the last run that came through. SetSides must come before Run, and Run loads the other
 * side into a fresh CPrmDataSet before comparing.
 */
#include "paramedit/core/compare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "paramedit/core/drivechecks.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "paramedit/core/setfields.h"
#include "paramedit/core/valuetext.h"
#include "parvio/currentconnection.h"
#include "parvio/errors.h"
#include "parvio/funcnames.h"
#include "parvio/models.h"
#include "parvio/singleaccess.h"
#include "textfile.h"
#include "textformat.h"

namespace paramedit {

namespace {
constexpr int kReadModeWhole = 1;
// Setup-code names are read into a buffer four times this size; a name whose reported size exceeds
// that buffer is skipped.
constexpr int kNameRoom = 64;
constexpr char kShortHeading[] = "FNo.     Source Destination";
constexpr char kLongHeading[] =
    "FNo. Function code Name                                              Source   Destination";
// The short line gives the code four columns and both values ten right-aligned columns; the long
// line also cuts the title to 59 characters.
constexpr char kShortLine[] = "%-4s %10s  %10s";
constexpr char kLongLine[] = "%-4s %-59.59s %10s    %10s";

// Entry indexes of a set by name; the first entry of a name wins, as the
// library's own look-up does.
std::unordered_map<std::string, int> IndexByName(const stParaSet& set) {
  std::unordered_map<std::string, int> index;
  const int32_t entries = set.entryCount;  // packed: no reference to the field
  // A negative or oversized entry count in the header becomes 0 to kParaEntryMax, so the loop
  // never reads past the entries array; a count of -5 indexes nothing.
  const int count = std::clamp(entries, 0, kParaEntryMax);
  index.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) index.emplace(FieldText(set.entries[i].name), i);
  return index;
}

// Returns a pointer into set.entries, valid while the set lives, or null when the index has no
// such name.
const stParaEntry* Lookup(const stParaSet& set, const std::unordered_map<std::string, int>& index,
                          const std::string& name) {
  auto found = index.find(name);
  return found == index.end() ? nullptr : &set.entries[found->second];
}

// Doubles each quote so the text can sit between quotes in a CSV field: a"b becomes a""b; commas
// and line breaks are left as they are.
std::string CsvField(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

std::vector<std::string> CompareNames(bool level1, bool level2) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  // Empty names and names already seen are dropped, so the first occurrence fixes a name's place
  // in the order.
  auto add = [&](const std::string& name) {
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
  };
  const int setupCount = srvPrd_getSetupCodeCount();
  for (int i = 0; i < setupCount; ++i) {
    char item[kNameRoom * 4] = "";
    // A null buffer asks for the size needed; the name is fetched only when it fits.
    if (srvPrd_getSetupCode(i, nullptr) > static_cast<int>(sizeof item)) continue;
    srvPrd_getSetupCode(i, item);
    add(item);
  }
  // The count excludes the terminating null, giving one slot per letter or gap.
  const int letters = static_cast<int>(sizeof kCompareGroupLetters) - 1;
  for (int g = 0; g < letters; ++g) {
    // Plain users get letter indexes 0 to 20 (F up to Z), concealed level 1 adds i and u (to index
    // 22), and level 2 opens every index except 24 (q); level2 takes precedence over level1.
    const bool open = level2 ? g != kCompareLetterHidden : g < (level1 ? kCompareLettersLevel1 : kCompareLettersPlain);
    if (!open || kCompareGroupLetters[g] == '-') continue;  // no codes are named after a gap
    for (int code = 0; code < kCompareCodesPerLetter; ++code) {
      char name[8];
      // Builds names such as F07 from the letter and a two-digit code; eight bytes hold the
      // letter, two digits and the null.
      std::snprintf(name, sizeof name, "%c%02d", kCompareGroupLetters[g], code);
      add(name);
    }
  }
  return names;
}

std::string CompareValueText(const stParaEntry& e, const stParaSet& set) {
  // On the basis of the entry's own set, as the table shows it: values
  // whose format follows F03, u97 or u98 would read otherwise on the two
  // sides of one code.
  return FormatField(e, EntryField::kValue, BasisOf(set));
}

std::vector<CompareRow> CompareSets(const stParaSet& a, const stParaSet& b, const std::vector<std::string>& names,
                                    const std::string& unreadText) {
  // Each side is indexed once, so each name costs one hash look-up per side instead of a scan.
  const auto indexA = IndexByName(a);
  const auto indexB = IndexByName(b);
  // The bases are taken once per set and used by SameInSteps to judge equality on each side's own
  // scale.
  const ScaleBasis basisA = BasisOf(a), basisB = BasisOf(b);
  std::vector<CompareRow> rows;
  for (const std::string& name : names) {
    // Stops at kCompareRowMax rows; names after that are not examined.
    if (static_cast<int>(rows.size()) >= kCompareRowMax) break;
    const stParaEntry* ea = Lookup(a, indexA, name);
    const stParaEntry* eb = Lookup(b, indexB, name);
    // A name neither set holds gives no row.
    if (!ea && !eb) continue;
    // Name and title come from the document side when it has the code, else from the other side.
    const stParaEntry& named = ea ? *ea : *eb;
    // Both values start as kCompareAbsent, so a code on one side only shows "---" on the other.
    CompareRow row{FieldText(named.name), FieldText(named.title), kCompareAbsent, kCompareAbsent, false};
    if (ea) row.source = CompareValueText(*ea, a);
    if (eb && eb->status != 0) {
      // The drive did not give this code: whatever the set holds is not its value.
      row.dest = unreadText;
      row.unread = true;
    } else if (eb) {
      // A code present on both sides and equal in steps gives no row; a code only in b gets a row
      // with source "---".
      if (ea && SameInSteps(*ea, basisA, *eb, basisB)) continue;
      row.dest = CompareValueText(*eb, b);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void FillComparePrintBlock(const std::vector<CompareRow>& rows, stParaPrintBlock& block, bool shortForm) {
  // listedCount and groupBreaks are cleared here and not counted afterwards; lineCount alone
  // reports the lines.
  CopyField(block.heading, shortForm ? kShortHeading : kLongHeading);
  block.listedCount = 0;
  block.groupBreaks = 0;
  int lines = 0;
  auto put = [&](const std::string& text) {
    // Lines beyond kPrintLineCount are dropped silently, so long comparisons are cut at the
    // block's size.
    if (lines >= kPrintLineCount) return;
    CopyField(block.lines[lines++], text);
  };
  char previous = '\0';
  for (const CompareRow& row : rows) {
    const char first = row.name.empty() ? '\0' : row.name[0];
    // Breaks go before the first row and whenever the first letter changes: rows F01, F02, E05 get
    // breaks before F01 and E05; rows with empty names group under the null character.
    if (&row == &rows.front() || first != previous)
      for (int i = 0; i < kPrintGroupBreakLines; ++i) put("");
    previous = first;
    if (shortForm)
      put(platform::Format(kShortLine, row.name.c_str(), row.source.c_str(), row.dest.c_str()));
    else
      put(platform::Format(kLongLine, row.name.c_str(), row.title.c_str(), row.source.c_str(), row.dest.c_str()));
  }
  // The count includes the blank break lines but not the heading.
  block.lineCount = lines;
}

std::string FileNameOf(const std::string& path) {
  // Either separator counts: C:\a/b.csv gives b.csv, and a path without a separator is returned
  // whole.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool IsCsvPath(const std::string& path) {
  const std::string name = FileNameOf(path);
  // The dot is searched in the file name only, so dir.csv\x is not a CSV path; the extension
  // compares case-blind, so x.CSV is.
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && Lower(name.substr(dot + 1)) == "csv";
}

// Every line is built by CheckedFormat from a text id, with the shown format and argument kinds
// passed alongside it. Only file names, not whole paths, appear in the headings.
std::string CompareExportText(const std::vector<CompareRow>& rows, const CompareExportHeader& header, bool csv) {
  using platform::CheckedFormat;
  std::string text;
  // The CSV heading names the two sides; the code column goes unquoted and the other three between
  // quotes.
  if (csv) {
    text += CheckedFormat(Text(kTxtCompareCsvHeading), "Code,Name,\"%s\",\"%s\"\n", "ss",
                          CsvField(FileNameOf(header.sourceName)).c_str(), CsvField(FileNameOf(header.destName)).c_str());
    for (const CompareRow& r : rows)
      text += CheckedFormat(Text(kTxtCompareCsvLine), "%s,\"%s\",\"%s\",\"%s\"\n", "ssss", CsvField(r.name).c_str(),
                            CsvField(r.title).c_str(), CsvField(r.source).c_str(), CsvField(r.dest).c_str());
    return text;
  }
  // The report opens with the set and the other side, each with its model, then a blank line, the
  // heading and one line a row, titles cut to 50 characters and values right-aligned in 12.
  text += CheckedFormat(Text(kTxtCompareReportSet), "%s", "s", FileNameOf(header.setPath).c_str()) + "\n";
  text += CheckedFormat(Text(kTxtCompareReportSetModel), "%s", "s", header.setModel.c_str()) + "\n";
  text += CheckedFormat(Text(kTxtCompareReportOther), "%s", "s", FileNameOf(header.comparePath).c_str()) + "\n";
  text += CheckedFormat(Text(kTxtCompareReportOtherModel), "%s", "s", header.compareModel.c_str()) + "\n\n";
  text += Text(kTxtCompareReportHeading);
  for (const CompareRow& r : rows)
    text += CheckedFormat(Text(kTxtCompareReportLine), "%-4s %-50.50s %12s  %12s\n", "ssss", r.name.c_str(),
                          r.title.c_str(), r.source.c_str(), r.dest.c_str());
  return text;
}

int WriteCompareExport(const std::string& path, const std::vector<CompareRow>& rows,
                       const CompareExportHeader& header) {
  // An empty path writes nothing and reports an open error.
  if (path.empty()) return kPrdOpenError;
  // The format follows the path's extension, and line ends become CRLF only after the whole text
  // is built.
  const std::string text = platform::TextModeCrlf(CompareExportText(rows, header, IsCsvPath(path)));
  // Any failed write, whatever its cause, comes back as kPrdOpenError.
  return platform::WriteFileAtomic(path, text) ? kPrdOk : kPrdOpenError;
}

int StationOfConnectionNo(int connection) {
  int count = 0, station = 0, state = 0;
  char name[MAX_PATH] = "";
  // Of the connection record only the station is kept; a nonzero library status gives 0, which
  // callers treat as no station.
  if (srvPrd_AmpData_Rd(connection, 0, &count, &station, name, &state) != 0) return 0;
  return station;
}

// ---- one comparison ------------------------------------------------------------------

void CompareSession::SetSides(CPrmDataSet* set, const std::string& path, int connection) {
  m_set = set;
  m_sourcePath = path;
  m_connection = connection;
  // Clearing the rows keeps a new pair of sides from showing an earlier comparison.
  m_rows.clear();
  NameDocumentSide();
  if (!path.empty()) {
    // A file side is named by its path and needs no connection.
    m_destName = path;
    return;
  }
  char model[MAX_PATH] = "";
  const int station = StationOfConnectionNo(connection);
  // The drive side is named by the model the library reports for the station; the name also goes
  // into the set header's compareModel. A missing station or a failed or empty model leaves the
  // name empty.
  if (station > 0 && srvPrd_Para_InverterType(static_cast<int16_t>(station), model) == 0 && model[0]) {
    m_destName = model;
    if (set) CopyField(set->Set().compareModel, m_destName);
  } else {
    m_destName.clear();
  }
}

void CompareSession::NameDocumentSide() {
  m_setPath = m_set ? FieldText(m_set->Set().path) : std::string();
  // A set without a path is shown under the untitled text.
  m_sourceName = m_setPath.empty() ? Text(kTxtCompareUntitled) : m_setPath;
}

CompareSession::Outcome CompareSession::Run() {
  // A run that does not come through (stopped, a side that failed) leaves
  // the last run's rows, which the list, the exports and the printout
  // still show.
  if (!m_set) return {false, 0, kPrdBadArgument};
  // A run compares the document as it is now, under the name it has now
  // (a Save As since the sides were set renamed it).
  NameDocumentSide();
  std::unique_ptr<CPrmDataSet> other;
  try {
    other = std::make_unique<CPrmDataSet>(kCompareFileKind);
  } catch (const std::bad_alloc&) {
    // An allocation failure returns before any loading, so the previous rows stay.
    return {false, kTxtCompareNoMemory, kPrdNoMemory};
  }
  const bool drive = m_sourcePath.empty();
  const int status = drive ? LoadDrive(*other) : LoadFile(*other);
  // kCompareReadRefused still counts as loaded: the refused codes carry a nonzero status and
  // become unread rows, and the outcome reports ok with that status.
  if (status != kPrdOk && status != kCompareReadRefused)
    return {false, drive ? kTxtCompareDriveFailed : kTxtCompareFileFailed, status};
  // The concealed levels in force at run time decide which codes are compared.
  m_rows = CompareSets(m_set->Set(), other->Set(), CompareNames(ConcealLevel1(), ConcealLevel2()),
                       Text(kTxtCompareNotRead));
  return {true, 0, status};
}

int CompareSession::LoadDrive(CPrmDataSet& other) {
  // The drive-side text goes into the set header before any check, so it stays there even when the
  // load then fails.
  CopyField(m_set->Set().comparePath, Text(kTxtCompareDriveSide));
  const int station = StationOfConnectionNo(m_connection);
  if (station <= 0) return kPrdNoStation;
  const DriveReader& reader = LibraryDriveReader();
  int16_t u96 = 0, w87 = 0;
  if (int status = reader.readCode(station, kCodeU96, kGroupU, &u96)) return status;
  // The top four bits of u96 pick the definition kind: 0xE012 gives 14, a lift drive, and so
  // kCompareFileKind; any other value gives kind 0.
  const int kind = ((static_cast<uint16_t>(u96) >> 12) & 0x0F) == kCompareDriveKindElevator ? kCompareFileKind : 0;
  if (int status = reader.readCode(station, kCodeW87, kGroupW, &w87)) return status;
  char found[MAX_PATH] = "";
  // Without a file the search gives the folder alone.
  if (reader.findInitialData(kind, static_cast<uint16_t>(w87), found) != 0 || FileNameOf(found).empty())
    return kCompareNoInitialData;
  // The definition found for the drive's w87 version must be set before reading, so the values are
  // read against it.
  other.SetDefinitionPath(found);
  return other.ReadFromDrive(m_connection, kReadModeWhole);
}

int CompareSession::LoadFile(CPrmDataSet& other) {
  // The header's compare path and model change only after the file has been read.
  if (int status = other.ReadFile(m_sourcePath)) return status;
  CopyField(m_set->Set().comparePath, m_sourcePath);
  char model[MAX_PATH] = "";
  // The model name is taken from the loaded file's own set.
  srvPrd_Para_getInvModelString(&other.Set(), model);
  CopyField(m_set->Set().compareModel, model);
  return kPrdOk;
}

std::string CompareSession::SidesText() const {
  return platform::CheckedFormat(Text(kTxtCompareSides), "%s : %s", "ss", FileNameOf(m_sourceName).c_str(),
                                 FileNameOf(m_destName).c_str());
}

std::string CompareSession::ResultText() const {
  return platform::CheckedFormat(Text(kTxtCompareResult), "%d", "d", static_cast<int>(m_rows.size()));
}

// Returns 0 for a bad row, a missing set or a code the document lacks, which ShowCodeInformation
// ignores.
int CompareSession::EntryIndexOfRow(int row) const {
  if (!m_set || row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  const int index = srvPrd_Func_Get(&m_set->Set(), m_rows[static_cast<size_t>(row)].name.c_str());
  return index > 0 ? index : 0;
}

int CompareSession::Export(const std::string& path) const {
  CompareExportHeader header;
  header.sourceName = m_sourceName;
  header.destName = m_destName;
  if (m_set) {
    const stParaSet& set = m_set->Set();
    // The set path is the one the last run found, not the set's path now, so the export names the
    // document as the rows do.
    header.setPath = m_setPath;
    char model[MAX_PATH] = "";
    srvPrd_Para_getInvModelString(&set, model);
    header.setModel = model;
    header.comparePath = FieldText(set.comparePath);
    header.compareModel = FieldText(set.compareModel);
  }
  return WriteCompareExport(path, m_rows, header);
}

void CompareSession::FillPrintBlock(stParaPrintBlock& block, bool shortForm) const {
  FillComparePrintBlock(m_rows, block, shortForm);
}

}  // namespace paramedit
