/*
 * Keeps the function-code table's rules over one stParaSet: group records are built from runs of
 * entries sharing a first letter, IsShownInView decides row visibility per view, and the user
 * lists live in the set's group table as records with first 0 and second the entry's line, ended
 * by the first record whose first is negative. Value entry runs through ParseNumber and Trimmed,
 * then ParseEnteredValue, StepValue and DialogValue check the result against limits and cancel
 * flags and round it with the code's display format. The column mask helpers store the
 * shown-columns choice as hexadecimal text.
 */
#include "paramedit/core/chartmodel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decimalnumber.h"
#include "parvio/attributes.h"
#include "wholenumber.h"

namespace paramedit {

namespace {

// IsSpecialGroup compares only the low byte of a group number with these.
constexpr int kSpecialGroups[] = {7, 8, 15, 16, 17};  // S, M, W, X, Z
constexpr char kSpecialLetters[] = "SMWXZ";
// SpecialMatches subtracts this from the view argument to index kSpecialLetters: argument 6 gives
// index 2, the letter 'W'.
constexpr int kSpecialArgFirst = 4;    // view argument of S; M, W, X, Z follow
// IsShownInView maps a view argument to definition byte arg - 3 + 1, so argument 3 reads byte 1
// and argument 12 reads byte 10.
constexpr int kWordArgFirst = 3;       // view argument of word flag 1
constexpr int kWordFlags = 10;
// Bytes 0 to 10: byte 0 is extraByte, bytes 1 to 10 come from extraBytes[k - 1].
constexpr int kDefinitionBytes = 11;
constexpr unsigned kLow16 = 0xFFFFu;
// The low 16 bits of kNotSetValue (32767) equal this word, which is how a not-set value is
// recognised after scaling.
constexpr unsigned kNotSetWord = 0x7FFFu;

char LetterOf(const stParaEntry& e) { return e.name[0]; }

// Write class 1 shows under either concealed level, class 2 only under level 2, and any other
// class never through concealment.
bool ConcealedShows(const stParaEntry& e, const Concealment& conceal) {
  if (e.writeClass == 1) return conceal.level1 || conceal.level2;
  if (e.writeClass == 2) return conceal.level2;
  return false;
}

bool HiddenClass(const stParaEntry& e) { return e.writeClass == 1 || e.writeClass == 2; }

bool AnyWordFlag(const stParaEntry& e) {
  for (int k = 1; k <= kWordFlags; ++k)
    if (DefinitionColumnByte(e, k)) return true;
  return false;
}

// Argument 0 accepts any special letter, 4 to 8 one letter each, and every other argument matches
// nothing.
bool SpecialMatches(const stParaEntry& e, int arg) {
  const char letter = LetterOf(e);
  if (arg == 0) return IsSpecialLetter(letter);
  const int k = arg - kSpecialArgFirst;
  return k >= 0 && k < 5 && letter == kSpecialLetters[k];
}

// The end of the group table: the first record whose first is negative.
int TableEnd(const stParaSet& set) {
  // Returns -1 when no record ends the table; UserListOf and RemoveFromUserList then scan nothing,
  // and AddToUserList refuses.
  for (int i = 0; i < kParaGroupTableRecords; ++i)
    if (set.groupTable[i].first < 0) return i;
  return -1;
}

// Both conditions are needed: all kCancelNotSet bits in the entry's cancel flags, and a value
// whose low word is the not-set word, such as 32767.
bool IsNotSetValue(const stParaEntry& e, double value) {
  return (e.cancelFlags & kCancelNotSet) == kCancelNotSet &&
         (platform::UnsignedWhole(value) & kLow16) == kNotSetWord;
}

// A typed number in the code's form, the whole text or none: a word in
// hexadecimal (with or without "0x"; an empty text is 0) for a code shown
// as a word, else the decimal form a parameter file holds its values in
// (no exponent, no hexadecimal number), so that a cell and the value
// dialog take what a file would.
bool ParseNumber(const std::string& text, bool hex, double* value) {
  // A blank field in a word cell reads as 0 rather than as a refusal.
  if (hex) {
    if (text.find_first_not_of(" \t") == std::string::npos) {
      *value = 0.0;
      return true;
    }
    const std::optional<unsigned> word = platform::HexadecimalWord(text);
    if (!word) return false;
    *value = static_cast<double>(*word);
    return true;
  }
  const std::optional<double> parsed = platform::DecimalNumber(text);
  if (!parsed) return false;
  *value = *parsed;
  return true;
}

// Spaces and tabs go from the front, and spaces, tabs and carriage returns from the end; a text of
// only blanks gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// The '\0' test is needed because strchr finds the string's own terminator when asked for '\0'.
bool IsSpecialLetter(char letter) { return letter != '\0' && std::strchr(kSpecialLetters, letter) != nullptr; }

bool IsSpecialGroup(int groupNo) {
  for (int g : kSpecialGroups)
    if ((groupNo & 0xFF) == g) return true;
  return false;
}

// Any k outside 0 to 10 reads as 0, so word-flag tests with such an index are false.
BYTE DefinitionColumnByte(const stParaEntry& e, int k) {
  if (k == 0) return e.extraByte;
  if (k < 0 || k >= kDefinitionBytes) return 0;
  return e.extraBytes[k - 1];
}

// A block exists only when defineValue2 is non-zero; grouping by letter starts at defineValue3,
// raised to 1 when it is below 1.
LeadingBlock LeadingBlockOf(const stParaSet& set) {
  LeadingBlock block;
  if (set.defineValue2 == 0) return block;
  block.exists = true;
  block.last = set.defineValue3;
  block.start = set.defineValue3 < 1 ? 1 : set.defineValue3;
  return block;
}

// Gives one record per distinct letter in order of first appearance, after the leading-block
// record when there is one; each index is the record's position, counting the leading record.
std::vector<ChartGroupRecord> BuildGroupRecords(const stParaSet& set) {
  std::vector<ChartGroupRecord> records;
  const LeadingBlock block = LeadingBlockOf(set);
  if (block.exists) {
    ChartGroupRecord lead;
    lead.leadingBlock = true;
    lead.hasShownCodes = true;
    records.push_back(lead);
  }
  const int32_t entries = set.entryCount;  // packed: no reference to the field
  // Caps the loop at kParaEntryMax whatever count the set claims.
  const int count = std::min<int>(entries, kParaEntryMax);
  auto recordOf = [&](char letter) -> ChartGroupRecord* {
    for (ChartGroupRecord& r : records)
      if (!r.leadingBlock && r.letter.size() == 1 && r.letter[0] == letter) return &r;
    return nullptr;
  };
  // Entries are 1-based here; entry i is set.entries[i - 1].
  for (int i = block.start; i <= count; ++i) {
    const stParaEntry& e = set.entries[i - 1];
    const char letter = LetterOf(e);
    ChartGroupRecord* record = recordOf(letter);
    if (!record) {
      ChartGroupRecord fresh;
      fresh.index = static_cast<int>(records.size());
      fresh.groupNo = static_cast<uint8_t>(e.groupNo & 0xFF);
      fresh.letter = std::string(1, letter);
      records.push_back(fresh);
      // The pointer is used only before the next push_back, and recordOf is called again on each
      // pass, so a reallocation never leaves it dangling.
      record = &records.back();
    }
    // A run of the letter decides the record's flags; a later run replaces them.
    bool shown = false;
    int16_t level = e.writeClass;
    int j = i;
    for (; j <= count && LetterOf(set.entries[j - 1]) == letter; ++j) {
      const stParaEntry& run = set.entries[j - 1];
      shown = shown || run.shown;
      // The level is the run's first write class, lowered from 2 to 1 if a later entry has class
      // 1: classes 2, 0, 1 give level 1, while 0, 1 stay at 0.
      if (j > i && level == 2 && run.writeClass == 1) level = 1;
    }
    record->hasShownCodes = shown;
    record->level = level;
    // Skips past the run, so the loop's ++i lands on the first entry of the next letter.
    i = j - 1;
  }
  return records;
}

// The first record that names the line decides the list: a name equal to list1 gives 1, list2
// gives 2, and any other name counts as 3.
int UserListOf(const stParaSet& set, const stParaEntry& e, const UserListNames& names) {
  if (!set.groupTable) return 0;
  const int end = TableEnd(set);
  for (int i = 0; i < end; ++i) {
    const stParaGroup& g = set.groupTable[i];
    if (g.first != 0 || g.second != e.lineNo) continue;
    if (names.list1 == g.name) return 1;
    if (names.list2 == g.name) return 2;
    return 3;
  }
  return 0;
}

// Inserts the record where the terminator stood and moves the terminator down one slot, so there
// must be room at end + 1; a code already in any list is refused.
bool AddToUserList(stParaSet& set, const stParaEntry& e, int list, const UserListNames& names) {
  if (!set.groupTable || list < 1 || list > 3 || UserListOf(set, e, names) != 0) return false;
  const int end = TableEnd(set);
  if (end < 0 || end + 1 >= kParaGroupTableRecords) return false;
  set.groupTable[end + 1] = set.groupTable[end];
  stParaGroup& record = set.groupTable[end];
  record = stParaGroup{};
  record.first = 0;
  record.second = e.lineNo;
  const std::string& name = list == 1 ? names.list1 : list == 2 ? names.list2 : names.list3;
  // snprintf truncates a long list name to the record's name field.
  std::snprintf(record.name, sizeof record.name, "%s", name.c_str());
  return true;
}

// Removes only the last record naming the line, shifts the records after it (the terminator too)
// up by one, and clears the old terminator slot.
bool RemoveFromUserList(stParaSet& set, const stParaEntry& e) {
  if (!set.groupTable) return false;
  const int end = TableEnd(set);
  int last = -1;
  for (int i = 0; i < end; ++i)
    if (set.groupTable[i].first == 0 && set.groupTable[i].second == e.lineNo) last = i;
  if (last < 0) return false;
  for (int i = last; i < end; ++i) set.groupTable[i] = set.groupTable[i + 1];
  set.groupTable[end] = stParaGroup{};
  return true;
}

namespace {
const stParaEntry* EntryOnLine(const stParaSet& set, int line) {
  for (int i = 0; i < set.entryCount && i < kParaEntryMax; ++i)
    if (set.entries[i].lineNo == line) return &set.entries[i];
  return nullptr;
}

const stParaEntry* EntryNamed(const stParaSet& set, const std::string& name) {
  if (name.empty()) return nullptr;
  for (int i = 0; i < set.entryCount && i < kParaEntryMax; ++i) {
    const stParaEntry& e = set.entries[i];
    if (name == std::string(e.name, strnlen(e.name, sizeof e.name))) return &e;
  }
  return nullptr;
}
}  // namespace

void FollowCodesToNewLines(const stParaSet& from, const stParaSet& to, stParaGroup* groups) {
  if (!groups) return;
  std::vector<stParaGroup> kept;
  // Reading stops at a negative first, an all-empty record, or after max - 1 records, which leaves
  // a slot for the terminator written below.
  for (int i = 0; i < kParaGroupTableRecords - 1 && groups[i].first >= 0; ++i) {
    stParaGroup record = groups[i];
    if (record.first == 0 && record.second == 0 && record.name[0] == '\0') break;
    // Records with a non-zero first name no code and are kept as they are.
    if (record.first == 0) {
      const stParaEntry* code = EntryOnLine(from, record.second);
      const stParaEntry* moved =
          code ? EntryNamed(to, std::string(code->name, strnlen(code->name, sizeof code->name))) : nullptr;
      if (!moved) continue;
      record.second = moved->lineNo;
    }
    kept.push_back(record);
  }
  // kept holds copies, so clearing groups is sound even when groups is to's own table.
  std::fill(groups, groups + kParaGroupTableRecords, stParaGroup{});
  std::copy(kept.begin(), kept.end(), groups);
  groups[kept.size()].first = -1;
}

bool DiffersFromFactory(const stParaEntry& e, const ScaleBasis& basis) {
  // S, M, W, X and Z codes never count as differing.
  if (IsSpecialLetter(LetterOf(e))) return false;
  return FormatField(e, EntryField::kValue, basis) != FormatField(e, EntryField::kFactoryDefault, basis);
}

bool IsShownInView(const stParaSet& set, int index, const ChartView& view, const Concealment& conceal,
                   const std::string& searchText, const UserListNames& names) {
  if (index < 1 || index > set.entryCount) return false;
  const stParaEntry& e = set.entries[index - 1];
  // Concealment can only add rows here; the differs, special, word-usage and changed views below
  // replace this result and ignore it.
  bool shown = e.shown != 0 || ConcealedShows(e, conceal);
  const LeadingBlock block = LeadingBlockOf(set);
  const bool inBlock = block.exists && index <= block.last;
  switch (view.mode) {
    case kViewGroup:
      // The group view leaves out entries of the leading block even when their group matches.
      if (inBlock || (e.groupNo & 0xFF) != view.arg) shown = false;
      break;
    case kViewUserLists: {
      const int list = UserListOf(set, e, names);
      // Argument -1 shows codes in any list; 0 to 2 show codes of list arg + 1.
      if (view.arg < 0 ? list == 0 : list != view.arg + 1) shown = false;
      break;
    }
    case kViewDiffers:
      shown = DiffersFromFactory(e, BasisOf(set)) && !HiddenClass(e);
      break;
    case kViewSpecial:
      shown = SpecialMatches(e, view.arg) && e.shown && !HiddenClass(e);
      break;
    case kViewWordUsage: {
      const bool flag = view.arg == 0 ? AnyWordFlag(e) : DefinitionColumnByte(e, view.arg - kWordArgFirst + 1) != 0;
      shown = flag && e.shown && !HiddenClass(e);
      break;
    }
    case kViewSearch:
      // A case-sensitive substring match on the title; an empty search text shows no row.
      shown = shown && !searchText.empty() && std::strstr(e.title, searchText.c_str()) != nullptr;
      break;
    case kViewNoSpecial:
      if (IsSpecialLetter(LetterOf(e))) shown = false;
      break;
    case kViewLeadingBlock: shown = inBlock; break;
    case kViewChanged: shown = e.changed != 0 && !HiddenClass(e); break;
    default: break;
  }
  return shown;
}

std::string DisplayText(const stParaEntry& e, double value, const ScaleBasis& basis) {
  if (IsNotSetValue(e, value)) return "999";
  const std::string format = GetValueFormat(e, value, basis);
  char text[64];
  // Word entries print the unsigned whole value, since their format expects an integer.
  if (IsHexEntry(e))
    std::snprintf(text, sizeof text, format.c_str(), platform::UnsignedWhole(value));
  else
    std::snprintf(text, sizeof text, format.c_str(), value);
  return text;
}

// Rounds by printing with the code's own format and reading the text back: with a two-decimal
// format, 1.234 becomes 1.23.
double RoundToDisplay(const stParaEntry& e, double value, const ScaleBasis& basis) {
  // A word shows its whole number, which is what its text reads back as.
  if (IsHexEntry(e)) return static_cast<double>(platform::UnsignedWhole(value));
  const std::string format = GetValueFormat(e, value, basis);
  char text[64];
  std::snprintf(text, sizeof text, format.c_str(), value);
  // "-0.00" is 0: a value that rounds to nothing shows and saves without a sign.
  const double rounded = std::strtod(text, nullptr);
  return rounded == 0.0 ? 0.0 : rounded;
}

// Skips the long text's first line and takes each following line, without its trailing carriage
// return, until listB items: "Title\n0: Off\n1: On" with listB 2 gives "0: Off" and "1: On".
std::vector<std::string> ListItems(const stParaEntry& e) {
  std::vector<std::string> items;
  const std::string text(e.longText, strnlen(e.longText, sizeof e.longText));
  size_t start = text.find('\n');
  while (start != std::string::npos && static_cast<int>(items.size()) < e.listB) {
    const size_t end = text.find('\n', start + 1);
    std::string line = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    items.push_back(line);
    start = end;
  }
  return items;
}

// Leading spaces are skipped and the digits that follow are taken: "  12: x" gives "12"; an item
// without leading digits gives "".
std::string ListItemDigits(const std::string& item) {
  size_t i = item.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  size_t j = i;
  while (j < item.size() && std::isdigit(static_cast<unsigned char>(item[j]))) ++j;
  return item.substr(i, j - i);
}

int ListItemOfValue(const stParaEntry& e, double value, bool notSetChoice) {
  const std::vector<std::string> items = ListItems(e);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string digits = ListItemDigits(items[i]);
    // Items without digits never match; the comparison with the value is exact.
    if (!digits.empty() && std::atof(digits.c_str()) == value) return static_cast<int>(i);
  }
  // The not-set choice sits just after the last item, at index items.size().
  return notSetChoice && value == kNotSetValue ? static_cast<int>(items.size()) : -1;
}

EnteredValue ParseEnteredValue(const stParaEntry& e, const std::string& typed, const ScaleBasis& basis) {
  EnteredValue result;
  const std::string text = Trimmed(typed);
  const bool hex = IsHexEntry(e);
  // A lone "-" is reported apart, so a caller can treat it as a sign still being typed.
  if (!hex && text == "-") {
    result.dashTyped = true;
    return result;
  }
  double value = 0.0;
  const bool parsed = ParseNumber(text, hex, &value);
  // "999" is tested before the range check, so it passes above the upper limit whenever the code
  // allows a not-set value, for word entries too.
  if ((e.cancelFlags & kCancelNotSetAllowed) && text == "999") {
    result.accepted = true;
    result.value = kNotSetValue;
    return result;
  }
  if (!parsed) return result;  // not a number: refused
  const bool inRange = value >= e.minValue && value <= e.maxValue;
  // With kCancelZeroAllowed, 0 passes even when the lower limit is above 0.
  const bool zeroAllowed = (e.cancelFlags & kCancelZeroAllowed) && value == 0.0;
  if (!inRange && !zeroAllowed) return result;
  result.accepted = true;
  result.value = RoundToDisplay(e, value, basis);
  return result;
}

namespace {

WORD RawWord(const stParaEntry& e, double value, const ScaleBasis& basis) {
  WORD raw = 0;
  // The raw word comes from the out parameter that srvPrd_wZokusei_XRd fills, using the set's F03,
  // u98 and the entry's cancel flags.
  srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, basis.f03, 0, basis.u98,
                      e.cancelFlags);
  return raw;
}

double StepScale(const stParaEntry& e, double value, const ScaleBasis& basis) {
  WORD raw = 0;
  double scale = 0.0;
  srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, value, &raw, nullptr, &scale, nullptr, basis.f03, 0, basis.u98,
                      e.cancelFlags);
  // Falls back to the entry's resolution, then to 1, when the routine gives no positive scale.
  if (scale > 0.0) return scale;
  return e.resolution > 0.0 ? e.resolution : 1.0;
}

SpinStep Changed(const stParaEntry& e, double value, const ScaleBasis& basis) {
  return {false, true, value, DisplayText(e, value, basis)};
}

}  // namespace

SpinStep StepValue(const stParaEntry& e, double value, const std::string& field, bool raising,
                   const ScaleBasis& basis) {
  SpinStep none{false, false, value, field};
  // A code with displayWord 0 cannot be stepped: the step beeps and changes nothing.
  if (e.displayWord == 0) return {true, false, value, field};
  const std::string text = Trimmed(field);
  if (e.cancelFlags & kCancelNotSetAllowed) {
    if (text == "999") value = kNotSetValue;
    // Above the not-set value a further raise is refused without a beep, and lowering lands on the
    // upper limit.
    if (RawWord(e, value, basis) == kNotSetWord) return raising ? none : Changed(e, e.maxValue, basis);
    if (value >= e.maxValue && raising) {
      // Raising at or above the upper limit goes to "999" unless the value already truncates to
      // 999.
      if (std::trunc(value) == 999.0) return none;
      return {false, true, kNotSetValue, "999"};
    }
  }
  if (e.cancelFlags & kCancelZeroAllowed) {
    // Lowering at the lower limit goes to 0, or stays silent when already 0; raising from an
    // out-of-range 0 goes to the lower limit.
    if (value <= e.minValue && !raising) return value != 0.0 ? Changed(e, 0.0, basis) : none;
    if (value == 0.0 && value < e.minValue && raising) return Changed(e, e.minValue, basis);
  }
  const EnteredValue typed = [&] {
    EnteredValue v;
    if (!IsHexEntry(e) && text == "-") return v;
    v.accepted = ParseNumber(text, IsHexEntry(e), &v.value);
    return v;
  }();
  if (!typed.accepted) return {true, false, value, field};
  // The step uses the field's parsed text rather than value, so an edited field steps from what it
  // shows.
  const double step = StepScale(e, typed.value, basis);
  const double wanted = typed.value + (raising ? step : -step);
  const double low = e.minValue, high = e.maxValue;  // packed: copies, not references
  // std::clamp needs minValue <= maxValue; with limits 0 to 10, "9.5" and step 1 want 10.5, give
  // 10, and beep.
  const double clamped = std::clamp(wanted, low, high);
  SpinStep result = Changed(e, RoundToDisplay(e, clamped, basis), basis);
  result.beep = clamped != wanted;
  return result;
}

EnteredValue DialogValue(const stParaEntry& e, const std::string& field, const ScaleBasis& basis) {
  // A lone "-" counts as 0 here: it passes only where 0 is allowed.
  if (Trimmed(field) == "-" && !IsHexEntry(e)) return ParseEnteredValue(e, "0", basis);
  return ParseEnteredValue(e, field, basis);
}

uint32_t ParseColumnMask(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty()) return ~0u;
  char* end = nullptr;
  // The text is read as hexadecimal; trailing characters or no digits give the all-columns mask,
  // and bits above 32 are dropped.
  const unsigned long long mask = std::strtoull(trimmed.c_str(), &end, 16);
  if (end == trimmed.c_str() || *end != '\0') return ~0u;
  return static_cast<uint32_t>(mask);
}

std::string FormatColumnMask(uint32_t mask) {
  char text[16];
  // Lower-case hexadecimal without "0x", which ParseColumnMask reads back.
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(mask));
  return text;
}

bool IsColumnShown(int col, uint32_t mask, int itemCount) {
  if (col < kFirstSwitchableColumn || col > kLastSwitchableColumn) return true;
  // Column 7 tests bit 2; columns whose bit reaches itemCount or 32 stay shown.
  const int bit = col - kFirstSwitchableColumn;
  if (bit >= itemCount || bit >= 32) return true;
  return (mask >> bit) & 1u;
}

}  // namespace paramedit
