/*
 * Builds the messages about a connection list that cannot be read, or that was read otherwise than
 * written. It keeps a process-wide flag so the damage is told once. TakeDamagedListNotice sets the
 * flag and reports whether it was clear, and ForgetDamagedListNotice clears it again.
 */
#include "shell/core/connectionlistnotice.h"

#include <sys/stat.h>

#include <atomic>

#include "paths.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "textformat.h"
#include "textfile.h"

namespace shell {
namespace {

// Set once the damage has been told; it starts clear.
std::atomic<bool> g_damageTold{false};

}  // namespace

bool IsDamagedConnectionFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(platform::NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // True only for an existing regular file no larger than kSettingsFileLimit bytes; a missing
  // path, a folder or a larger file gives false.
  return static_cast<unsigned long long>(st.st_size) <= platform::kSettingsFileLimit;
}

DamagedListText DamagedListMessage(const std::string& path, int failingLine) {
  // A failing line past the first connection line means some connections were read, so the message
  // names that line; otherwise the whole list is called unreadable.
  if (failingLine > kFirstConnectionLine) {
    return {kTxtConnListPartlyRead,
            platform::CheckedFormat(LangText(kTxtConnListPartlyRead),
                                    "The connection list %s cannot be read from line %d on.", "sd", path.c_str(),
                                    failingLine)};
  }
  return {kTxtConnListDamaged, platform::CheckedFormat(LangText(kTxtConnListDamaged),
                                                       "The connection list %s cannot be read.", "s", path.c_str())};
}

namespace {

// One connection's line of the message: its faults and what became of it,
// as clauses of one sentence.
std::string ConnectionRowText(const CConnectedSetData::ReadReport::RowNote& row) {
  std::vector<std::string> clauses;
  if (!row.droppedStation.empty())
    clauses.push_back(platform::CheckedFormat(LangText(kTxtConnRowStationDropped),
                                              "its station number %s is not used: it has no station", "s",
                                              row.droppedStation.c_str()));
  // A dropped station on an in-use row gets the unused-until-station clause in place of the
  // without-station one.
  if (!row.droppedStation.empty() && row.inUse) clauses.push_back(LangText(kTxtConnRowUnusedUntilStation));
  else if (row.withoutStation)
    clauses.push_back(LangText(kTxtConnRowWithoutStation));
  if (row.nameCharsKept >= 0) {
    clauses.push_back(platform::CheckedFormat(LangText(kTxtConnRowNameCut), "its name is cut to %d characters", "d",
                                              row.nameCharsKept));
    // The used-with-cut-name clause is added only for an in-use row that still has its station.
    if (row.inUse && !row.withoutStation) clauses.push_back(LangText(kTxtConnRowUsedWithNameCut));
  }
  std::string text =
      platform::CheckedFormat(LangText(kTxtConnRowNamed), "No.%d (line %d):", "dd", row.connection, row.line);
  for (size_t i = 0; i < clauses.size(); ++i) text += (i == 0 ? " " : "; ") + clauses[i];
  return text + ".";
}

}  // namespace

DamagedListText ConnectionRowsMessage(const std::string& path,
                                      const std::vector<CConnectedSetData::ReadReport::RowNote>& rows) {
  std::string lines;
  for (const auto& row : rows) lines += (lines.empty() ? "" : "\n") + ConnectionRowText(row);
  // A single row picks the singular text id, several rows the plural one.
  const uint32_t id = rows.size() == 1 ? kTxtConnRowNotAsWritten : kTxtConnRowsNotAsWritten;
  return {id, platform::CheckedFormat(LangText(id), "The connection list %s:\n%s", "ss", path.c_str(), lines.c_str())};
}

// Returns true to the first caller only, until ForgetDamagedListNotice clears the flag.
bool TakeDamagedListNotice() { return !g_damageTold.exchange(true); }

void ForgetDamagedListNotice() { g_damageTold = false; }

}  // namespace shell
