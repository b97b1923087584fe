// The connection list: up to 32 drive stations with their in-use flags,
// station numbers, names and states, kept in the connection file
// "QINV.CON". The application, the trace library and Parvio each create
// their own objects of CConnectedSetData and read and write the file
// themselves; the file is the only shared state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wintypes.h"

// Words of the connection file's first line.
extern "C" {
TAVREL_EXPORT extern const char kConnectionFileWordInv[];        // "INV"
TAVREL_EXPORT extern const char kConnectionFileWordRqNet[];      // "RQ-NET FLAG"
TAVREL_EXPORT extern const char kConnectionFileWordSetting[];    // "CONNECTED SETTING"
TAVREL_EXPORT extern const char kConnectionFileWordFormat[];     // "%s:%s:"
}

constexpr int kConnectionCount = 32;
constexpr int kConnectionNameChars = 64;
constexpr int32_t kStationSimulator = 256;

// Connection states of a record.
enum ConnectionState : int32_t {
  kConnectionUnknown = 0,
  kConnectionNotConnected = 1,
  kConnectionConnected = 2,
};

#pragma pack(push, 1)

// One connection, copied in and out whole by getInformation and
// setConntectionInf.
struct stConnectedSet {
  int32_t enabled;     // 0/1: in use; only stations in use are polled
  int32_t stationNo;   // 1 to 255, 256 = the simulator, 0 = none
  int32_t stationNo2;  // kept from the file and written back unchanged
  int32_t flag;        // kept from the file and written back unchanged
  int32_t nState;      // ConnectionState
  char name[kConnectionNameChars + 1];
};
static_assert(sizeof(stConnectedSet) == 85);
static_assert(offsetof(stConnectedSet, stationNo) == 4);
static_assert(offsetof(stConnectedSet, stationNo2) == 8);
static_assert(offsetof(stConnectedSet, flag) == 12);
static_assert(offsetof(stConnectedSet, nState) == 16);
static_assert(offsetof(stConnectedSet, name) == 20);

// The 36-byte file status record with 32-bit times in which the object
// keeps the state of the file it read last. Only the modification time is
// compared; the inode and size fields are kept as well so that a rewrite
// within the same second still counts as a change.
struct stFileStat32 {
  uint32_t dev;
  uint16_t ino;
  uint16_t mode;
  int16_t nlink;
  int16_t uid;
  int16_t gid;
  uint16_t reserved;
  uint32_t rdev;
  int32_t size;
  int32_t atime;
  int32_t mtime;
  int32_t ctime;
};
static_assert(sizeof(stFileStat32) == 36);
static_assert(offsetof(stFileStat32, mtime) == 28);

// Everything of CConnectedSetData after its table of virtual operations.
// Offsets here are those of the object minus the 4 bytes of that table on a
// 32-bit build (so `records` lies at object offset 20).
struct ConnectedSetFields {
  int32_t connectionNo;       // current connection 1 to 32, 0 = none
  int32_t readingFirstTime;   // non-zero: the connection dialog polls the states when it opens
  int32_t rqNetConnectionNo;  // connection of the networked mode, 0 to 32
  int32_t rqNetConnect;       // networked-mode connect flag, 0 or 1
  stConnectedSet records[kConnectionCount];
  stFileStat32 fileStat;      // the file as last read
  char path[MAX_PATH];        // the file last read
  int32_t cancelFlag;         // ends the loops of setnState and readStateFromAmp
  int16_t invType[kConnectionCount];  // drive kinds from readStateFromAmp
};
static_assert(sizeof(ConnectedSetFields) == 3100);
static_assert(offsetof(ConnectedSetFields, connectionNo) == 4 - 4);
static_assert(offsetof(ConnectedSetFields, readingFirstTime) == 8 - 4);
static_assert(offsetof(ConnectedSetFields, rqNetConnectionNo) == 12 - 4);
static_assert(offsetof(ConnectedSetFields, rqNetConnect) == 16 - 4);
static_assert(offsetof(ConnectedSetFields, records) == 20 - 4);
static_assert(offsetof(ConnectedSetFields, fileStat) == 2740 - 4);
static_assert(offsetof(ConnectedSetFields, path) == 2776 - 4);
static_assert(offsetof(ConnectedSetFields, cancelFlag) == 3036 - 4);
static_assert(offsetof(ConnectedSetFields, invType) == 3040 - 4);

#pragma pack(pop)

#pragma pack(push, 1)
// Record indexes are 1-based (1 to 32). The copy constructor and the
// assignment live here, inline, so that every user carries its own copy.
class TAVREL_EXPORT __attribute__((aligned(8))) CConnectedSetData : protected ConnectedSetFields {
 public:
  CConnectedSetData();
  virtual ~CConnectedSetData();
  CConnectedSetData(const CConnectedSetData& other) : ConnectedSetFields(other) {}
  CConnectedSetData& operator=(const CConnectedSetData& other) {
    static_cast<ConnectedSetFields&>(*this) = other;
    return *this;
  }

  // path null: the settings folder + "QINV.CON". 0; -1 no file, one larger
  // than a settings file may be, or a wrong first line; -2 a short file; -3
  // a bad record line.
  int readData(const char* path = nullptr);
  // The same; failingLine (1-based line of the file) is set to the record
  // line that stopped the reading (-2, -3: the records of the lines before
  // it are read), else to 0.
  int readData(const char* path, int* failingLine);
  // What a reading met besides its result, lines of the file 1-based. Not
  // a record of the file: laid out as the compiler lays out any object, so
  // that its list is aligned as a list must be.
#pragma pack(push, 8)
  struct ReadReport {
    int failingLine = 0;       // as above
    // A record line that was read otherwise than it is written, or that no
    // user of the list can use as it is written: a station outside 0 to
    // 256 (read as no station), a connection in use without a station, a
    // name longer than a record holds (cut).
    struct RowNote {
      int line = 0;                      // the file's line
      int connection = 0;                // the record it fills, 1 to 32
      bool inUse = false;                // as read
      std::string droppedStation;        // as written, when it reads as no station; else empty
      bool withoutStation = false;       // in use, and read without a station
      int nameCharsKept = -1;            // the name was cut to these characters; -1 it was not
    };
    // In file order; a line whose record a later line fills again is left
    // out, as its record is.
    std::vector<RowNote> rowNotes;
  };
#pragma pack(pop)
  int readData(const char* path, ReadReport* report);
  // 0; -1 the file cannot be written, or is larger than a settings file may
  // be (it is kept as it is). The file is replaced whole, so a reader never
  // meets half of it.
  int writeData(const char* path = nullptr);
  // 1 when the file last read cannot be examined or changed since.
  int IsChange();
  int IsReadingFirstTime();

  int getConnectionNum();
  int getConnectionNo();
  int setConnectionNo(int n);
  int getConnectionKNo();
  int getRQNetConnectionNo();
  int setRQNetConnectionNo(int n);
  int getRQ_NET_Connect();
  int setRQ_NET_Connect(int value);

  int getInformation(int n, stConnectedSet* record);
  int setConntectionInf(int n, const stConnectedSet* record, int ignored = 0);
  int getStringOfIDNumber(int station, char* out);
  void resetnState(int n);
  int setnState();

  // Online: read the drives through single-code reads.
  int readStateFromAmp();
  int Cancellation();
  int getInvInf(int station);
  void getInvType(short* out);
  int IsProcessing(int station);

 private:
  int initMember();
  int IsConnectionFile(const char* line);
  int getPath(char* out);
  bool Cancelled() const;
};
#pragma pack(pop)
// The table of virtual operations takes 4 bytes on a 32-bit build: 3,104
// bytes in all. On 64 bits its pointer grows to 8 bytes and the object is
// kept 8-aligned (so that the cancel flag can be read from another thread
// whole): 3,112 bytes.
static_assert(sizeof(void*) != 4 || sizeof(CConnectedSetData) == 3104);
static_assert(sizeof(void*) != 8 || sizeof(CConnectedSetData) == 3112);
static_assert(alignof(CConnectedSetData) == 8);
