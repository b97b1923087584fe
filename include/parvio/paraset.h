// The parameter set: the complete function-code data of one drive, shared
// in place between the application (which owns it) and Parvio (which fills,
// checks, converts and transfers it). Byte layouts are fixed; see the
// assertions below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "wintypes.h"

constexpr int kParaEntryMax = 1500;           // entries of one set
constexpr int kParaGroupTableRecords = 1520;  // records the owner allocates
constexpr int kParaGroupClearRecords = 100;   // records the file readers clear
constexpr int kParaWorkBufferBytes = 43578;   // drive reads' work buffer
constexpr int kParaVariantCount = 6;          // initial-setting variants (u97 0 to 5)
constexpr int kParaCommentChars = 2058;
constexpr int kParaCommentMaxText = 2047;  // longest comment the comment store takes
constexpr int kParaLongTextChars = 2500;
constexpr int kParaHeadingCount = 50;
constexpr int kParaHeadingChars = 40;
constexpr int kParaColumnFlagFirst = 31;  // definition columns with a stored flag
constexpr int kParaColumnFlagCount = 11;
constexpr int kParaFixed35 = 35;
constexpr int kParaSetTypeRavo = 4;  // the elevator-drive set type ("RAVO" in files)

// "Not set" marker of codes that have one: cancel flags bits 0 and 7.
constexpr BYTE kCancelNotSet = 0x81;
constexpr BYTE kCancelZeroAllowed = 0x02;
constexpr WORD kRawNotSet = 0x7FFF;
constexpr double kValueNotSet = 32767.0;

#pragma pack(push, 1)

struct stParaGroup {
  int32_t first;
  int32_t second;
  char name[80];
};

struct stParaEntry {
  int32_t lineNo;
  int32_t changed;
  char name[20];
  int32_t groupNo;
  int32_t codeNo;
  char title[100];
  WORD displayWord;
  WORD attribute;
  BYTE hexType;
  double factoryDefault;
  double variantDefaults[kParaVariantCount];
  double maxValue;
  double minValue;
  double resolution;
  BYTE shown;
  BYTE runLock;
  BYTE protect;
  BYTE extraByte;
  char unit[26];
  char longText[kParaLongTextChars];
  double value;
  double initialValue;
  double referenceValue;
  BYTE voltageClass;
  int32_t status;
  double compareValue;
  BYTE defined;
  BYTE cancelFlags;
  BYTE reserved1;
  int32_t listA;
  int32_t listB;
  BYTE extraBytes[10];
  BYTE reserved2;
  int16_t writeClass;
  char tailTexts[9][40];
};

struct stParaSet {
  char name[20];
  char stamp[50];
  char path[MAX_PATH];
  char definitionPath[MAX_PATH];
  int32_t noWrite;
  int32_t setType;
  WORD w87Value;
  int32_t u97Value;
  double f03Value;
  double u98Value;
  WORD typeWord;
  WORD voltageCode;
  WORD capacityCode;
  BYTE voltageMode;
  char comment[kParaCommentChars];
  stParaGroup* groupTable;
  int32_t entryCount;
  int32_t fixed35;
  int32_t abortCode;
  int32_t progressTotal;
  int32_t progressDone;
  int32_t country;
  void* ownerValue;
  char compareModel[50];
  char comparePath[264];
  int32_t columnFlags[kParaColumnFlagCount];
  char headings[kParaHeadingCount][kParaHeadingChars];
  int32_t groupRunCount;
  char definitionFileName[MAX_PATH];
  char definitionFilePath[MAX_PATH];
  int32_t defineValue2;
  int32_t defineValue3;
  char modelName[MAX_PATH];
  stParaEntry entries[kParaEntryMax];
  BYTE* workBuffer;
};

#pragma pack(pop)

static_assert(sizeof(stParaGroup) == 88);
static_assert(offsetof(stParaGroup, name) == 8);

static_assert(sizeof(stParaEntry) == 3172);
static_assert(offsetof(stParaEntry, changed) == 4);
static_assert(offsetof(stParaEntry, name) == 8);
static_assert(offsetof(stParaEntry, groupNo) == 28);
static_assert(offsetof(stParaEntry, codeNo) == 32);
static_assert(offsetof(stParaEntry, title) == 36);
static_assert(offsetof(stParaEntry, displayWord) == 136);
static_assert(offsetof(stParaEntry, attribute) == 138);
static_assert(offsetof(stParaEntry, hexType) == 140);
static_assert(offsetof(stParaEntry, factoryDefault) == 141);
static_assert(offsetof(stParaEntry, variantDefaults) == 149);
static_assert(offsetof(stParaEntry, maxValue) == 197);
static_assert(offsetof(stParaEntry, minValue) == 205);
static_assert(offsetof(stParaEntry, resolution) == 213);
static_assert(offsetof(stParaEntry, shown) == 221);
static_assert(offsetof(stParaEntry, runLock) == 222);
static_assert(offsetof(stParaEntry, protect) == 223);
static_assert(offsetof(stParaEntry, extraByte) == 224);
static_assert(offsetof(stParaEntry, unit) == 225);
static_assert(offsetof(stParaEntry, longText) == 251);
static_assert(offsetof(stParaEntry, value) == 2751);
static_assert(offsetof(stParaEntry, initialValue) == 2759);
static_assert(offsetof(stParaEntry, referenceValue) == 2767);
static_assert(offsetof(stParaEntry, voltageClass) == 2775);
static_assert(offsetof(stParaEntry, status) == 2776);
static_assert(offsetof(stParaEntry, compareValue) == 2780);
static_assert(offsetof(stParaEntry, defined) == 2788);
static_assert(offsetof(stParaEntry, cancelFlags) == 2789);
static_assert(offsetof(stParaEntry, listA) == 2791);
static_assert(offsetof(stParaEntry, listB) == 2795);
static_assert(offsetof(stParaEntry, extraBytes) == 2799);
static_assert(offsetof(stParaEntry, writeClass) == 2810);
static_assert(offsetof(stParaEntry, tailTexts) == 2812);

// The set lives only in memory. Its three address fields (groupTable,
// ownerValue, workBuffer) are 4 bytes on the 32-bit original and grow to
// the width of a pointer here; every field after one of them moves by that
// growth. Fields before groupTable keep their original offsets exactly.
constexpr size_t kParaAddressGrowth = sizeof(void*) - 4;
static_assert(offsetof(stParaSet, stamp) == 20);
static_assert(offsetof(stParaSet, path) == 70);
static_assert(offsetof(stParaSet, definitionPath) == 330);
static_assert(offsetof(stParaSet, noWrite) == 590);
static_assert(offsetof(stParaSet, setType) == 594);
static_assert(offsetof(stParaSet, w87Value) == 598);
static_assert(offsetof(stParaSet, u97Value) == 600);
static_assert(offsetof(stParaSet, f03Value) == 604);
static_assert(offsetof(stParaSet, u98Value) == 612);
static_assert(offsetof(stParaSet, typeWord) == 620);
static_assert(offsetof(stParaSet, voltageCode) == 622);
static_assert(offsetof(stParaSet, capacityCode) == 624);
static_assert(offsetof(stParaSet, voltageMode) == 626);
static_assert(offsetof(stParaSet, comment) == 627);
static_assert(offsetof(stParaSet, groupTable) == 2685);
// After groupTable: one growth.
static_assert(offsetof(stParaSet, entryCount) == 2689 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, fixed35) == 2693 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, abortCode) == 2697 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, progressTotal) == 2701 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, progressDone) == 2705 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, country) == 2709 + kParaAddressGrowth);
static_assert(offsetof(stParaSet, ownerValue) == 2713 + kParaAddressGrowth);
// After ownerValue: two growths.
static_assert(offsetof(stParaSet, compareModel) == 2717 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, comparePath) == 2767 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, columnFlags) == 3031 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, headings) == 3075 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, groupRunCount) == 5075 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, definitionFileName) == 5079 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, definitionFilePath) == 5339 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, defineValue2) == 5599 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, defineValue3) == 5603 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, modelName) == 5607 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, entries) == 5867 + 2 * kParaAddressGrowth);
static_assert(offsetof(stParaSet, workBuffer) == 4763867 + 2 * kParaAddressGrowth);
static_assert(sizeof(stParaSet) == 4763871 + 3 * kParaAddressGrowth);

// The transfer fields are written by the transfer's worker thread and read
// (abortCode: written) by the owner's window thread. They sit unaligned in
// the packed record, so they cannot be std::atomic members; these accessors
// read and write them whole with atomic builtins. An unaligned 4-byte access
// is indivisible only while it stays inside one cache line, so sets that a
// transfer runs on are allocated with NewParaSet, whose 64-byte alignment
// keeps each of the three fields inside one line.
constexpr size_t kParaSetAlignment = 64;
static_assert(offsetof(stParaSet, abortCode) % kParaSetAlignment + 4 <= kParaSetAlignment);
static_assert(offsetof(stParaSet, progressTotal) % kParaSetAlignment + 4 <= kParaSetAlignment);
static_assert(offsetof(stParaSet, progressDone) % kParaSetAlignment + 4 <= kParaSetAlignment);

// A zeroed set (throws std::bad_alloc when there is no memory), and its
// release.
TAVREL_EXPORT stParaSet* NewParaSet();
TAVREL_EXPORT void DeleteParaSet(stParaSet* set);

namespace paraset_detail {
inline int32_t* Field(stParaSet* set, size_t offset) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(set) + offset);
}
inline const int32_t* Field(const stParaSet* set, size_t offset) {
  return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(set) + offset);
}
}  // namespace paraset_detail

inline int32_t ParaSetAbortCode(const stParaSet* set) {
  return __atomic_load_n(paraset_detail::Field(set, offsetof(stParaSet, abortCode)), __ATOMIC_RELAXED);
}
inline void ParaSetSetAbortCode(stParaSet* set, int32_t code) {
  __atomic_store_n(paraset_detail::Field(set, offsetof(stParaSet, abortCode)), code, __ATOMIC_RELAXED);
}
inline int32_t ParaSetProgressTotal(const stParaSet* set) {
  return __atomic_load_n(paraset_detail::Field(set, offsetof(stParaSet, progressTotal)), __ATOMIC_RELAXED);
}
inline void ParaSetSetProgressTotal(stParaSet* set, int32_t total) {
  __atomic_store_n(paraset_detail::Field(set, offsetof(stParaSet, progressTotal)), total, __ATOMIC_RELAXED);
}
inline int32_t ParaSetProgressDone(const stParaSet* set) {
  return __atomic_load_n(paraset_detail::Field(set, offsetof(stParaSet, progressDone)), __ATOMIC_RELAXED);
}
inline void ParaSetSetProgressDone(stParaSet* set, int32_t done) {
  __atomic_store_n(paraset_detail::Field(set, offsetof(stParaSet, progressDone)), done, __ATOMIC_RELAXED);
}

// The number of entries in use, kept inside the set's room. (Packed fields
// are read by value: std::min and the like would bind a misaligned reference.)
inline int ParaSetEntryLimit(const stParaSet* set) {
  int32_t count = set->entryCount;
  return count < 0 ? 0 : (count > kParaEntryMax ? kParaEntryMax : count);
}

// Entry i (1-based, 1 to entryCount) of a set, or null outside that range.
inline stParaEntry* ParaSetEntry(stParaSet* set, int index) {
  return (set && index >= 1 && index <= set->entryCount && index <= kParaEntryMax) ? &set->entries[index - 1] : nullptr;
}
inline const stParaEntry* ParaSetEntry(const stParaSet* set, int index) {
  return (set && index >= 1 && index <= set->entryCount && index <= kParaEntryMax) ? &set->entries[index - 1] : nullptr;
}

extern "C" {

// Copies the whole of src onto dst (both the owner's); no result.
TAVREL_EXPORT void srvPrd_Parameter_Copy(const stParaSet* src, stParaSet* dst);
}
