// The one level of undo of the function-code table's value edits. An edit
// of one code may change others with it (a new u98 gives P02 and P03 the
// new capacity's settings, limits and steps; u97 the variant's factory
// settings and shown flags; F03 the form of the speed codes) and the set's
// header words that follow F03, u97 and u98. The record names every code
// the edit changed, by code, with each of its fields as it was before the
// edit and as the edit left it, so that an undo restores all of it whatever
// the table shows meanwhile (another view, the search, a user list: a
// view's mark of the rows it shows is no part of a code's data). Once
// something else has changed a code the record names, the undo can no
// longer be done exactly, and it is not offered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "parvio/paraset.h"

namespace paramedit {

class EditUndo {
 public:
  // An edit of the code begins: the set as it is now. The record it
  // replaces can no longer be undone.
  void Begin(const stParaSet& set, const std::string& code);
  // The edit begun has ended: the record keeps the codes it changed. An
  // edit that changed nothing leaves nothing to undo.
  void End(const stParaSet& set);
  void Clear();

  // Whether an undo would restore exactly what the edit replaced: the
  // edit has ended, changed something, and every code it changed (and the
  // header words it changed) still holds what the edit left.
  bool CanUndo(const stParaSet& set) const;
  // Puts back every field of every code the edit changed and the header
  // words it changed, leaving each entry's view mark as it is; the record
  // is used up. The index (1-based) of the code edited, 0 when the undo
  // could not be done (nothing changed then).
  int Undo(stParaSet& set);

  // The codes the record names, in the set's order.
  std::vector<std::string> Codes() const;
  const std::string& EditedCode() const { return m_code; }

  // Whether two entries hold the same data, the view's mark of a shown
  // row (defined) left out.
  static bool SameData(const stParaEntry& a, const stParaEntry& b);

 private:
  // The header words that the codes F03, u97, u98 and u96 set.
  struct Header {
    int32_t u97Value = 0;
    double f03Value = 0.0;
    double u98Value = 0.0;
    WORD typeWord = 0;
    WORD voltageCode = 0;
    WORD capacityCode = 0;
    bool operator==(const Header&) const = default;
  };
  struct Change {
    std::string code;
    stParaEntry before;
    stParaEntry after;
  };
  static Header HeaderOf(const stParaSet& set);
  static void PutHeader(stParaSet& set, const Header& header);

  std::string m_code;
  // Between Begin and End: the whole set before the edit.
  std::vector<stParaEntry> m_pending;
  Header m_pendingHeader;
  bool m_open = false;
  std::vector<Change> m_changes;
  std::optional<std::pair<Header, Header>> m_header;  // before, after; only when the edit changed it
};

}  // namespace paramedit
