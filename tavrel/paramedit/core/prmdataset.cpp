#include "paramedit/core/prmdataset.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "paramedit/core/chartmodel.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/setfields.h"
#include "parvio/attributes.h"
#include "parvio/errors.h"
#include "shell/core/messages.h"
#include "parvio/paramfiles.h"
#include "parvio/valuechange.h"
#include "parvio/wholeset.h"
#include "textfile.h"
#include "textformat.h"

namespace paramedit {

namespace {
constexpr int kFileMode = 1;
constexpr int kFileReadBack = 1;
constexpr int kWriteProgressTotal = 99;
constexpr size_t kFileCommentChars = 999;
constexpr int kTailTextCount = 9;

// Marks the end of a file's groups: the first empty record.
void MarkGroupTableEnd(stParaGroup* table) {
  if (!table) return;
  for (int i = 0; i <= kParaEntryMax; ++i) {
    if (table[i].first == 0 && table[i].name[0] == '\0') {
      table[i].first = -1;
      return;
    }
  }
}

// The counters after a worker's library call: a call that never touched
// them still ends at 100 % or at a failure.
void SettleProgress(stParaSet& set, int status) {
  const bool untouched = ParaSetProgressDone(&set) == 0 && ParaSetProgressTotal(&set) == 0;
  if (untouched || status == 0) {
    ParaSetSetProgressDone(&set, 1);
    ParaSetSetProgressTotal(&set, 1);
  }
  if (status != 0) ParaSetSetProgressDone(&set, -1);
}
}  // namespace

CPrmDataSet::Storage::Storage() : set(NewParaSet()), workBuffer(new BYTE[kParaWorkBufferBytes]()) {
  set->workBuffer = workBuffer.get();
}

CPrmDataSet::Storage::~Storage() { DeleteParaSet(set); }

void CPrmDataSet::Storage::NewGroupTable() {
  groupTable.reset(new stParaGroup[kParaGroupTableRecords]());
  set->groupTable = groupTable.get();
}

CPrmDataSet::CPrmDataSet(int value)
    : m_storage(std::make_shared<Storage>()), m_running(std::make_shared<std::atomic<int>>(0)), m_fileType(value) {
  stParaSet& set = Set();
  const std::string empty = Text(kTxtEmptyField);
  set.noWrite = value;
  set.setType = 0;
  CopyField(set.name, empty);
  CopyField(set.stamp, empty);
  CopyField(set.comment, empty);
  set.path[0] = '\0';
  set.definitionPath[0] = '\0';
  set.groupTable = nullptr;
  set.entryCount = 0;
  set.fixed35 = 0;
  ParaSetSetAbortCode(&set, 0);
  ParaSetSetProgressTotal(&set, 0);
  ParaSetSetProgressDone(&set, 0);
  ClearEntries(set);
}

CPrmDataSet::~CPrmDataSet() = default;

void CPrmDataSet::ClearEntries(stParaSet& set) {
  const std::string empty = Text(kTxtEmptyField);
  for (stParaEntry& e : set.entries) {
    e.lineNo = 0;
    e.changed = 0;
    e.groupNo = 0;
    e.codeNo = 0;
    e.displayWord = 0;
    e.attribute = 0;
    e.hexType = 0;
    e.factoryDefault = 0;
    e.maxValue = 0;
    e.minValue = 0;
    e.resolution = 0;
    e.value = 0;
    e.shown = 0;
    e.runLock = 0;
    e.protect = 0;
    e.status = 0;
    CopyField(e.name, empty);
    CopyField(e.title, empty);
    CopyField(e.unit, empty);
    CopyField(e.longText, empty);
    for (int k = 0; k < kTailTextCount; ++k) CopyField(e.tailTexts[k], empty);
  }
}

int CPrmDataSet::BuildDefault() {
  stParaSet& set = Set();
  m_storage->NewGroupTable();
  set.groupRunCount = 0;
  const int status = srvPrd_Para_ComRd(nullptr, nullptr, CurrentFileType(), kFileMode, &set);
  CopyField(set.stamp, NowStamp());
  return status;
}

int CPrmDataSet::ReadFile(const std::string& path) {
  // The file is read into a set of its own, which replaces this one only
  // once it has been read whole.
  auto fresh = std::make_shared<Storage>();
  srvPrd_Parameter_Copy(&Set(), fresh->set);
  fresh->set->workBuffer = fresh->workBuffer.get();
  fresh->set->ownerValue = AppWorkBuffer();
  fresh->NewGroupTable();
  const int status = srvPrd_Para_ComRd(path.c_str(), nullptr, CurrentFileType(), kFileMode, fresh->set);
  if (status != 0) return status;
  MarkGroupTableEnd(fresh->groupTable.get());
  ParaSetSetAbortCode(fresh->set, 0);
  ParaSetSetProgressDone(fresh->set, 0);
  ParaSetSetProgressTotal(fresh->set, 0);
  m_storage = fresh;
  return status;
}

int CPrmDataSet::WriteFile(const std::string& path) {
  stParaSet& set = Set();
  if (m_storage->groupTable) set.groupTable = m_storage->groupTable.get();
  ParaSetSetAbortCode(&set, 0);
  return srvPrd_Para_ComWt(path.c_str(), nullptr, kFileMode, &set, ConcealLevel1() ? 1 : 0, ConcealLevel2() ? 1 : 0,
                           kFileReadBack);
}

int CPrmDataSet::ReadFromDrive(int connection, int readMode) {
  auto record = std::make_shared<TransferRecord>();
  record->connection = std::to_string(connection);
  record->fileType = m_fileType;
  record->readMode = readMode;
  // The drive is read into a set of its own, which replaces this one only
  // when the read has come through: a read that fails, is stopped or never
  // ends leaves the values, header, comment and changed marks as they were.
  auto fresh = std::make_shared<Storage>();
  srvPrd_Parameter_Copy(&Set(), fresh->set);
  fresh->set->workBuffer = fresh->workBuffer.get();
  fresh->set->ownerValue = AppWorkBuffer();
  ParaSetSetProgressDone(fresh->set, 0);
  // A drive read leaves the groups of a file alone: they are not lent to it
  // and go over to the new set with it.
  const bool keepGroups = m_storage->groupTable != nullptr;
  if (keepGroups) fresh->set->groupTable = nullptr;
  else fresh->NewGroupTable();
  const int status = RunTransfer(record, false, fresh);
  // The result is the library's only once its call has returned; after
  // that the worker touches nothing but the progress fields.
  if (status == 0 || status == kPrdDriveRefused) {
    if (keepGroups) {
      fresh->groupTable = std::move(m_storage->groupTable);
      fresh->set->groupTable = fresh->groupTable.get();
      // The drive lists its own codes, which may lie on other lines than
      // the set's: the user lists keep naming the same codes.
      FollowCodesToNewLines(*m_storage->set, *fresh->set, fresh->groupTable.get());
    }
    m_storage = fresh;
  }
  return status;
}

int CPrmDataSet::WriteToDrive(int connection, int writeMode, int writeOption) {
  stParaSet& set = Set();
  auto record = std::make_shared<TransferRecord>();
  record->connection = std::to_string(connection);
  record->writeMode = writeMode;
  record->fileType = m_fileType;
  record->writeOption = writeOption;
  ParaSetSetProgressTotal(&set, kWriteProgressTotal);
  ParaSetSetProgressDone(&set, 0);
  ParaSetSetAbortCode(&set, 0);
  const int status = RunTransfer(record, true, m_storage);
  m_lastWrite = {record->readBackFailed.load(), record->toSend.load(), record->reached.load(),
                 record->lastReached.load(), record->taken.load()};
  return status;
}

int CPrmDataSet::RunTransfer(const std::shared_ptr<TransferRecord>& record, bool writing,
                             const std::shared_ptr<Storage>& storage) {
  std::shared_ptr<std::atomic<int>> running = m_running;
  const bool level1 = ConcealLevel1();
  const bool level2 = ConcealLevel2();
  TransferJob job;
  job.writing = writing;
  job.iconType = m_fileType;
  job.animationFile = writing ? kAnimationDriveWrite : kAnimationDriveRead;
  // A transfer the waiting side refused to start never ran: it reports the
  // stop status, never success.
  record->result.store(kPrdStopped);
  job.work = [storage, running, record, writing, level1, level2] {
    running->fetch_add(1);
    stParaSet& set = *storage->set;
    int status;
    if (writing) {
      status = srvPrd_Para_ComWt(nullptr, record->connection.c_str(), record->writeMode, &set, level1 ? 1 : 0,
                                 level2 ? 1 : 0, record->writeOption);
      record->readBackFailed.store(ParaWriteReadBackFailed() != 0);
      int toSend = 0, reached = 0;
      record->lastReached.store(ParaWriteReach(&toSend, &reached));
      record->toSend.store(toSend);
      record->reached.store(reached);
      record->taken.store(ParaWriteTaken());
    } else {
      status = srvPrd_Para_ComRd(nullptr, record->connection.c_str(), record->fileType, record->readMode, &set);
    }
    record->result.store(status);
    SettleProgress(set, status);
    running->fetch_sub(1);
  };
  job.progress = [storage, record](int request) { return ProgressProc(request, *storage->set, *record); };
  // Only a transfer in the set itself changes what the window shows.
  const bool inPlace = storage == m_storage;
  if (inPlace) KeepShownCopy();
  m_transferOpen = inPlace;
  paramedit::RunTransfer(job);
  m_transferOpen = false;
  // A worker that outlived the wait keeps the copy shown until it ends.
  if (!IsTransferRunning()) m_shownCopy.reset();
  return record->result.load();
}

void CPrmDataSet::KeepShownCopy() {
  // A worker that outlived its wait still writes the set: its copy stays.
  if (IsTransferRunning() && m_shownCopy) return;
  if (!m_shownCopy) m_shownCopy.reset(NewParaSet());
  srvPrd_Parameter_Copy(&Set(), m_shownCopy.get());
  m_shownCopy->groupTable = nullptr;
}

const stParaSet& CPrmDataSet::Shown() const {
  if (m_shownCopy && (m_transferOpen || IsTransferRunning())) return *m_shownCopy;
  return Set();
}

stParaSet& CPrmDataSet::Shown() { return const_cast<stParaSet&>(std::as_const(*this).Shown()); }

bool CPrmDataSet::IsTransferRunning() const { return m_running->load() > 0; }

int32_t CPrmDataSet::ProgressProc(int request, stParaSet& set, TransferRecord& record) {
  if (request == 0) {
    const int32_t done = ParaSetProgressDone(&set);
    const int32_t total = ParaSetProgressTotal(&set);
    if (done < 0) return -1;
    if (total == 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(done) * 100 / total);
  }
  if (request == 1) {
    ParaSetSetAbortCode(&set, kPrdStopped);
    record.result.store(kPrdStopped);
  }
  return 0;
}

bool CPrmDataSet::HasChangedEntries() const {
  // A code the definition lacks has no display word but is listed and
  // goes with the changed codes' write all the same: its change is one the
  // drive has not got yet.
  for (const stParaEntry& e : Set().entries)
    if ((e.displayWord != 0 || e.shown != 0) && (e.status != 0 || e.changed != 0)) return true;
  return false;
}

std::vector<double> CPrmDataSet::Values() const {
  const stParaSet& set = Set();
  std::vector<double> values;
  for (int i = 0; i < set.entryCount && i < kParaEntryMax; ++i) {
    const double value = set.entries[i].value;  // a packed field: copied, never bound to a reference
    values.push_back(value);
  }
  return values;
}

std::string CPrmDataSet::GetFileComment() const {
  char text[kParaCommentChars] = "";
  if (srvPrd_Para_FileCmt_Rd(&Shown(), text) != 0) return {};
  text[kParaCommentChars - 1] = '\0';
  return text;
}

void CPrmDataSet::SetFileComment(const std::string& text) {
  srvPrd_Para_FileCmt_Wt(&Set(), platform::CutUtf8(text, kFileCommentChars).c_str());
}

stParaEntry* CPrmDataSet::GetEntry(int i) {
  return i >= 1 && i <= kParaEntryMax ? &Set().entries[i - 1] : nullptr;
}

const stParaEntry* CPrmDataSet::GetEntry(int i) const {
  return i >= 1 && i <= kParaEntryMax ? &Set().entries[i - 1] : nullptr;
}

int CPrmDataSet::ChangeValue(int i, double value) { return srvPrd_Para_Dat_Chg(&Set(), i, value); }

void CPrmDataSet::FollowModelCodes() {
  if (!IsTransferRunning()) ParaSetFollowModelCodes(&Set());
}

void CPrmDataSet::CopyFrom(const stParaSet& source) {
  stParaSet& set = Set();
  const stParaGroup* sourceGroups = source.groupTable;
  srvPrd_Parameter_Copy(&source, &set);
  set.workBuffer = m_storage->workBuffer.get();
  if (!sourceGroups) {
    set.groupTable = m_storage->groupTable.get();
    return;
  }
  if (!m_storage->groupTable) m_storage->NewGroupTable();
  if (sourceGroups != m_storage->groupTable.get())
    std::memcpy(m_storage->groupTable.get(), sourceGroups, sizeof(stParaGroup) * kParaGroupTableRecords);
  set.groupTable = m_storage->groupTable.get();
}

void CPrmDataSet::SetDefinitionPath(const std::string& path) { CopyField(Set().definitionFilePath, path); }

std::string CPrmDataSet::GetLongText(int i) const {
  const stParaEntry* e = GetEntry(i);
  if (!e) return {};
  return std::string(e->longText, strnlen(e->longText, sizeof e->longText));
}

std::string CPrmDataSet::GetEntryMessage(int i) const {
  std::string message = platform::Format("(%d): ", i);
  const stParaEntry* e = GetEntry(i);
  if (!e) return message;
  if (e->status != 0) {
    return message + platform::CheckedFormat(Text(kTxtEntryStatus), "%d: %s", "ds", static_cast<int>(e->status),
                                             shell::ErrorText(e->status).c_str());
  }
  switch (srvPrd_Fnc_Chk(&Set(), i)) {
    case kPrdProtected: return message + Text(kTxtProtected);
    case -42: return message + Text(kTxtNotChangeable);
    default: return message + GetLongText(i);
  }
}

std::string NowStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = "";
  std::strftime(text, sizeof text, "%x - %H:%M:%S", &local);
  return text;
}

}  // namespace paramedit
