// The data object of a parameter document (and of pages that need a set of
// their own): one whole parameter set with the buffers Parvio works in, and
// the only place that starts whole-set transfers: parameter files, the
// default set from the kept definition, and drive reads and writes on a
// worker while the user waits.
//
// The set and its buffers live in a storage that a running transfer shares,
// so a worker that is still stopping after its window gave up waiting never
// writes into freed memory; IsTransferRunning tells callers not to start
// anything on the set until it has ended.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parvio/paraset.h"

namespace paramedit {

// One transfer as its worker and the waiting thread share it. The result
// is written by both (a cancel sets -31 at once, the library's status
// replaces it when the call returns), so it is atomic.
struct TransferRecord {
  std::string connection;  // connection number as decimal text
  int writeMode = 0;
  int fileType = 0;
  int writeOption = 0;
  int readMode = 0;
  std::atomic<int32_t> result{0};
  // A write whose codes went to the drive and whose read-back failed.
  std::atomic<bool> readBackFailed{false};
  // How far a write came: the codes to send, those the drive answered for,
  // the entry of the last of them, and those it took.
  std::atomic<int> toSend{0}, reached{0}, lastReached{0}, taken{0};
};

// How the last drive write of a set ended beside its status.
struct WriteReport {
  bool readBackFailed = false;  // the codes were written; reading them back failed
  int toSend = 0;               // the codes the write was to send
  int reached = 0;              // those the drive answered for (taken or refused), in set order
  int lastReached = 0;          // the entry of the last of them (1-based; 0: none)
  int taken = 0;                // those the drive took
};

class CPrmDataSet {
 public:
  explicit CPrmDataSet(int value);
  virtual ~CPrmDataSet();
  CPrmDataSet(const CPrmDataSet&) = delete;
  CPrmDataSet& operator=(const CPrmDataSet&) = delete;

  stParaSet& Set() { return *m_storage->set; }
  const stParaSet& Set() const { return *m_storage->set; }
  int GetFileType() const { return m_fileType; }
  void SetFileType(int type) { m_fileType = type; }

  // Statuses are Parvio's (0 success).
  int BuildDefault();
  // A file that cannot be read leaves the set as it was.
  int ReadFile(const std::string& path);
  int WriteFile(const std::string& path);
  int ReadFromDrive(int connection, int readMode);
  int WriteToDrive(int connection, int writeMode, int writeOption);
  // How the last WriteToDrive ended beside its status: whether it wrote its
  // codes and then failed to read them back (its status is then the
  // read-back's), and how far it came.
  const WriteReport& LastWrite() const { return m_lastWrite; }
  // True while a worker of this set has not yet ended.
  bool IsTransferRunning() const;
  // What windows show and repaint from: while a transfer may still write
  // the set, a copy taken as it began (without the group table the worker
  // rebuilds); the set itself otherwise. Edits are refused meanwhile, so
  // nothing written to the copy is kept.
  stParaSet& Shown();
  const stParaSet& Shown() const;

  bool HasChangedEntries() const;
  // The values of entries 1 to entryCount, in order: what tells whether a
  // transfer changed the set.
  std::vector<double> Values() const;
  std::string GetFileComment() const;
  void SetFileComment(const std::string& text);
  // Entry i, 1 to 1,500; null outside.
  stParaEntry* GetEntry(int i);
  const stParaEntry* GetEntry(int i) const;
  int ChangeValue(int i, double value);
  // The codes whose display, decimals and step follow F03, u97 and u98
  // take them from the set's own entries, whichever route changed those;
  // nothing while a transfer may still write the set.
  void FollowModelCodes();
  // Takes over the source's contents; this set keeps its own buffers.
  void CopyFrom(const stParaSet& source);
  void SetDefinitionPath(const std::string& path);
  stParaGroup* GetGroupTable() { return Set().groupTable; }
  std::string GetLongText(int i) const;
  std::string GetEntryMessage(int i) const;

  // The progress dialog's callback: request 0 polls, 1 cancels.
  static int32_t ProgressProc(int request, stParaSet& set, TransferRecord& record);

 private:
  struct Storage {
    Storage();
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    stParaSet* set;
    std::unique_ptr<BYTE[]> workBuffer;
    std::unique_ptr<stParaGroup[]> groupTable;
    void NewGroupTable();
  };

  struct SetDeleter {
    void operator()(stParaSet* set) const { DeleteParaSet(set); }
  };

  // Runs a transfer on storage (this set's own, or one that replaces it
  // after a read).
  int RunTransfer(const std::shared_ptr<TransferRecord>& record, bool writing, const std::shared_ptr<Storage>& storage);
  void KeepShownCopy();
  static void ClearEntries(stParaSet& set);

  std::shared_ptr<Storage> m_storage;
  std::shared_ptr<std::atomic<int>> m_running;  // workers of this set not yet ended
  std::unique_ptr<stParaSet, SetDeleter> m_shownCopy;
  // Set on the window thread from before the worker starts until the wait
  // for it ends: the worker's own count starts only once it runs.
  bool m_transferOpen = false;
  WriteReport m_lastWrite;
  int m_fileType;
};

// The local date and time as a set's stamp: "<short date> - <HH:MM:SS>".
std::string NowStamp();

}  // namespace paramedit
