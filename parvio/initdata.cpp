// Initial data: variants of the factory settings, the initial-data files
// of the program folder and the H30 texts of "comment.csv".
#include "parvio/initdata.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fieldcursor.h"
#include "initdatainternal.h"
#include "fieldreaders.h"
#include "parvio/errors.h"
#include "parvio/funcnames.h"
#include "parvio/valuechange.h"
#include "textlines.h"

namespace parvio {
namespace {

// Codes y21 to y33 of group Y are the ones whose shown flag K69, the set version and the variant
// decide.
constexpr int kYShownFirst = 21, kYShownLast = 33;
// Inclusive range of set versions in which the variant alone decides whether the y codes are
// shown.
constexpr int kVersionWithVariantY[2] = {1000, 1399};
// H30's limit doubles as a marker: a limit of 14 means the text with y21, and 10 means the text
// without it.
constexpr double kH30MaxWithY21 = 14.0, kH30MaxWithoutY21 = 10.0;
constexpr int kH30ListWithY21 = 15, kH30ListWithoutY21 = 8;
constexpr char kNoCommentText[] = "    ";

// srvPrd_Func_Get returns a 1-based place, so 0 or -1 both give null here.
stParaEntry* EntryNamed(stParaSet& set, const char* name) {
  int index = srvPrd_Func_Get(&set, name);
  return index > 0 ? &set.entries[index - 1] : nullptr;
}

// A set without K69 counts as 0, so every K69 == 1 branch stays off.
double K69Value(stParaSet& set) {
  const stParaEntry* k69 = EntryNamed(set, "K69");
  return k69 ? k69->value : 0.0;
}

// Field 1 (which 1) or field 2 (which 0) of the first record of
// "comment.csv"; four blanks when it is empty or the file is missing.
std::string ReadCommentText(int which) {
  std::optional<TextLines> lines = TextLines::FromFile(ProgramFolder() + kCommentFile);
  std::string text;
  if (lines) {
    // A file with no record break still gives its whole text as the one record.
    std::string record = lines->NextRecord().value_or(lines->Rest());
    FieldCursor f(record.c_str());
    // Field 1 is always read first, so that the next Long() call gives field 2.
    std::string first = f.Long();
    text = which == 1 ? first : f.Long();
  }
  return text.empty() ? kNoCommentText : text;
}

void SetH30Text(stParaEntry& h30, bool y21Shown) {
  h30.maxValue = y21Shown ? kH30MaxWithY21 : kH30MaxWithoutY21;
  h30.listB = y21Shown ? kH30ListWithY21 : kH30ListWithoutY21;
  CopyField(h30.longText, kParaLongTextChars, ReadCommentText(y21Shown ? 1 : 0));
}

// Names of the program folder's files that match "<prefix>*.csv" without
// regard to case, in one defined order.
std::vector<std::string> MatchingFiles(const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload yields no items for a missing or unreadable folder instead of
  // throwing.
  for (const auto& item : std::filesystem::directory_iterator(ProgramFolder(), error)) {
    std::string name = item.path().filename().string();
    // The length check keeps the ".csv" test from overlapping the prefix.
    if (name.size() >= prefix.size() + 4 && strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0 &&
        strcasecmp(name.c_str() + name.size() - 4, ".csv") == 0 && item.is_regular_file(error))
      names.push_back(name);
  }
  // Sorting makes the pick independent of directory order; front() is the lexically least match.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FirstMatch(const char* format, int a, int b = 0, int c = 0) {
  char prefix[64];
  // snprintf ignores the integers the format does not use: "%s%02d%02d" with 12 and 3 gives the
  // prefix followed by "1203".
  std::snprintf(prefix, sizeof prefix, format, kInitDataPrefix, a, b, c);
  std::vector<std::string> names = MatchingFiles(prefix);
  return names.empty() ? std::string() : names.front();
}

}  // namespace

int SetVersion(const stParaSet& set) {
  // definitionPath need not end with a NUL, so its length is bounded by the field.
  std::string path(set.definitionPath, strnlen(set.definitionPath, sizeof set.definitionPath));
  size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t prefix = std::strlen(kInitDataPrefix);
  if (name.size() < prefix || strncasecmp(name.c_str(), kInitDataPrefix, prefix) != 0) return 0;
  // atoi reads at most the four characters after the prefix: "1203_x" gives 1203, and a name
  // without digits there gives 0.
  return std::atoi(name.substr(prefix, 4).c_str());
}

void ApplyH30TextAfterDriveRead(stParaSet& set) {
  stParaEntry* h30 = EntryNamed(set, "H30");
  // A K69 of 1 leaves H30 exactly as the drive sent it.
  if (!h30 || K69Value(set) == 1.0) return;
  // Only the two known limits choose a text; H30 keeps its text under any other limit.
  if (h30->maxValue == kH30MaxWithoutY21) SetH30Text(*h30, false);
  else if (h30->maxValue == kH30MaxWithY21) SetH30Text(*h30, true);
}

}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Para_ChangeInitSet(stParaSet* set, int variant, int keepValues) {
  if (!set || variant < 0 || variant > kVariantMax) return kPrdBadArgument;
  // The variant is recorded in u97Value even when keepValues leaves the values as they are.
  set->u97Value = variant;
  const int count = ParaSetEntryLimit(set);
  for (int i = 0; i < count; ++i) {
    stParaEntry& e = set->entries[i];
    // Factory settings always follow the variant; only values, reference and initial values depend
    // on keepValues.
    e.factoryDefault = e.variantDefaults[variant];
    if (keepValues == 0) {
      double old = e.value;
      e.value = e.referenceValue = e.initialValue = e.factoryDefault;
      e.changed = 0;
      // The old value is passed so that the range change can compare it with the reset value.
      srvPrd_Func_Disp_RangeChg(set, i + 1, old);
    }
  }
  // K69 is read after the reset, so its value here is the variant's default unless values were
  // kept.
  const bool k69Is1 = K69Value(*set) == 1.0;
  const int version = SetVersion(*set);
  for (int i = 0; i < count; ++i) {
    stParaEntry& e = set->entries[i];
    // Only group Y codes 21 to 33 are touched.
    if (e.groupNo != kGroupNumberY || e.codeNo < kYShownFirst || e.codeNo > kYShownLast) continue;
    // K69 of 1 hides them; otherwise versions 1000 to 1399 show them for variant 2 and up, and any
    // other version leaves each shown flag as it was.
    if (k69Is1) e.shown = 0;
    else if (version >= kVersionWithVariantY[0] && version <= kVersionWithVariantY[1]) e.shown = variant >= 2 ? 1 : 0;
  }
  stParaEntry* h30 = EntryNamed(*set, "H30");
  if (h30 && !k69Is1) {
    const stParaEntry* y21 = EntryNamed(*set, "y21");
    // A set without y21 counts as y21 hidden.
    SetH30Text(*h30, y21 && y21->shown);
  }
  return kPrdOk;
}

extern "C" int srvPrd_File_Search(int mode, int setType, int version, char* out) {
  if (setType != kParaSetTypeRavo) return kPrdWrongKind;
  std::string kept;
  int major = -1, minor = -1;
  auto tryMajor = [&](int m) {
    std::string name = FirstMatch("%s%02d", m);
    if (!name.empty()) {
      kept = name;
      major = m;
    }
    return !name.empty();
  };
  if (mode == 0 || mode == 1) {
    // Mode 0 tries majors 49 down to 0 and mode 1 tries 99 down to 50; the first major with a file
    // wins, and then its highest minor from 99 down is sought.
    for (int m = mode == 0 ? 49 : 99; m >= (mode == 0 ? 0 : 50); --m)
      if (tryMajor(m)) break;
    // Without a matching major, kept stays empty; with a major but no two-digit minor, minor stays
    // -1, so no revision letters are sought.
    if (major >= 0)
      for (int n = 99; n >= 0; --n) {
        std::string name = FirstMatch("%s%02d%02d", major, n);
        if (!name.empty()) {
          kept = name;
          minor = n;
          break;
        }
      }
  } else {
    // Other modes split version 1203 into major 12 and minor 3: the highest major up to 12 with
    // minor 00 is the fallback, and an exact "1203" file overrides it.
    int wanted = std::clamp(version / 100, 0, 99);
    for (int m = wanted; m >= 0; --m) {
      std::string name = FirstMatch("%s%02d%02d", m, 0);
      if (!name.empty()) {
        kept = name;
        major = m;
        minor = 0;
        break;
      }
    }
    std::string exact = FirstMatch("%s%02d%02d", wanted, std::clamp(version % 100, 0, 99));
    if (!exact.empty()) {
      kept = exact;
      major = wanted;
      minor = std::clamp(version % 100, 0, 99);
    }
  }
  // Revision letters after the four digits: the last one found wins.
  const size_t letterAt = std::strlen(kInitDataPrefix) + 4;
  if (minor >= 0 && kept.size() > letterAt) {
    char after = kept[letterAt];
    // After ".", "_" or any byte below '!', the search starts at 'a' or '!'; after a letter it
    // starts at the next one, so "1203b" tries 'c' to 'y'.
    char first = (after == '.' || after == '_') ? 'a' : static_cast<char>(after + 1);
    for (char letter = std::max(first, '!'); letter <= 'y'; ++letter) {
      std::string name = FirstMatch("%s%02d%02d%c", major, minor, letter);
      if (!name.empty()) kept = name;
    }
  }
  // An empty kept gives the program folder alone.
  if (out) CopyField(out, MAX_PATH, ProgramFolder() + kept);
  return kPrdOk;
}
