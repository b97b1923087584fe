/*
 * Begin copies every entry of the set and its header words. End compares that copy with the edited
 * set, matching entries by code name. It records, for each entry whose data differs, its state
 * before and after, and it records the header as a before/after pair only when it changed. CanUndo
 * lets an undo go ahead only while every recorded code and the header still hold what the edit
 * left. Undo then writes the earlier states back. The record lives from Begin to Undo or Clear,
 * and Begin always drops the record before it.
 */
#include "paramedit/core/editundo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>

namespace paramedit {

namespace {

int EntryCountOf(const stParaSet& set) {
  const int32_t stored = set.entryCount;  // a packed field: no reference to it
  // The clamp keeps the loops below from running with a negative count or past kParaEntryMax
  // entries, whatever the stored count holds.
  return std::clamp(stored, 0, kParaEntryMax);
}

// strnlen bounds the copy by the field's size, so a name that fills the whole field without a
// terminator is still read correctly.
std::string CodeOf(const stParaEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

// The entry index (0-based) of each code; a name that comes twice is
// known by its first entry, as the library finds codes.
std::map<std::string, int> IndexByCode(const stParaEntry* entries, int count) {
  std::map<std::string, int> index;
  // emplace leaves a key already present untouched, which is how the first entry of a repeated
  // name wins.
  for (int i = 0; i < count; ++i) index.emplace(CodeOf(entries[i]), i);
  return index;
}

}  // namespace

bool EditUndo::SameData(const stParaEntry& a, const stParaEntry& b) {
  constexpr size_t mark = offsetof(stParaEntry, defined);
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  // Two ranges are compared around the one byte at the offset of defined. If defined sat at offset
  // 40, bytes 0 to 39 and 41 to the end would be compared.
  return std::memcmp(pa, pb, mark) == 0 &&
         std::memcmp(pa + mark + 1, pb + mark + 1, sizeof(stParaEntry) - mark - 1) == 0;
}

EditUndo::Header EditUndo::HeaderOf(const stParaSet& set) {
  Header h;
  h.u97Value = set.u97Value;
  h.f03Value = set.f03Value;
  h.u98Value = set.u98Value;
  h.typeWord = set.typeWord;
  h.voltageCode = set.voltageCode;
  h.capacityCode = set.capacityCode;
  return h;
}

void EditUndo::PutHeader(stParaSet& set, const Header& header) {
  set.u97Value = header.u97Value;
  set.f03Value = header.f03Value;
  set.u98Value = header.u98Value;
  set.typeWord = header.typeWord;
  set.voltageCode = header.voltageCode;
  set.capacityCode = header.capacityCode;
}

void EditUndo::Begin(const stParaSet& set, const std::string& code) {
  // Clearing first drops the previous record even when the new edit turns out to change nothing.
  Clear();
  m_code = code;
  m_pending.assign(set.entries, set.entries + EntryCountOf(set));
  m_pendingHeader = HeaderOf(set);
  m_open = true;
}

void EditUndo::End(const stParaSet& set) {
  if (!m_open) return;
  m_open = false;
  const std::vector<stParaEntry> before = std::move(m_pending);
  // A moved-from vector is left in a valid but unspecified state, so it is cleared explicitly.
  m_pending.clear();
  const int count = EntryCountOf(set);
  // An edit never adds or removes a code; a set that did is no longer
  // the one the record would restore.
  if (static_cast<int>(before.size()) != count) {
    Clear();
    return;
  }
  // The earlier entries are matched by code rather than by position, so an edit that reorders
  // entries still pairs each code with its own earlier state.
  const std::map<std::string, int> earlier = IndexByCode(before.data(), count);
  for (int i = 0; i < count; ++i) {
    const stParaEntry& now = set.entries[i];
    const auto found = earlier.find(CodeOf(now));
    if (found == earlier.end()) {
      // A code the snapshot never had means the set was replaced, so nothing is recorded.
      Clear();
      return;
    }
    const stParaEntry& was = before[found->second];
    // If the edit set u98 and P02 and P03 followed, all three are recorded, each under its own
    // code.
    if (!SameData(was, now)) m_changes.push_back({CodeOf(now), was, now});
  }
  if (const Header after = HeaderOf(set); !(after == m_pendingHeader)) m_header.emplace(m_pendingHeader, after);
}

void EditUndo::Clear() {
  m_code.clear();
  m_pending.clear();
  m_open = false;
  m_changes.clear();
  m_header.reset();
}

bool EditUndo::CanUndo(const stParaSet& set) const {
  if (m_open || (m_changes.empty() && !m_header)) return false;
  // The header must still equal what the edit left before an undo may overwrite it.
  if (m_header && !(HeaderOf(set) == m_header->second)) return false;
  const std::map<std::string, int> index = IndexByCode(set.entries, EntryCountOf(set));
  for (const Change& change : m_changes) {
    const auto found = index.find(change.code);
    if (found == index.end() || !SameData(set.entries[found->second], change.after)) return false;
  }
  return true;
}

int EditUndo::Undo(stParaSet& set) {
  if (!CanUndo(set)) return 0;
  const std::map<std::string, int> index = IndexByCode(set.entries, EntryCountOf(set));
  for (const Change& change : m_changes) {
    // at() cannot throw here, because CanUndo has just found every recorded code in the set.
    stParaEntry& e = set.entries[index.at(change.code)];
    const BYTE shownInView = e.defined;
    e = change.before;
    // The view's mark is kept so that the rows the table currently shows stay as they are.
    e.defined = shownInView;
  }
  if (m_header) PutHeader(set, m_header->first);
  const auto edited = index.find(m_code);
  // The code is found after the restore. If the edited code is no longer in the set, 0 is returned
  // even though the restore was done.
  const int row = edited == index.end() ? 0 : edited->second + 1;
  Clear();
  return row;
}

std::vector<std::string> EditUndo::Codes() const {
  std::vector<std::string> codes;
  for (const Change& change : m_changes) codes.push_back(change.code);
  return codes;
}

}  // namespace paramedit
