// The function-code table's logic without windows: the group records of
// its tree, the views that narrow the table, the user lists kept in the
// set's group table, and the rules of value entry (list choices, typed
// numbers, "999", 0 for codes that allow it). Rows and entries coincide:
// row i shows entry i, so a caller keeps entry indexes, never addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paramedit/core/valuetext.h"
#include "parvio/paraset.h"

namespace paramedit {

// The views of the tree (the filter mode) and their arguments.
enum ChartMode : int {
  kViewAll = 0,
  kViewGroup = 1,         // argument: the protocol group number
  kViewUserLists = 2,     // argument: -1 any list, 0 to 2 one list
  kViewDiffers = 3,       // value text differs from the factory-setting text
  kViewSpecial = 4,       // argument: 0 any of S M W X Z, 4 to 8 one of them
  kViewWordUsage = 6,     // argument: 0 any word flag, 3 to 12 one flag
  kViewSearch = 7,        // titles containing the search text
  kViewNoSpecial = 8,     // all but S M W X Z
  kViewLeadingBlock = 9,  // the leading block of the definition
  kViewChanged = 10,      // codes whose changed flag is set
};

struct ChartView {
  int mode = kViewAll;
  int arg = 0;
};

// What the concealed levels let through.
struct Concealment {
  bool level1 = false;
  bool level2 = false;
};

// One record per group letter of the set.
struct ChartGroupRecord {
  int index = 0;
  uint8_t groupNo = 0;
  std::string letter;
  bool hasShownCodes = false;
  int16_t level = 0;
  bool leadingBlock = false;
};

// The leading block: entries 1 to last form one tree item of their own.
struct LeadingBlock {
  bool exists = false;
  int last = 0;   // the block is entries 1 to last
  int start = 1;  // where grouping by letter starts
};
LeadingBlock LeadingBlockOf(const stParaSet& set);
std::vector<ChartGroupRecord> BuildGroupRecords(const stParaSet& set);

// S, M, W, X and Z: the codes kept apart from the others.
bool IsSpecialLetter(char letter);
bool IsSpecialGroup(int groupNo);
// Byte k (0 to 10) of the definition columns 31 to 41 of an entry.
BYTE DefinitionColumnByte(const stParaEntry& e, int k);

// The user lists: the group-table records that name a code, with the names
// of the three lists (language texts 28043 to 28045).
struct UserListNames {
  std::string list1, list2, list3;
};
// 0 when the code is in no list, else 1 to 3.
int UserListOf(const stParaSet& set, const stParaEntry& e, const UserListNames& names);
// Adds the code to list (1 to 3); false when it is in a list already or the
// table is full.
bool AddToUserList(stParaSet& set, const stParaEntry& e, int list, const UserListNames& names);
// Removes the code's record; false when it is in no list.
bool RemoveFromUserList(stParaSet& set, const stParaEntry& e);
// The lists name their codes by line, and a set laid out anew (rebuilt
// from another definition, read from a drive that lists other codes) may
// hold a code on another line: each record of groups, read against from's
// lines, follows its code by name to the line the code has in to, and a
// record whose code to lacks goes. Records that name no code (the
// heading) stay. groups may be to's own table.
void FollowCodesToNewLines(const stParaSet& from, const stParaSet& to, stParaGroup* groups);

// Whether entry i is shown in the view; sets nothing.
bool IsShownInView(const stParaSet& set, int index, const ChartView& view, const Concealment& conceal,
                   const std::string& searchText, const UserListNames& names);
// Column 1: "*" when the value text differs from the factory-setting text
// and the code is not of S M W X Z.
bool DiffersFromFactory(const stParaEntry& e, const ScaleBasis& basis);

// The display text of a value ("999" for the not-set value).
std::string DisplayText(const stParaEntry& e, double value, const ScaleBasis& basis);
// The value rounded to what the display shows.
double RoundToDisplay(const stParaEntry& e, double value, const ScaleBasis& basis);

// List codes (listA 1): the lines of the long text after the first, at
// most listB of them; the value of an item is its leading digits.
std::vector<std::string> ListItems(const stParaEntry& e);
std::string ListItemDigits(const std::string& item);
// The item that stands for a value, counted from 0 over the items and then
// the appended not-set choice (notSetChoice: the list carries one); -1
// when none does.
int ListItemOfValue(const stParaEntry& e, double value, bool notSetChoice);

// A typed value: accepted (with the value to apply) or refused.
struct EnteredValue {
  bool accepted = false;
  bool dashTyped = false;  // a lone "-"
  double value = 0.0;
};
EnteredValue ParseEnteredValue(const stParaEntry& e, const std::string& text, const ScaleBasis& basis);

// One step of the value dialog's spin from the value and the field's text.
// beep: the step was refused or clamped; changed: value and text are new.
struct SpinStep {
  bool beep = false;
  bool changed = false;
  double value = 0.0;
  std::string text;
};
// raising: the value goes up (the spin's down delta). The step is the
// scale the code's format gives for the value; "999" is the step above the
// upper limit for codes with a not-set value, 0 the step below the lower
// limit for codes that allow 0.
SpinStep StepValue(const stParaEntry& e, double value, const std::string& field, bool raising, const ScaleBasis& basis);
// The dialog's OK: the field's value, or refused.
EnteredValue DialogValue(const stParaEntry& e, const std::string& field, const ScaleBasis& basis);

// The shown-columns choice: bit i stands for table column 5 + i (the
// switchable columns 5 to 16, then the present extra definition columns).
// Kept as a hexadecimal number; missing or unreadable means all columns.
inline constexpr int kFirstSwitchableColumn = 5;
inline constexpr int kLastSwitchableColumn = 34;
uint32_t ParseColumnMask(const std::string& text);
std::string FormatColumnMask(uint32_t mask);
// Whether a table column is shown under the mask, with itemCount items in
// the choice (columns beyond them are always shown).
bool IsColumnShown(int col, uint32_t mask, int itemCount);

inline constexpr double kNotSetValue = 32767.0;
inline constexpr BYTE kCancelZeroAllowed = 0x02;
inline constexpr BYTE kCancelNotSetAllowed = 0x80;

}  // namespace paramedit
