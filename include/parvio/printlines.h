// Listings of a set as fixed-width print lines (values, or a comparison
// with another side's values) and its export as a CSV file.
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

constexpr int kPrintLineCount = 1500;
constexpr int kPrintLineChars = 200;
constexpr int kPrintHeadingChars = 200;
constexpr int kPrintTitleChars = 2128;
constexpr int kPrintGroupBreakLines = 3;
constexpr int kPrintLayoutCompare = 2;
constexpr int kTextPrintCsvHeading = 27017;  // heading line of the CSV export
constexpr int kTextPrintCsvLine = 27018;     // format of a CSV line: name, title, value, factory setting
constexpr int kTextPrintTitle = 27031;       // label before the set's comment
constexpr int kPrintCsvHeadingChars = 120;
constexpr int kPrintCsvLineFormatChars = 80;

#pragma pack(push, 1)

// The block the application hands in (302,428 bytes).
struct stParaPrintBlock {
  char reserved[80];
  char heading[kPrintHeadingChars];
  int32_t entryTotal;
  char title[kPrintTitleChars];
  char lines[kPrintLineCount][kPrintLineChars];
  int32_t lineCount;
  int32_t listedCount;
  int32_t groupBreaks;
  int32_t ownerField;
};

#pragma pack(pop)

static_assert(sizeof(stParaPrintBlock) == 302428);
static_assert(offsetof(stParaPrintBlock, heading) == 80);
static_assert(offsetof(stParaPrintBlock, entryTotal) == 280);
static_assert(offsetof(stParaPrintBlock, title) == 284);
static_assert(offsetof(stParaPrintBlock, lines) == 2412);
static_assert(offsetof(stParaPrintBlock, lineCount) == 302412);
static_assert(offsetof(stParaPrintBlock, listedCount) == 302416);
static_assert(offsetof(stParaPrintBlock, groupBreaks) == 302420);
static_assert(offsetof(stParaPrintBlock, ownerField) == 302424);

extern "C" {

// Fills block with the listing of the set: listClass1 lists write class 1
// too, listAll classes 1 and 2; layout 2 the comparison listing (with each
// entry's compareValue), other layouts the set values; layout 2 or less
// puts three empty lines before each new group letter; shortForm 1 the
// short layout. width is not used. Lines beyond the block's 1,500 are
// dropped. 0, or -1 without a set or block.
TAVREL_EXPORT int srvPrd_ParaPrint_Mak(const stParaSet* set, stParaPrintBlock* block, int listClass1, int listAll,
                                       int layout, int shortForm, int width);

// Writes the set as a CSV file. 0, -40 (no memory), -1 (no path),
// -3 (cannot create), -2 (write error).
TAVREL_EXPORT int srvPrd_ParaCsvType_Wt(const char* path, const stParaSet* set, int listClass1, int listAll);
}
