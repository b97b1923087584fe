// Whole-set transfers between a drive, the set and files: the read and
// write calls the application runs on its progress dialog's worker thread,
// and the drive write that sends only what its mode selects, packs
// consecutive codes into multi-code requests and refuses to write while the
// drive runs.
#include "parvio/wholeset.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "conversion.h"
#include "drivefunclist.h"
#include "drivelink.h"
#include "fieldreaders.h"
#include "linqor.h"
#include "modeltables.h"
#include "parvio/errors.h"
#include "parvio/fileservices.h"
#include "parvio/funcnames.h"
#include "parvio/paramfiles.h"
#include "parvio/printlines.h"
#include "parvio/singleaccess.h"
#include "parvio/valuechange.h"
#include "valuechecks.h"

namespace parvio {
namespace {

// The run state: M14, bits 0-1 of its value set while the drive runs.
constexpr unsigned char kCodeM14 = 14, kGroupM = 8;
constexpr WORD kRunBits = 0x0003;
constexpr WORD kStatusWordRunBit = 0x0002;  // the reply's status word says so too (write-all mode)

constexpr int kRequestCodesRavo = 39;   // codes one write request carries for sets of a type
constexpr int kRequestCodesPlain = 16;  // ... and for sets of type 0
constexpr size_t kRunMax = 100;         // a write-all run is sent once it holds this many codes

bool Named(const stParaEntry& e, const char* name) { return std::strcmp(e.name, name) == 0; }

// Whether the last drive write of this thread wrote its codes and then
// failed to read them back.
thread_local bool t_readBackFailed = false;

// How far the last drive write of this thread came: the codes it was to
// send, those the drive answered for (taken, or refused with a status of
// its own) and the last of these.
struct WriteReach {
  int toSend = 0;
  int reached = 0;
  int lastEntry = 0;
  int taken = 0;
};
thread_local WriteReach t_reach;

bool DriveAnswered(int status) { return status <= DriveStatusCode(1) && status >= DriveStatusCode(9); }

void ClearProgress(stParaSet& set) {
  ParaSetSetProgressTotal(&set, 0);
  ParaSetSetProgressDone(&set, 0);
}

// A file transfer that reported no progress of its own: -1 marks a failure,
// 1 of 1 a success.
void FinishFileProgress(stParaSet& set, int status) {
  if (ParaSetProgressTotal(&set) != 0) return;
  if (status != kPrdOk) {
    ParaSetSetProgressDone(&set, -1);
  } else {
    ParaSetSetProgressTotal(&set, 1);
    ParaSetSetProgressDone(&set, 1);
  }
}

// The values the attribute formats scale by when values become raw words:
// those of the set's own F03, u97 and u98 (0 when the set lacks one). The
// drive scales by them too, so the write-all and differ-from-factory modes
// use them as well; raw words made with 0 would land a decade off on the
// drive.
struct ConversionValues {
  double f03 = 0, u98 = 0;
  int u97 = 0;
};
ConversionValues ConversionValuesOf(const stParaSet& set) {
  ConversionValues v;
  for (int i = 0; i < ParaSetEntryLimit(&set); ++i) {
    const stParaEntry& e = set.entries[i];
    if (Named(e, "F03")) v.f03 = e.value;
    else if (Named(e, "u97")) v.u97 = U97Value(e.value);
    else if (Named(e, "u98")) v.u98 = e.value;
  }
  return v;
}

// Each entry with a display word goes once through the value change, with
// the header update deferred, so that the codes that depend on it follow
// it; the entry itself is put back as it was.
void ApplyDependentCodes(stParaSet& set) {
  SetDeferHeaderUpdate(true);
  for (int i = 1; i <= ParaSetEntryLimit(&set); ++i) {
    stParaEntry& e = set.entries[i - 1];
    if (!e.displayWord) continue;
    stParaEntry kept = e;
    srvPrd_Para_Dat_Chg(&set, i, e.value);  // its result is of no use here
    set.entries[i - 1] = kept;
  }
  SetDeferHeaderUpdate(false);
}

class DriveWriter {
 public:
  DriveWriter(int handle, int station, int mode, stParaSet& set)
      : handle_(handle),
        station_(static_cast<unsigned char>(station)),
        mode_(mode),
        set_(set),
        conversion_(ConversionValuesOf(set)),
        requestCodes_(set.setType != 0 ? kRequestCodesRavo : kRequestCodesPlain) {}

  // The run state from M14. A drive whose run state cannot be read counts as
  // running, so that a run-locked code never reaches a running lift drive.
  int ReadRunState() {
    unsigned char reply[4] = {};
    int exchange = Onc_Primitive_Acs(handle_, station_, kCommandCodes, kSubRead, kCodeAccess, 1, kCodeM14, kGroupM,
                                     0, nullptr, 0, nullptr, sizeof reply, reply);
    if (exchange != 0) return exchange;
    runStateStatus_ = srvPrd_Onc_STR_ERR_Chk(reply);
    running_ = runStateStatus_ != kPrdOk || (Word(reply + 2) & kRunBits) != 0;
    if (mode_ == kWriteAllShown && (running_ || (Word(reply) & kStatusWordRunBit))) return kPrdDriveRunning;
    return kPrdOk;
  }

  // A code the write would send with a value outside its limits (from a
  // file, or left outside when another code moved its limits) or outside
  // its raw word stops the
  // write before anything reaches the drive, as a typed value is refused;
  // its status names it.
  int RefuseValuesOutsideLimits() {
    for (int i = 1; i <= ParaSetEntryLimit(&set_); ++i) {
      stParaEntry& e = set_.entries[i - 1];
      if (CheckWrite(set_, 1, mode_, i) != kPrdOk || !Sendable(e) || !Selected(e) || !Addressed(e)) continue;
      // Nor a value its raw word cannot hold, which would reach the drive
      // as another number.
      if (ValueWithinLimits(e, e.value) && WithinDataWidth(e, e.value, conversion_.f03, conversion_.u98)) continue;
      e.status = kPrdValueRefused;
      return kPrdValueRefused;
    }
    return kPrdOk;
  }

  // progressTotal: the codes to send (and, with reread, the codes to read back).
  int Count(bool reread) {
    int total = 0;
    for (int i = 1; i <= ParaSetEntryLimit(&set_); ++i) {
      stParaEntry& e = set_.entries[i - 1];
      int check = CheckWrite(set_, 1, mode_, i);
      bool locked = e.runLock && running_;
      if (!Addressed(e)) continue;
      if (mode_ == kWriteAllShown) {
        if (!e.displayWord) continue;
        if (check == kPrdOk && !locked) ++total;
        else if (check == kPrdWriteModeRefused && e.changed) e.status = check;
      } else if (Selected(e) && check == kPrdOk) {
        if (locked) return kPrdDriveRunning;
        ++total;
      }
    }
    sendTotal_ = total;
    t_reach.toSend = 0;
    for (int i = 1; i <= ParaSetEntryLimit(&set_); ++i) t_reach.toSend += Sends(i) ? 1 : 0;
    // Nothing to send: nothing to read back either.
    if (reread && total > 0)
      for (int i = 0; i < ParaSetEntryLimit(&set_); ++i) total += set_.entries[i].displayWord ? 1 : 0;
    total_ = total;
    ParaSetSetProgressTotal(&set_, total);
    ParaSetSetProgressDone(&set_, 0);
    return kPrdOk;
  }

  int Send() {
    const int count = ParaSetEntryLimit(&set_);
    for (int i = 1; i <= count; ++i) {
      stParaEntry& e = set_.entries[i - 1];
      if (!Sends(i)) {
        if (e.runLock && running_ && CheckWrite(set_, 1, mode_, i) == kPrdOk && (mode_ != kWriteChanged || e.changed))
          e.status = kPrdRunLocked;
        if (int status = Flush()) return status;
        continue;
      }
      run_.push_back(i);
      bool endsHere = mode_ != kWriteAllShown || run_.size() >= kRunMax || i == count || RunEndsAfter(i);
      if (endsHere)
        if (int status = Flush()) return status;
    }
    if (int status = Flush()) return status;
    // Only the codes sent are done: a read-back still follows.
    ParaSetSetProgressDone(&set_, sendTotal_);
    return kPrdOk;
  }

  // The final status of a write that ended well.
  int Outcome() const {
    if (refused_ != kPrdOk) return refused_;
    if (runStateStatus_ != kPrdOk && !sent_) return runStateStatus_;
    return kPrdOk;
  }
  int Refused() const { return refused_; }
  // The entries sent to the drive, taken or refused (1-based, in set order).
  const std::vector<int>& Sent() const { return sentEntries_; }

 private:
  // Whether the write sends entry i: it passes the write check, is not
  // run-locked while the drive runs, goes with the voltage mode and is of
  // those the mode selects.
  bool Sends(int i) const {
    const stParaEntry& e = set_.entries[i - 1];
    return CheckWrite(set_, 1, mode_, i) == kPrdOk && !(e.runLock && running_) && Sendable(e) && Selected(e) &&
           Addressed(e);
  }

  // A code without a group and code number of a request (one an old file
  // holds whose name gives none) would land in whatever code its numbers
  // cut to a byte name: it is never sent.
  static bool Addressed(const stParaEntry& e) {
    return e.groupNo >= 0 && e.groupNo <= 0xFF && e.codeNo >= 0 && e.codeNo <= 0xFF;
  }

  bool Selected(const stParaEntry& e) const {
    switch (mode_) {
      case kWriteChanged: return e.changed != 0;
      case kWriteAllShown: return true;
      default: return DiffersFromFactory(e);
    }
  }

  bool DiffersFromFactory(const stParaEntry& e) const {
    return EntryText(e, e.value, set_.f03Value, set_.u97Value, set_.u98Value, e.cancelFlags) !=
           EntryText(e, e.factoryDefault, set_.f03Value, set_.u97Value, set_.u98Value, e.cancelFlags);
  }

  // The voltage mode of the set decides which voltage-dependent codes go.
  bool Sendable(const stParaEntry& e) const {
    const int vc = e.voltageClass, vm = set_.voltageMode;
    return vc == 0 || (vc == 1 && (vm == 0 || vm == 1)) || (vc == 2 && vm == 0);
  }

  bool RunEndsAfter(int index) const {
    const stParaEntry& e = set_.entries[index - 1];
    const stParaEntry& next = set_.entries[index];
    if (next.groupNo != e.groupNo || next.codeNo != e.codeNo + 1) return true;
    if (set_.voltageMode == 1 && next.voltageClass == 2) return true;
    if ((set_.voltageMode == 3 || set_.voltageMode == 4) && next.voltageClass != 0) return true;
    return false;
  }

  bool Stopped() const { return ParaSetAbortCode(&set_) == kPrdStopped; }

  // One write request for the run's codes from..from+n-1.
  int WriteCodes(size_t from, size_t n) {
    std::vector<unsigned char> words;
    for (size_t k = from; k < from + n; ++k) {
      const stParaEntry& e = set_.entries[run_[k] - 1];
      WORD raw = EntryRaw(e, e.value, conversion_.f03, conversion_.u98, e.cancelFlags);
      words.push_back(static_cast<unsigned char>(raw));
      words.push_back(static_cast<unsigned char>(raw >> 8));
    }
    const stParaEntry& first = set_.entries[run_[from] - 1];
    unsigned char reply[2] = {};
    int exchange = Onc_Primitive_Acs(handle_, station_, kCommandCodes, kSubWrite, kCodeAccess,
                                     static_cast<unsigned char>(n), static_cast<unsigned char>(first.codeNo),
                                     static_cast<unsigned char>(first.groupNo), 0, nullptr,
                                     static_cast<unsigned short>(words.size()), words.data(), sizeof reply, reply);
    sent_ = true;
    if (exchange == 0) return srvPrd_Onc_STR_ERR_Chk(reply);
    if (exchange == kPrdReplyCarried) {
      int check = srvPrd_Onc_STR_ERR_Chk(reply);
      return check != kPrdOk ? check : exchange;
    }
    return exchange;
  }

  void MarkWritten(size_t from, size_t n) {
    for (size_t k = from; k < from + n; ++k) {
      stParaEntry& e = set_.entries[run_[k] - 1];
      e.changed = 0;
      e.status = kPrdOk;
      ++t_reach.taken;
      Reached(run_[k]);
    }
  }

  static void Reached(int entry) {
    ++t_reach.reached;
    t_reach.lastEntry = std::max(t_reach.lastEntry, entry);
  }

  // Sends the pending run in requests of the set's request size; after a
  // refused request its codes and the rest of the run go one at a time, so
  // that one refused code does not keep its neighbours from the drive. A set
  // that must not be written drops its runs unsent.
  int Flush() {
    int status = SendRun();
    run_.clear();
    return status;
  }

  int SendRun() {
    // A set that must not be written still reads back what it would send.
    sentEntries_.insert(sentEntries_.end(), run_.begin(), run_.end());
    if (run_.empty() || set_.noWrite) return kPrdOk;
    size_t failedFrom = run_.size();
    for (size_t from = 0; from < run_.size(); from += static_cast<size_t>(requestCodes_)) {
      if (Stopped()) return kPrdStopped;
      size_t n = std::min(static_cast<size_t>(requestCodes_), run_.size() - from);
      if (WriteCodes(from, n) != kPrdOk) {
        failedFrom = from;
        break;
      }
      MarkWritten(from, n);
    }
    if (Stopped()) return kPrdStopped;
    for (size_t k = failedFrom; k < run_.size(); ++k) {
      if (k > failedFrom && Stopped()) return kPrdStopped;
      int status = WriteCodes(k, 1);
      if (status == kPrdOk) {
        MarkWritten(k, 1);
        continue;
      }
      set_.entries[run_[k] - 1].status = status;
      if (DriveAnswered(status)) Reached(run_[k]);
      if (status != kPrdDriveRefused) return status;
      refused_ = kPrdDriveRefused;
    }
    int done = ParaSetProgressDone(&set_) + static_cast<int>(run_.size());
    if (done < total_) ParaSetSetProgressDone(&set_, done);
    return kPrdOk;
  }

  int handle_;
  unsigned char station_;
  int mode_;
  stParaSet& set_;
  ConversionValues conversion_;
  int requestCodes_;
  bool running_ = false;
  int runStateStatus_ = kPrdOk;
  int total_ = 0;
  int sendTotal_ = 0;  // the codes to send, without the read-back's
  bool sent_ = false;
  int refused_ = kPrdOk;
  std::vector<int> run_;  // 1-based entry indexes of consecutive codes
  std::vector<int> sentEntries_;
};

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Para_ComRd(const char* path, const char* stationText, int setType, int /*spare*/,
                                 stParaSet* set) {
  if (!set) return kPrdBadArgument;
  ClearProgress(*set);
  ParaSetSetAbortCode(set, 0);
  if (stationText) {
    int station = 0;
    if (int status = StationOfConnection(stationText, station)) return status;
    return ReadDriveIntoSet(station, stationText, setType, *set);
  }
  const bool fromDefinition = !path || !*path;
  int status = srvPrd_Para_Rd(path, setType, set, fromDefinition ? 1 : 0);
  FinishFileProgress(*set, status);
  if (status != kPrdOk) return status;
  SetModelKey(set);
  return fromDefinition ? srvPrd_Sys_Dat_Chg(set) : kPrdOk;
}

extern "C" int srvPrd_Para_ComWt(const char* path, const char* stationText, int mode, stParaSet* set,
                                 int listClass1, int listAll, int reread) {
  t_readBackFailed = false;
  t_reach = WriteReach();
  if (!set) return kPrdBadArgument;
  ClearProgress(*set);
  int status = kPrdOk;
  if (stationText) {
    ApplyDependentCodes(*set);
    int station = 0;
    status = StationOfConnection(stationText, station);
    if (status == kPrdOk) {
      TransferLink link(station);
      status = link.open() ? srvPrd_Para_Amp_Wt(link.handle(), stationText, mode, set, reread) : kPrdLinkOpenError;
    }
  } else {
    int kind = -1, type = 0;
    char name[kShortFieldChars + 1] = "";
    srvPrd_File_Chk(path, &kind, &type, name, nullptr);  // only the kind matters here
    if (kind == kFileKindCsv) status = srvPrd_ParaCsvType_Wt(path, set, listClass1, listAll);
    else if (kind == kFileKindFnc || kind == kFileKindFnc2) status = srvPrd_Para_Wt(path, set);
    else status = kPrdWrongKind;
  }
  FinishFileProgress(*set, status);
  return status;
}

extern "C" int srvPrd_Para_Amp_Wt(int handle, const char* stationText, int mode, stParaSet* set, int reread) {
  t_readBackFailed = false;
  t_reach = WriteReach();
  if (!set || mode < kWriteChanged || mode > kWriteDifferFromFactory) return kPrdBadArgument;
  int station = 0;
  if (int status = StationOfConnection(stationText, station)) return status;
  ParaSetSetProgressTotal(set, 0);
  for (int i = 0; i < ParaSetEntryLimit(set); ++i) set->entries[i].status = kPrdOk;

  DriveWriter writer(handle, station, mode, *set);
  if (int status = writer.RefuseValuesOutsideLimits()) return status;
  if (int status = writer.ReadRunState()) return status;
  if (int status = writer.Count(reread == 1)) return status;
  if (int status = writer.Send()) return status;

  // The read-back confirms what the write sent: each code sent takes the
  // drive's value, a refused one beside its mark. The rest of the set (the
  // other codes, the comment, the user lists, the header, the definition)
  // is the user's and stays, so that a save after the write keeps it.
  if (reread == 1 && !writer.Sent().empty()) {
    int status = ReadBackWrittenCodes(station, *set, writer.Sent());
    // A read-back that failed left the set as the write left it.
    t_readBackFailed = status != kPrdOk && status != kPrdDriveRefused;
    // Codes the drive refused stay reported after a good read-back.
    return status != kPrdOk ? status : writer.Refused();
  }
  for (int i = 0; i < ParaSetEntryLimit(set); ++i) set->entries[i].referenceValue = set->entries[i].value;
  return writer.Outcome();
}

extern "C" int ParaWriteReadBackFailed() { return t_readBackFailed ? 1 : 0; }

extern "C" int ParaWriteTaken() { return t_reach.taken; }

extern "C" int ParaWriteReach(int* toSend, int* reached) {
  if (toSend) *toSend = t_reach.toSend;
  if (reached) *reached = t_reach.reached;
  return t_reach.lastEntry;
}
