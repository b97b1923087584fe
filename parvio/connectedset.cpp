#include "parvio/connectedset.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "onlineconstants.h"
#include "parvio/singleaccess.h"
#include "paths.h"
#include "settingsfiles.h"
#include "textfile.h"
#include "textlines.h"

extern "C" {
const char kConnectionFileWordInv[] = "INV";
const char kConnectionFileWordRqNet[] = "RQ-NET FLAG";
const char kConnectionFileWordSetting[] = "CONNECTED SETTING";
const char kConnectionFileWordFormat[] = "%s:%s:";
}

namespace {

using namespace parvio;

// Decimal number with leading blanks allowed and trailing text ignored;
// text without a number or out of range reads as 0.
long ReadNumber(const std::string& text) {
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
  return value;
}

int32_t KeepInRange(long value, long low, long high) {
  return (value >= low && value <= high) ? static_cast<int32_t>(value) : 0;
}

// The comma positions of a line.
std::vector<size_t> Commas(const std::string& line) {
  std::vector<size_t> commas;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == ',') commas.push_back(i);
  return commas;
}

// Whether a station field holds a number the reading rules put to 0
// although it names no station: one outside 0 to 256, or too large to read.
bool StationBeyondLimits(const std::string& field) {
  errno = 0;
  const long long value = std::strtoll(field.c_str(), nullptr, 10);
  return errno == ERANGE || value < 0 || value > kStationSimulator;
}

// A station field as the user would recognise it in the file: without the
// blanks around it, and never longer than a message can name.
std::string StationAsWritten(const std::string& field) {
  constexpr size_t kMostShown = 24;
  const size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = field.find_last_not_of(" \t");
  return CutText(field.substr(first, last - first + 1), kMostShown);
}

int CharacterCount(const char* text) {
  int count = 0;
  for (const char* p = text; *p; ++p) count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return count;
}

using RowNote = CConnectedSetData::ReadReport::RowNote;

bool Noteworthy(const RowNote& note) {
  return !note.droppedStation.empty() || note.withoutStation || note.nameCharsKept >= 0;
}

// Reads a record line. The name runs from the fifth comma to the last one,
// so that a name with a comma in it comes back whole. False for a line that
// breaks the record rules; note tells what the reading changed or met
// (its line is the caller's to set).
bool ParseRecordLine(const std::string& line, int& index, stConnectedSet& record, RowNote& note) {
  std::vector<size_t> commas = Commas(line);
  if (commas.size() < 6) return false;
  auto field = [&](int i) {
    size_t start = i == 0 ? 0 : commas[i - 1] + 1;
    return line.substr(start, commas[i] - start);
  };
  long number = ReadNumber(field(0));
  if (number < 1 || number > kConnectionCount) return false;
  index = static_cast<int>(number);
  record = {};
  record.enabled = ReadNumber(field(1)) == 1 ? 1 : 0;
  const std::string station = field(2);
  record.stationNo = KeepInRange(ReadNumber(station), 1, kStationSimulator);
  record.stationNo2 = KeepInRange(ReadNumber(field(3)), 1, kStationSimulator);
  record.flag = ReadNumber(field(4)) == 1 ? 1 : 0;
  size_t nameStart = commas[4] + 1;
  const std::string name = line.substr(nameStart, commas.back() - nameStart);
  CopyField(record.name, sizeof record.name, name);
  record.nState = KeepInRange(ReadNumber(line.substr(commas.back() + 1)), kConnectionUnknown, kConnectionConnected);
  note = {};
  note.connection = index;
  note.inUse = record.enabled == 1;
  if (StationBeyondLimits(station)) note.droppedStation = StationAsWritten(station);
  note.withoutStation = note.inUse && record.stationNo == 0;
  if (name.size() > kConnectionNameChars) note.nameCharsKept = CharacterCount(record.name);
  return true;
}

// A name as stored on its record line: line breaks would end the record,
// so they become blanks.
std::string NameForFile(const char* name) {
  std::string text(name, strnlen(name, kConnectionNameChars));
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

stFileStat32 FileStatus(const std::string& path, bool* ok) {
  stFileStat32 out{};
  struct stat st {};
  *ok = ::stat(platform::NativePath(path).c_str(), &st) == 0;
  if (!*ok) return out;
  out.dev = static_cast<uint32_t>(st.st_dev);
  out.ino = static_cast<uint16_t>(st.st_ino);
  out.mode = static_cast<uint16_t>(st.st_mode);
  out.nlink = static_cast<int16_t>(st.st_nlink);
  out.uid = static_cast<int16_t>(st.st_uid);
  out.gid = static_cast<int16_t>(st.st_gid);
  out.rdev = static_cast<uint32_t>(st.st_rdev);
  out.size = static_cast<int32_t>(st.st_size);
  out.atime = static_cast<int32_t>(st.st_atim.tv_sec);
  out.mtime = static_cast<int32_t>(st.st_mtim.tv_sec);
  out.ctime = static_cast<int32_t>(st.st_ctim.tv_sec);
  return out;
}

std::string DefaultPath() { return SettingsFilePath(kConnectionFileName); }

bool ReadM23(int station, int16_t* value) {
  int16_t status = 0;
  return srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), kCodeM23, kGroupM, value, &status) == 0;
}

}  // namespace

CConnectedSetData::CConnectedSetData() : ConnectedSetFields{} { initMember(); }

CConnectedSetData::~CConnectedSetData() = default;

int CConnectedSetData::initMember() {
  connectionNo = 0;
  readingFirstTime = 0;
  rqNetConnectionNo = 0;
  rqNetConnect = 0;
  std::memset(records, 0, sizeof records);
  std::memset(&fileStat, 0, sizeof fileStat);
  std::memset(path, 0, sizeof path);
  return 0;
}

int CConnectedSetData::IsConnectionFile(const char* line) {
  std::string text(line ? line : "");
  size_t first = text.find(':');
  if (first == std::string::npos || text.compare(0, first, kConnectionFileWordInv) != 0) return 0;
  size_t second = text.find(':', first + 1);
  if (second == std::string::npos || text.compare(first + 1, second - first - 1, kConnectionFileWordRqNet) != 0)
    return 0;
  return 1;
}

int CConnectedSetData::readData(const char* filePath) { return readData(filePath, static_cast<ReadReport*>(nullptr)); }

int CConnectedSetData::readData(const char* filePath, int* failingLine) {
  ReadReport report;
  const int result = readData(filePath, &report);
  if (failingLine) *failingLine = report.failingLine;
  return result;
}

int CConnectedSetData::readData(const char* filePath, ReadReport* report) {
  ReadReport ignored;
  if (!report) report = &ignored;
  *report = ReadReport{};
  initMember();
  std::string target = filePath ? filePath : DefaultPath();
  CopyField(path, sizeof path, target);
  bool ok = false;
  fileStat = FileStatus(target, &ok);

  // Read-only: a reader never needs write access to the shared file.
  std::optional<std::string> contents = platform::ReadSettingsFile(target);
  if (!contents) return kStatusBadArgument;
  std::vector<std::string> lines = platform::SplitLines(*contents);
  if (lines.empty()) return kStatusBadArgument;
  std::string header = lines[0].substr(0, kConnectionHeaderChars);
  if (!IsConnectionFile(header.c_str())) return kStatusBadArgument;
  if (lines.size() < 2) return kStatusBadArgument;  // the heading line

  // The header values follow the first four commas; a missing comma leaves
  // that value and the ones after it at 0.
  long values[4] = {0, 0, 0, 0};
  size_t pos = 0;
  for (long& value : values) {
    pos = header.find(',', pos);
    if (pos == std::string::npos || pos + 1 >= header.size()) break;
    ++pos;
    value = ReadNumber(header.substr(pos));
  }
  connectionNo = KeepInRange(values[0], 0, kConnectionCount);
  rqNetConnectionNo = KeepInRange(values[1], 0, kConnectionCount);
  rqNetConnect = values[2] == 1 ? 1 : 0;
  readingFirstTime = static_cast<int32_t>(values[3]);

  for (int i = 0; i < kConnectionCount; ++i) {
    size_t lineIndex = 2 + static_cast<size_t>(i);
    // The records before the line that stops the reading stay read.
    const int fileLine = static_cast<int>(lineIndex) + 1;
    if (lineIndex >= lines.size()) {
      report->failingLine = fileLine;
      return kStatusShortFile;
    }
    int index = 0;
    stConnectedSet record;
    RowNote note;
    if (!ParseRecordLine(lines[lineIndex], index, record, note)) {
      report->failingLine = fileLine;
      return kStatusBadRecord;
    }
    // What the record holds is this line's, not that of an earlier line
    // for the same connection.
    std::erase_if(report->rowNotes, [index](const RowNote& earlier) { return earlier.connection == index; });
    note.line = fileLine;
    if (Noteworthy(note)) report->rowNotes.push_back(note);
    records[index - 1] = record;
  }
  return kStatusOk;
}

int CConnectedSetData::writeData(const char* filePath) {
  std::string target = filePath ? filePath : DefaultPath();
  if (platform::SettingsFileTooLarge(target)) return kStatusBadArgument;
  char line[kConnectionHeaderChars + 1];
  std::snprintf(line, sizeof line, "%s:%s:%s:%04d,%d,%d,%d,%d", kConnectionFileWordInv, kConnectionFileWordRqNet,
                kConnectionFileWordSetting, kConnectionFileVersion, connectionNo, rqNetConnectionNo, rqNetConnect,
                readingFirstTime);
  std::vector<std::string> lines;
  lines.emplace_back(line);
  // Without a language module the header stands in for the heading.
  lines.push_back(HeadingLine(kTextConnectionFileHeading, kConnectionHeaderChars).value_or(lines[0]));
  for (int i = 0; i < kConnectionCount; ++i) {
    const stConnectedSet& r = records[i];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%s,%d", i + 1, r.enabled ? 1 : 0, r.stationNo, r.stationNo2,
                  r.flag ? 1 : 0, NameForFile(r.name).c_str(), r.nState);
    lines.emplace_back(line);
  }
  return platform::WriteFileAtomic(target, platform::JoinLinesCrlf(lines)) ? kStatusOk : kStatusBadArgument;
}

int CConnectedSetData::IsChange() {
  bool ok = false;
  stFileStat32 now = FileStatus(path, &ok);
  if (!ok) return 1;
  // A rewrite within the same second still gets a new file (the writer
  // renames a fresh one over it), so the inode shows it.
  return (now.mtime != fileStat.mtime || now.ino != fileStat.ino || now.size != fileStat.size) ? 1 : 0;
}

int CConnectedSetData::IsReadingFirstTime() { return readingFirstTime != 0 ? 1 : 0; }

int CConnectedSetData::getPath(char* out) {
  CopyField(out, MAX_PATH, platform::ProgramFolder());
  return 0;
}

int CConnectedSetData::getConnectionNum() { return kConnectionCount; }

int CConnectedSetData::getConnectionNo() { return connectionNo; }

int CConnectedSetData::setConnectionNo(int n) {
  if (n < 0 || n > kConnectionCount) return -1;
  if (n > 0 && records[n - 1].stationNo == 0) return -1;
  connectionNo = n;
  return 0;
}

int CConnectedSetData::getConnectionKNo() {
  if (connectionNo < 1 || connectionNo > kConnectionCount) return 0;
  return records[connectionNo - 1].stationNo;
}

int CConnectedSetData::getRQNetConnectionNo() { return rqNetConnectionNo; }

int CConnectedSetData::setRQNetConnectionNo(int n) {
  if (n < 0 || n > kConnectionCount) return -1;
  if (n > 0 && records[n - 1].stationNo == 0) return -1;
  rqNetConnectionNo = n;
  return 0;
}

int CConnectedSetData::getRQ_NET_Connect() { return rqNetConnect; }

int CConnectedSetData::setRQ_NET_Connect(int value) {
  rqNetConnect = value;
  return 0;
}

int CConnectedSetData::getInformation(int n, stConnectedSet* record) {
  if (n < 1 || n > kConnectionCount || !record) return -1;
  *record = records[n - 1];
  return 0;
}

int CConnectedSetData::setConntectionInf(int n, const stConnectedSet* record, int /*ignored*/) {
  if (n < 1 || n > kConnectionCount || !record) return -1;
  stConnectedSet& target = records[n - 1];
  if (record->stationNo >= 1 && record->stationNo <= 255) {
    target.stationNo = record->stationNo;
    target.enabled = record->enabled;
    target.stationNo2 = record->stationNo2;
    target.flag = record->flag;
    target.nState = record->nState;
  } else if (record->stationNo == -1) {
    target = stConnectedSet{};
  } else {
    return -1;
  }
  std::string name(record->name, strnlen(record->name, kConnectionNameChars));
  CopyField(target.name, sizeof target.name, name);
  return 0;
}

int CConnectedSetData::getStringOfIDNumber(int station, char* out) {
  if (!out) return -1;
  if (station >= 1 && station <= 255) std::snprintf(out, 4, "%d", station);
  else if (station == kStationSimulator) std::strcpy(out, "SIM");
  else if (station == 0) out[0] = '\0';
  else return -1;
  return 0;
}

void CConnectedSetData::resetnState(int n) {
  if (n >= 1 && n <= kConnectionCount) records[n - 1].nState = kConnectionNotConnected;
}

// The cancel flag may be set from another thread while a loop runs; the
// object is 8-aligned, so the packed flag is 4-aligned and read whole.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Waddress-of-packed-member"
bool CConnectedSetData::Cancelled() const { return __atomic_load_n(&cancelFlag, __ATOMIC_ACQUIRE) != 0; }

int CConnectedSetData::Cancellation() {
  __atomic_store_n(&cancelFlag, 1, __ATOMIC_RELEASE);
  return 0;
}

int CConnectedSetData::setnState() {
  __atomic_store_n(&cancelFlag, 0, __ATOMIC_RELEASE);
  for (int i = 0; i < kConnectionCount && !Cancelled(); ++i) {
    stConnectedSet& r = records[i];
    r.nState = (r.enabled && r.stationNo) ? kConnectionConnected : kConnectionNotConnected;
  }
  return 0;
}

int CConnectedSetData::readStateFromAmp() {
  __atomic_store_n(&cancelFlag, 0, __ATOMIC_RELEASE);
  for (int i = 0; i < kConnectionCount && !Cancelled(); ++i) {
    stConnectedSet& r = records[i];
    if (!r.enabled) {
      r.nState = kConnectionNotConnected;
      invType[i] = 0;
    } else if (r.stationNo == 0) {
      r.nState = kConnectionNotConnected;
    } else if (r.stationNo == kStationSimulator) {
      r.nState = kConnectionConnected;
      invType[i] = 1;
    } else {
      int16_t value = 0;
      if (ReadM23(r.stationNo, &value)) {
        r.nState = kConnectionConnected;
        invType[i] = static_cast<int16_t>(getInvInf(r.stationNo));
      } else {
        r.nState = kConnectionNotConnected;
        invType[i] = 0;
      }
    }
  }
  return 0;
}
#pragma GCC diagnostic pop

int CConnectedSetData::getInvInf(int station) {
  if (station == kStationSimulator) return kInvInfElevator;
  int16_t value = 0;
  if (!ReadM23(station, &value)) return -1;
  return ((static_cast<uint16_t>(value) >> 12) & 0xF) == kDriveKindElevator ? kInvInfElevator : -1;
}

void CConnectedSetData::getInvType(short* out) {
  if (out) std::memcpy(out, invType, sizeof invType);
}

int CConnectedSetData::IsProcessing(int station) {
  if (station == -1) station = getConnectionKNo();
  if (station == 0 || station == kStationSimulator) return 0;
  int16_t value = 0;
  int16_t status = 0;
  if (srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), kCodeR67, kGroupR, &value, &status) != 0) return 0;
  return (static_cast<uint16_t>(status) & kStatusBitProcessing) ? 1 : 0;
}
