// Listings of a set: fixed-width print lines for the application's
// printout, and the same lines as CSV for the export.
#include "parvio/printlines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "conversion.h"
#include "countryinfo.h"
#include "parvio/errors.h"
#include "pendingfile.h"
#include "textformat.h"
#include "textlines.h"

namespace parvio {
namespace {

constexpr char kHeadingShort[] = "FNo. Set value";
constexpr char kHeadingFull[] =
    "FNo. Function code Name                                          Set value  Factory Setting";
constexpr char kHeadingCompareShort[] = "FNo.     Source Destination";
constexpr char kHeadingCompareFull[] =
    "FNo. Function code Name                                              Source   Destination";
// Used when the language module lacks its texts.
constexpr char kCsvHeadingFallback[] = "Code,Name,Set value,Factory Setting";
// Four strings in the order code, name, set value and factory setting, the same order in which
// Line passes them with the "ssss" kinds.
constexpr char kCsvLineFallback[] = "%s,%s,%s,%s";

// Collects one listing before it is copied into a print block or written to a file. Add drops
// lines once capacity is reached, while Build still counts each listed entry in listedCount, so
// listedCount can exceed the number of lines kept.
struct Listing {
  std::string heading;
  std::string title;
  std::vector<std::string> lines;
  size_t capacity = 0;
  int listedCount = 0;
  int groupBreaks = 0;

  void Add(std::string line) {
    if (lines.size() >= capacity) return;  // the block has no room for more
    // A line longer than kPrintLineChars - 1 bytes is cut so that it fits a field of
    // kPrintLineChars bytes with its NUL; a CSV line is cut one byte shorter so that its '\n' can
    // be put back after the cut.
    if (line.size() > kPrintLineChars - 1) {
      bool lineBreak = line.back() == '\n';  // a cut CSV line keeps its end
      line = CutText(line, kPrintLineChars - 1 - (lineBreak ? 1 : 0));
      if (lineBreak) line += '\n';
    }
    lines.push_back(std::move(line));
  }
};

struct Options {
  bool listClass1 = false;
  bool listAll = false;
  int layout = 0;
  bool shortForm = false;
  bool csv = false;
};

// Undefined entries are never listed; write class 1 needs listClass1 or listAll, write class 2
// needs listAll, and every other class is listed.
bool Listed(const stParaEntry& e, const Options& o) {
  if (!e.defined) return false;
  if (e.writeClass == 1 && !o.listClass1 && !o.listAll) return false;
  if (e.writeClass == 2 && !o.listAll) return false;
  return true;
}

// The CSV heading is the language text cut to kPrintCsvHeadingChars bytes, or the fallback when
// that is empty, and it ends in "\n"; the printed headings have no line break.
std::string Heading(const Options& o, CCountryInfo& country) {
  if (o.csv) {
    std::string heading = CutText(country.LoadText(kTextPrintCsvHeading), kPrintCsvHeadingChars);
    if (heading.empty()) heading = kCsvHeadingFallback;
    return heading + "\n";
  }
  if (o.layout == kPrintLayoutCompare) return o.shortForm ? kHeadingCompareShort : kHeadingCompareFull;
  return o.shortForm ? kHeadingShort : kHeadingFull;
}

std::string Line(const stParaEntry& e, const std::string& value, const std::string& factory,
                 const std::string& compare, const Options& o, const std::string& csvFormat) {
  // strnlen bounds the copy to the array, so a title that fills it without a NUL is still taken
  // whole.
  std::string title(e.title, strnlen(e.title, sizeof e.title));
  if (o.csv) return platform::CheckedFormat(csvFormat, kCsvLineFallback, "ssss", e.name, title.c_str(),
                                            value.c_str(), factory.c_str()) + "\n";
  // The mark compares the formatted texts, so a value that prints the same as its factory setting
  // gets no star.
  char mark = value != factory ? '*' : ' ';
  const bool compareLayout = o.layout == kPrintLayoutCompare;
  char line[4 * kPrintLineChars];
  if (o.shortForm && compareLayout)
    std::snprintf(line, sizeof line, "%-4s %10s  %10s", e.name, value.c_str(), compare.c_str());
  else if (o.shortForm)
    std::snprintf(line, sizeof line, "%-3s %10s", e.name, value.c_str());
  else if (compareLayout)
    std::snprintf(line, sizeof line, "%c%-3s %-59.59s %10s    %10s", mark, e.name, title.c_str(), value.c_str(),
                  compare.c_str());
  else
    std::snprintf(line, sizeof line, "%c%-3s %-59.59s %9s  %15s", mark, e.name, title.c_str(), value.c_str(),
                  factory.c_str());
  return line;
}

void Build(const stParaSet& set, const Options& o, Listing& out) {
  CCountryInfo country;
  out.heading = Heading(o, country);
  // The title is the language text followed by the set's comment, again bounded by its array.
  out.title = country.LoadText(kTextPrintTitle) + std::string(set.comment, strnlen(set.comment, sizeof set.comment));
  if (o.csv) out.title += "\n";
  std::string csvFormat;
  if (o.csv) csvFormat = CutText(country.LoadText(kTextPrintCsvLine), kPrintCsvLineFormatChars);

  char group = '\0';
  const int count = ParaSetEntryLimit(&set);
  for (int i = 0; i < count; ++i) {
    const stParaEntry& e = set.entries[i];
    if (!Listed(e, o)) continue;
    // When the first letter of the name differs from that of the previous listed entry,
    // kPrintGroupBreakLines empty lines go in, but not before the first group: F01, F02, E01 gives
    // one break before E01 and groupBreaks 1.
    if (o.layout <= kPrintLayoutCompare && e.name[0] != group) {
      if (group != '\0') {
        for (int n = 0; n < kPrintGroupBreakLines; ++n) out.Add("");
        ++out.groupBreaks;
      }
      group = e.name[0];
    }
    std::string value = EntryText(e, e.value, set.f03Value, set.u97Value, set.u98Value, e.cancelFlags);
    std::string compare = EntryText(e, e.compareValue, set.f03Value, set.u97Value, set.u98Value, 0);
    // When bit 0x01 is set and the factory setting is kValueNotSet, the factory text is formatted
    // with kCancelNotSet as its only flags.
    BYTE factoryFlags =
        ((e.cancelFlags & 0x01) && e.factoryDefault == kValueNotSet) ? kCancelNotSet : e.cancelFlags;
    std::string factory = EntryText(e, e.factoryDefault, set.f03Value, set.u97Value, set.u98Value, factoryFlags);
    out.Add(Line(e, value, factory, compare, o, csvFormat));
    ++out.listedCount;
  }
}

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_ParaPrint_Mak(const stParaSet* set, stParaPrintBlock* block, int listClass1, int listAll,
                                    int layout, int shortForm, int /*width*/) {
  if (!set || !block) return kPrdBadArgument;
  Options o;
  o.listClass1 = listClass1 != 0;
  o.listAll = listAll != 0;
  o.layout = layout;
  // Only 1 selects the short form; listClass1 and listAll take any non-zero value.
  o.shortForm = shortForm == 1;
  Listing listing;
  listing.capacity = kPrintLineCount;
  Build(*set, o, listing);
  // entryTotal is the set's entry count, not the number of entries listed.
  block->entryTotal = set->entryCount;
  CopyField(block->heading, sizeof block->heading, listing.heading);
  CopyField(block->title, sizeof block->title, listing.title);
  // The capacity set above keeps the listing to at most kPrintLineCount lines.
  for (size_t i = 0; i < listing.lines.size(); ++i) CopyField(block->lines[i], kPrintLineChars, listing.lines[i]);
  block->lineCount = static_cast<int32_t>(listing.lines.size());
  block->listedCount = listing.listedCount;
  block->groupBreaks = listing.groupBreaks;
  return kPrdOk;
}

extern "C" int srvPrd_ParaCsvType_Wt(const char* path, const stParaSet* set, int listClass1, int listAll) {
  if (!set) return kPrdBadArgument;
  Listing listing;
  try {
    // The export's block has room for a line per entry on top of the printout's.
    listing.capacity = static_cast<size_t>(kPrintLineCount + ParaSetEntryLimit(set));
    listing.lines.reserve(listing.capacity);
  } catch (const std::bad_alloc&) {
    return kPrdNoMemory;
  }
  // A missing set is reported before the allocation, a missing or empty path only after it.
  if (!path || !*path) return kPrdBadArgument;
  PendingFile file(path);
  if (!file.IsOpen()) return kPrdOpenError;
  Options o;
  o.listClass1 = listClass1 != 0;
  o.listAll = listAll != 0;
  o.csv = true;
  Build(*set, o, listing);
  // The CSV gets the heading and then the lines; each write is checked, and the result is kPrdOk
  // only when Commit succeeds as well.
  if (!file.Write(listing.heading)) return kPrdWriteError;
  for (const std::string& line : listing.lines)
    if (!file.Write(line)) return kPrdWriteError;
  return file.Commit() ? kPrdOk : kPrdWriteError;
}
