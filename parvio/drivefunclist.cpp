// The drive's function list: which codes a drive has (existence bitmaps of
// group 247), how it describes each (its function table) and their raw
// values, read into the set's work buffer; and the set's entries built from
// them, with the definition's titles and texts where the definition knows
// the code.
#include "drivefunclist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "drivelink.h"
#include "fieldreaders.h"
#include "functionini.h"
#include "initdatainternal.h"
#include "linqor.h"
#include "modeltables.h"
#include "parvio/attributes.h"
#include "parvio/currentconnection.h"
#include "parvio/errors.h"
#include "parvio/funcnames.h"
#include "parvio/linkopen.h"
#include "parvio/models.h"
#include "parvio/paramfiles.h"
#include "parvio/singleaccess.h"
#include "parvio/wholeset.h"
#include "textlines.h"
#include "valuechecks.h"

namespace parvio {
namespace {

using SetPtr = std::unique_ptr<stParaSet, void (*)(stParaSet*)>;
using UnreadCodes = std::map<std::pair<int, int>, int>;

// Group 247: writing a page number to its code 0 selects which bitmaps its
// codes give.
constexpr unsigned char kExistenceGroup = 247;
constexpr unsigned char kExistencePageCode = 0;
struct ExistenceBlock {
  WORD page;
  unsigned char firstCode;
  int firstGroupIndex;
  int groups;
};
constexpr ExistenceBlock kExistenceBlocks[] = {
    {3, 1, 0, 5}, {3, 36, 5, 5}, {3, 71, 10, 4},  // page 3: group indexes 0-13
    {4, 15, 16, 4}, {4, 43, 20, 4}, {4, 71, 24, 3},  // page 4: 16-26 (14 and 15 are never read)
};

// Runs: the table is read 5 codes a request at most, the values 39.
constexpr int kTableWindow = 5;
constexpr int kValueWindow = 39;
constexpr int kPassTable = 0;
constexpr int kPassValues = 1;
constexpr int kProgressPerPass = 2700;

// K70 to K77 are never read; the value runs of K stop at K70.
constexpr int kGroupIndexK = 23;
constexpr int kKSkipFirst = 70;
constexpr int kKSkipEnd = 78;
constexpr int kKValueRunEnd = 70;

// Codes the entry builder reads first.
constexpr int kGroupIndexU = 22;
constexpr int kGroupIndexF = 0;
constexpr int kCodeU96 = 96, kCodeU97 = 97, kCodeU98 = 98, kCodeF03 = 3, kCodeK69 = 69;

constexpr BYTE kCancelBitNotSet = 0x81;
constexpr BYTE kCancelBitZero = 0x82;

void PutWord(BYTE* p, WORD w) {
  p[0] = static_cast<BYTE>(w);
  p[1] = static_cast<BYTE>(w >> 8);
}

std::string CodeName(int groupIndex, int code) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02d", kGroupLetters[groupIndex], code);
  return name;
}

// The work buffer of a drive read, addressed by group index and code.
class WorkBuffer {
 public:
  explicit WorkBuffer(BYTE* bytes) : b_(bytes) {}
  void Clear() { std::memset(b_, 0, kParaWorkBufferBytes); }

  WORD ExistWord(int g, int w) const { return Word(b_ + kWorkExistOffset + 2 * (g * kExistWordsPerGroup + w)); }
  void SetExistWord(int g, int w, WORD bits) { PutWord(b_ + kWorkExistOffset + 2 * (g * kExistWordsPerGroup + w), bits); }
  bool Exists(int g, int code) const { return (ExistWord(g, code / 16) >> (code % 16)) & 1; }

  BYTE* Record(int g, int code) { return b_ + kWorkTableOffset + (g * kCodesPerGroup + code) * kTableRecordBytes; }
  const BYTE* Record(int g, int code) const {
    return b_ + kWorkTableOffset + (g * kCodesPerGroup + code) * kTableRecordBytes;
  }
  WORD Flags(int g, int code) const { return Word(Record(g, code)); }

  BYTE* Value(int g, int code) { return b_ + kWorkValuesOffset + 2 * (g * kCodesPerGroup + code); }
  WORD Raw(int g, int code) const { return Word(b_ + kWorkValuesOffset + 2 * (g * kCodesPerGroup + code)); }

 private:
  BYTE* b_;
};

// What one function-table record says (word 0 flags, byte 3 unit, low byte
// of word 3 the format, words 4 to 6 factory setting and limits).
struct TableRecord {
  WORD flags, factory, upper, lower;
  BYTE unit, format;
};
TableRecord ReadRecord(const BYTE* r) {
  return TableRecord{Word(r), Word(r + 8), Word(r + 10), Word(r + 12), r[3], r[6]};
}

// ---- reading ---------------------------------------------------------------------

class DriveReader {
 public:
  DriveReader(int handle, int station, stParaSet& set, WorkBuffer& work)
      : handle_(handle), station_(static_cast<unsigned char>(station)), set_(set), work_(work) {}

  int ReadPass(int pass) {
    for (int g = 0; g < kGroupIndexCount; ++g) {
      for (int position = 0;;) {
        int first = NextReadable(g, position);
        if (first >= kCodesPerGroup) break;
        int last = RunEnd(g, first, pass);
        int count = last - first + 1;
        int status = pass == kPassTable ? ReadTable(g, first, count) : ReadValues(g, first, count);
        // A drive that refuses one code refuses the whole run; the codes are
        // then read one at a time, so that only the refused ones go unread.
        if (status == kPrdDriveRefused && pass == kPassValues) status = ReadOneByOne(g, first, last);
        if (status != kPrdOk) return status;
        position = last + 1;
        ParaSetSetProgressDone(&set_, position + kCodesPerGroup * g + kProgressPerPass * pass);
        if (ParaSetAbortCode(&set_) == kPrdStopped) return kPrdStopped;
      }
    }
    return kPrdOk;
  }

  // A code exists for the value pass when the drive says it is readable and
  // the installation does not switch it off.
  void RecomputeExistence() {
    for (int g = 0; g < kGroupIndexCount; ++g) {
      for (int w = 0; w < kExistWordsPerGroup; ++w) {
        WORD bits = 0;
        for (int k = 0; k < 16; ++k) {
          int code = 16 * w + k;
          if (code >= kCodesPerGroup || kGroupLetters[g] == '-') continue;
          if (!(work_.Flags(g, code) & kTableReadable)) continue;
          if (FunctionIniSwitch(kDisableFuncSection, CodeName(g, code).c_str())) continue;
          bits = static_cast<WORD>(bits | (1u << k));
        }
        work_.SetExistWord(g, w, bits);
      }
    }
  }

 private:
  bool Readable(int g, int code) const {
    if (g == kGroupIndexK && code >= kKSkipFirst && code < kKSkipEnd) return false;
    return work_.Exists(g, code);
  }
  int NextReadable(int g, int from) const {
    while (from < kCodesPerGroup && !Readable(g, from)) ++from;
    return from;
  }
  // The last readable code within the run's window; codes between that the
  // drive lacks are read along.
  int RunEnd(int g, int first, int pass) const {
    int windowEnd = first + (pass == kPassTable ? kTableWindow : kValueWindow) - 1;
    if (windowEnd > kCodesPerGroup - 1) windowEnd = kCodesPerGroup - 1;
    if (pass == kPassValues && g == kGroupIndexK && first <= kKValueRunEnd && windowEnd > kKValueRunEnd)
      windowEnd = kKValueRunEnd;
    int last = first;
    for (int c = first + 1; c <= windowEnd; ++c)
      if (Readable(g, c)) last = c;
    return last;
  }

  int ReadTable(int g, int first, int count) {
    const unsigned char request[6] = {kCodeAccess, static_cast<unsigned char>(count), static_cast<unsigned char>(first),
                                      static_cast<unsigned char>(GroupNumberOfIndex(g)),
                                      static_cast<unsigned char>(count * kTableRecordBytes + 2),
                                      static_cast<unsigned char>((count * kTableRecordBytes + 2) >> 8)};
    unsigned char output[2 + kTableWindow * kTableRecordBytes] = {};
    short status = 0;
    int exchange = Onc_FuncTable_Rd(handle_, station_, request, &status, output);
    if (exchange != 0) return exchange;
    unsigned char statusBytes[2] = {static_cast<unsigned char>(status), static_cast<unsigned char>(status >> 8)};
    if (int check = srvPrd_Onc_STR_ERR_Chk(statusBytes)) return check;
    int records = Word(output);
    if (records > count) records = count;  // a longer answer cannot come from this request
    std::memcpy(work_.Record(g, first), output + 2, static_cast<size_t>(records) * kTableRecordBytes);
    return kPrdOk;
  }

  int ReadValues(int g, int first, int count) {
    std::vector<unsigned char> reply(2 + 2 * static_cast<size_t>(count), 0);
    int exchange = Onc_Primitive_Acs(handle_, station_, kCommandCodes, kSubRead, kCodeAccess,
                                     static_cast<unsigned char>(count), static_cast<unsigned char>(first),
                                     static_cast<unsigned char>(GroupNumberOfIndex(g)), 0, nullptr, 0, nullptr,
                                     static_cast<unsigned short>(reply.size()), reply.data());
    if (int status = RequestStatus(exchange, reply.data())) return status;
    std::memcpy(work_.Value(g, first), reply.data() + 2, 2 * static_cast<size_t>(count));
    return kPrdOk;
  }

  int ReadOneByOne(int g, int first, int last) {
    for (int code = first; code <= last; ++code) {
      if (!Readable(g, code)) continue;
      const int status = ReadValues(g, code, 1);
      if (status == kPrdDriveRefused) unread_[{g, code}] = status;
      else if (status != kPrdOk) return status;
    }
    return kPrdOk;
  }

 public:
  // Codes the drive refused to give (group index and code: their status).
  const UnreadCodes& Unread() const { return unread_; }

 private:
  int handle_;
  unsigned char station_;
  stParaSet& set_;
  WorkBuffer& work_;
  UnreadCodes unread_;
};

int ReadDriveSet(int station, stParaSet& set, WorkBuffer& work, UnreadCodes& unread) {
  work.Clear();
  TransferLink link(station);
  if (!link.open()) return kPrdLinkOpenError;
  WORD bitmaps[kExistWordCount] = {};
  if (int status = srvPrd_getExistFlag(link.handle(), static_cast<int16_t>(station), bitmaps)) return status;
  for (int g = 0; g < kGroupIndexCount; ++g)
    for (int w = 0; w < kExistWordsPerGroup; ++w) work.SetExistWord(g, w, bitmaps[g * kExistWordsPerGroup + w]);

  ParaSetSetProgressDone(&set, 0);
  ParaSetSetProgressTotal(&set, kDriveReadProgressTotal);
  if (ParaSetAbortCode(&set) == kPrdStopped) return kPrdStopped;
  DriveReader reader(link.handle(), station, set, work);
  if (int status = reader.ReadPass(kPassTable)) return status;
  reader.RecomputeExistence();
  const int status = reader.ReadPass(kPassValues);
  unread = reader.Unread();
  return status;
}

// ---- building the entries ------------------------------------------------------------

BYTE CancelFlags(WORD flags) {
  BYTE cancel = 0;
  if (flags & kTableNotSet) cancel |= kCancelBitNotSet;
  if (flags & kTableZeroAccepted) cancel |= kCancelBitZero;
  return cancel;
}

// A code's value as the drive describes it, with nothing to scale by: what
// F03 and u98, by which the drive scales its other codes, are read with.
double DecodeAloneFromDrive(const WorkBuffer& work, int g, int code) {
  if (!work.Exists(g, code)) return 0.0;
  TableRecord r = ReadRecord(work.Record(g, code));
  double value = 0;
  srvPrd_wZokusei_XRd(r.format, work.Raw(g, code), &value, 0.0, nullptr, nullptr, nullptr, nullptr, 0.0, 0, 0.0,
                      CancelFlags(r.flags));
  return value;
}

// The work buffer a drive read uses: the owner's, or without one a buffer
// of the read's own in own.
BYTE* WorkBufferOf(stParaSet& set, std::vector<BYTE>& own) {
  if (set.workBuffer) return set.workBuffer;
  own.assign(kParaWorkBufferBytes, 0);
  return own.data();
}

// Group index of a protocol group number, -1 for one outside the table.
int GroupIndexOfNumber(int groupNo) {
  for (int g = 0; g < kGroupIndexCount; ++g)
    if (kGroupNumbers[g] == groupNo) return g;
  return -1;
}

class EntryBuilder {
 public:
  EntryBuilder(stParaSet& set, const stParaSet& definition, const WorkBuffer& work)
      : set_(set), definition_(definition), work_(work), units_(LoadUnitNames()) {}

  void Build() {
    ReadModelCodes();
    int built = 0;
    std::set<std::pair<int, int>> setupCodes;
    const int setupCount = srvPrd_getSetupCodeCount();
    for (int i = 0; i < setupCount && built < kParaEntryMax; ++i) {
      char item[kProgramIniChars + 1] = "";
      srvPrd_getSetupCode(i, item);
      int g = GroupIndexOfLetter(item[0]);
      if (g < 0 || item[1] < '0' || item[1] > '9') continue;  // not a code name: no entry
      int code = std::atoi(item + 1);
      // A setup code the drive does not list gets no entry: it would stand
      // in the set with a value the drive never gave.
      if (code >= kCodesPerGroup || !work_.Exists(g, code) || !setupCodes.insert({g, code}).second) continue;
      BuildEntry(set_.entries[built++], g, code);  // keeps the definition's record number
    }
    if (setupCount > 0) {
      set_.defineValue2 = 1;
      set_.defineValue3 = built;
    }
    for (int g = 0; g < kGroupIndexCount; ++g) {
      for (int code = 0; code < kCodesPerGroup && built < kParaEntryMax; ++code) {
        if (!work_.Exists(g, code) || setupCodes.count({g, code})) continue;
        stParaEntry& e = set_.entries[built++];
        BuildEntry(e, g, code);
        e.lineNo = built;
      }
    }
    set_.entryCount = built;
    WriteStamp();
    ParaSetSetProgressDone(&set_, ParaSetProgressTotal(&set_));
  }

 private:
  // The drive's model words, its initial-setting variant and the values the
  // attribute formats scale by, all from the raw values.
  void ReadModelCodes() {
    WORD u96 = work_.Raw(kGroupIndexU, kCodeU96);
    set_.typeWord = static_cast<WORD>(u96 >> 12);
    set_.voltageCode = static_cast<WORD>(u96 & 0xF);
    set_.capacityCode = work_.Raw(kGroupIndexU, kCodeU98);
    set_.u97Value = work_.Raw(kGroupIndexU, kCodeU97);
    char key[kProgramIniChars + 1] = "";
    srvPrd_searchBaseCapaIniFileName(work_.Raw(kGroupIndexK, kCodeK69), key);
    SetCurrentBaseCapaKey(key);
    // The drive scales its codes of formats 19, 22 and 37 by its own u98
    // and F03; decoding them with anything else would read them a decade off.
    f03_ = DecodeAlone(kGroupIndexF, kCodeF03);
    u98_ = DecodeAlone(kGroupIndexU, kCodeU98);
    set_.f03Value = f03_;
    set_.u98Value = u98_;
  }

  double DecodeAlone(int g, int code) const { return DecodeAloneFromDrive(work_, g, code); }

  double Decode(const stParaEntry& e, WORD raw, WORD* display = nullptr, double* scale = nullptr) const {
    double value = 0;
    srvPrd_wZokusei_XRd(e.attribute, raw, &value, 0.0, nullptr, display, scale, nullptr, f03_, 0, u98_,
                        e.cancelFlags);
    return value;
  }

  void BuildEntry(stParaEntry& e, int g, int code) {
    const std::string name = CodeName(g, code);
    TableRecord r = ReadRecord(work_.Record(g, code));
    int known = srvPrd_Func_Get(&definition_, name.c_str());
    const bool defined = known > 0 && known <= definition_.entryCount;
    if (defined) {
      e = definition_.entries[known - 1];
    } else {
      std::memset(static_cast<void*>(&e), 0, sizeof e);
      CopyField(e.name, sizeof e.name, name);
      CopyField(e.title, sizeof e.title, kUnknownCodeTitle);
      e.groupNo = GroupNumberOfIndex(g);
      e.codeNo = code;
      e.hexType = FunctionIniSwitch(kHexTypeSection, e.name) ? 1 : 0;
      e.voltageClass = static_cast<BYTE>(VoltageClassOf(&set_, e.name));
      e.writeClass = static_cast<int16_t>(WriteClassOfIndex(g));
      e.shown = e.writeClass != 0 ? 0 : static_cast<BYTE>(r.flags & kTableListed);
    }
    e.attribute = r.format;
    e.cancelFlags = CancelFlags(r.flags);
    e.value = Decode(e, work_.Raw(g, code));
    e.factoryDefault = Decode(e, r.factory);
    e.maxValue = Decode(e, r.upper);
    // The entry is packed: the conversion writes through locals.
    WORD display = e.displayWord;
    double scale = e.resolution;
    e.minValue = Decode(e, r.lower, &display, &scale);
    e.displayWord = display;
    e.resolution = scale;
    KeepValueWithinLimits(e, defined ? &definition_.entries[known - 1] : nullptr);
    e.referenceValue = e.initialValue = e.value;
    e.runLock = (r.flags & kTableWhileRunning) ? 0 : 1;
    e.protect = (r.flags & kTableWritable) ? 0 : 1;
    int variant = set_.u97Value;
    if (variant >= 0 && variant < kParaVariantCount) e.variantDefaults[variant] = e.factoryDefault;
    CopyField(e.unit, sizeof e.unit, units_[r.unit]);
  }

  // A drive whose limit words do not hold its own value (words of another
  // capacity than the drive's) would give a set that Save writes and no
  // file opens again as it was. The value is the drive's: the code takes
  // the definition's limits where they hold it, which a file opens with;
  // else the limit it lies beyond moves to it.
  static void KeepValueWithinLimits(stParaEntry& e, const stParaEntry* defined) {
    if (ValueWithinLimits(e, e.value)) return;
    if (defined && ValueWithinLimits(*defined, e.value)) {
      e.minValue = defined->minValue;
      e.maxValue = defined->maxValue;
      return;
    }
    const double value = e.value;
    if (value > e.maxValue) e.maxValue = value;
    if (value < e.minValue) e.minValue = value;
  }

  // The local date in its short form, " - ", the time in 24-hour form.
  void WriteStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32] = "", time[16] = "";
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    CopyField(set_.stamp, sizeof set_.stamp, std::string(date) + " - " + time);
  }

  stParaSet& set_;
  const stParaSet& definition_;
  const WorkBuffer& work_;
  std::vector<std::string> units_;
  double f03_ = 0, u98_ = 0;
};

// set := definition, except the transfer fields, which the owner's window
// thread may be writing meanwhile.
void TakeOverKeepingTransferFields(stParaSet& set, const stParaSet& definition) {
  char* to = reinterpret_cast<char*>(&set);
  const char* from = reinterpret_cast<const char*>(&definition);
  const size_t fieldsStart = offsetof(stParaSet, abortCode);
  const size_t fieldsEnd = offsetof(stParaSet, progressDone) + sizeof(int32_t);
  static_assert(offsetof(stParaSet, progressTotal) == offsetof(stParaSet, abortCode) + 4);
  static_assert(offsetof(stParaSet, progressDone) == offsetof(stParaSet, progressTotal) + 4);
  std::memcpy(to, from, fieldsStart);
  std::memcpy(to + fieldsEnd, from + fieldsEnd, sizeof(stParaSet) - fieldsEnd);
}

// The set a read starts from the definition file in is as large as any
// set (about 4.8 MB). One fresh per read made the system hand out and fault
// in all its pages again, tens of milliseconds on a virtual machine, so a
// thread keeps one for its next read; a read within a read (none does
// today) gets a set of its own.
class DefinitionSet {
 public:
  DefinitionSet() : own_(nullptr, DeleteParaSet) {
    if (!spareInUse_) {
      if (!spare_) spare_ = SetPtr(NewParaSet(), DeleteParaSet);
      set_ = spare_.get();
      spareInUse_ = set_ != nullptr;
    } else {
      own_ = SetPtr(NewParaSet(), DeleteParaSet);
      set_ = own_.get();
    }
  }
  ~DefinitionSet() {
    if (set_ && set_ == spare_.get()) spareInUse_ = false;
  }
  DefinitionSet(const DefinitionSet&) = delete;
  DefinitionSet& operator=(const DefinitionSet&) = delete;
  stParaSet* get() const { return set_; }
  stParaSet& operator*() const { return *set_; }

 private:
  static thread_local SetPtr spare_;
  static thread_local bool spareInUse_;
  SetPtr own_;
  stParaSet* set_ = nullptr;
};
thread_local SetPtr DefinitionSet::spare_(nullptr, DeleteParaSet);
thread_local bool DefinitionSet::spareInUse_ = false;

}  // namespace

int StationOfConnection(const char* connectionText, int& station) {
  int connection = connectionText ? std::atoi(connectionText) : 0;
  int count = 0, stationNo = 0, state = 0;
  char name[kProgramIniChars + 1] = "";
  if (int status = srvPrd_AmpData_Rd(connection, 0, &count, &stationNo, name, &state)) return status;
  // A record without a station (0) names no drive, like 999; a number no
  // drive can have would reach another station's drive on the line.
  if (stationNo == kStationNone || stationNo == kStationUnusable || stationNo < 1 || stationNo > kStationHighest)
    return kPrdNoStation;
  station = stationNo;
  return kPrdOk;
}

int ReadDriveIntoSet(int station, const char* stationText, int setType, stParaSet& set) {
  DefinitionSet definition;
  if (!definition.get()) return kPrdNoMemory;
  std::memcpy(static_cast<void*>(definition.get()), &set, sizeof set);
  // The definition writes its groups into a table of its own, which goes
  // into the owner's only with a whole read.
  std::vector<stParaGroup> groups;
  if (set.groupTable) {
    groups.assign(set.groupTable, set.groupTable + kParaGroupTableRecords);
    definition.get()->groupTable = groups.data();
  }
  srvPrd_Para_Rd(nullptr, setType, definition.get(), 1);  // its status is not used

  std::vector<BYTE> ownBuffer;
  WorkBuffer work(WorkBufferOf(set, ownBuffer));
  UnreadCodes unread;
  int status = ReadDriveSet(station, set, work, unread);
  // Only a whole read replaces the set: one that failed or was stopped
  // leaves the values, header and comment the owner had, which a save
  // would otherwise write over its file.
  if (status != kPrdOk) return status;
  stParaGroup* const table = set.groupTable;
  TakeOverKeepingTransferFields(set, *definition);
  set.groupTable = table;
  if (table) std::memcpy(static_cast<void*>(table), groups.data(), sizeof(stParaGroup) * groups.size());

  EntryBuilder(set, *definition, work).Build();
  CopyField(set.name, sizeof set.name, stationText ? stationText : "");
  SetModelKey(&set);
  ApplyH30TextAfterDriveRead(set);
  // A code the drive refused keeps the refusal as its status, so that no
  // one takes its value for the drive's; the read reports it as a write
  // with refused codes does.
  for (const auto& [address, code] : unread) {
    const int index = srvPrd_Func_Get(&set, CodeName(address.first, address.second).c_str());
    if (index > 0) set.entries[index - 1].status = code;
  }
  return unread.empty() ? kPrdOk : kPrdDriveRefused;
}

int ReadBackWrittenCodes(int station, stParaSet& set, const std::vector<int>& written) {
  std::vector<BYTE> ownBuffer;
  WorkBuffer work(WorkBufferOf(set, ownBuffer));
  UnreadCodes unread;
  if (int status = ReadDriveSet(station, set, work, unread)) return status;
  // The drive scales its words by its own F03 and u98.
  const double f03 = DecodeAloneFromDrive(work, kGroupIndexF, kCodeF03);
  const double u98 = DecodeAloneFromDrive(work, kGroupIndexU, kCodeU98);
  bool refused = false;
  for (int index : written) {
    if (index < 1 || index > ParaSetEntryLimit(&set)) continue;
    stParaEntry& e = set.entries[index - 1];
    const int g = GroupIndexOfNumber(e.groupNo), code = e.codeNo;
    if (g < 0 || code < 0 || code >= kCodesPerGroup || !work.Exists(g, code)) continue;
    if (const auto it = unread.find({g, code}); it != unread.end()) {
      // The drive would not give it back: the value stays as written,
      // marked, so that no one takes it for the drive's.
      e.status = it->second;
      refused = true;
      continue;
    }
    double value = 0;
    srvPrd_wZokusei_XRd(e.attribute, work.Raw(g, code), &value, 0.0, nullptr, nullptr, nullptr, nullptr, f03, 0, u98,
                        e.cancelFlags);
    e.value = e.referenceValue = value;
    e.changed = 0;  // the value is the drive's: nothing is left to write
  }
  ParaSetSetProgressDone(&set, ParaSetProgressTotal(&set));
  return refused ? kPrdDriveRefused : kPrdOk;
}

}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_getExistFlag(int handle, int16_t station, WORD* bitmaps) {
  if (!bitmaps) return kPrdBadArgument;
  const unsigned char stationByte = static_cast<unsigned char>(station);
  WORD selected = 0;
  for (const ExistenceBlock& block : kExistenceBlocks) {
    if (block.page != selected) {
      const unsigned char page[2] = {static_cast<unsigned char>(block.page), 0};
      unsigned char reply[2] = {};
      int exchange = Onc_Primitive_Acs(handle, stationByte, kCommandCodes, kSubWrite, kCodeAccess, 1,
                                       kExistencePageCode, kExistenceGroup, 0, nullptr, sizeof page, page,
                                       sizeof reply, reply);
      if (int status = RequestStatus(exchange, reply)) return status;
      selected = block.page;
    }
    const int words = block.groups * kExistWordsPerGroup;
    std::vector<unsigned char> reply(2 + 2 * static_cast<size_t>(words), 0);
    int exchange = Onc_Primitive_Acs(handle, stationByte, kCommandCodes, kSubRead, kCodeAccess,
                                     static_cast<unsigned char>(words), block.firstCode, kExistenceGroup, 0,
                                     nullptr, 0, nullptr, static_cast<unsigned short>(reply.size()), reply.data());
    if (int status = RequestStatus(exchange, reply.data())) return status;
    for (int i = 0; i < words; ++i)
      bitmaps[block.firstGroupIndex * kExistWordsPerGroup + i] = Word(reply.data() + 2 + 2 * i);
  }
  return kPrdOk;
}
