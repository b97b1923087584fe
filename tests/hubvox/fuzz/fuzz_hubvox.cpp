// hubvox's requests: the input is a stream of manager messages (open,
// close, data, control, anything else), cut the way hubvox cuts what a
// connection sends, and each is answered by a server with the installed
// simulated drive. The server is stopped before the first message, so that
// delays and silent drives end at once instead of holding the fuzzer.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drivetable.h"
#include "server.h"

namespace {

hubvox::Server& StoppedServer() {
  static hubvox::Server* server = [] {
    const char* program = std::getenv("TAVREL_PROGRAM_DIR");
    hubvox::Options options;
    options.lineTiming = false;
    hubvox::DriveTable table;
    std::string error;
    hubvox::LoadDriveTable(std::string(program ? program : "./") + "Hubvox/SimDrive.ini", table, error);
    auto* s = new hubvox::Server(options, std::move(table));
    int stop[2];
    if (::pipe(stop) == 0) {
      const char c = 1;
      if (::write(stop[1], &c, 1) == 1) s->Run(stop[0]);
      ::close(stop[0]);
      ::close(stop[1]);
    }
    return s;
  }();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hubvox::Server& server = StoppedServer();
  size_t at = 0;
  uint64_t connection = 1 + size % 3;
  while (size - at >= hubvox::kMessageHeaderSize) {
    const uint8_t* header = data + at;
    const size_t length = hubvox::Get16(header + 6);
    if (header[0] != hubvox::kRequestMark) break;
    if (header[2] != hubvox::kControlMessage && length + hubvox::kMessageHeaderSize > hubvox::kMaxLinkMessage) break;
    if (size - at - hubvox::kMessageHeaderSize < length) break;
    auto message = std::make_shared<const hubvox::Bytes>(header, header + hubvox::kMessageHeaderSize + length);
    server.Handle(connection, message, hubvox::Server::Clock::now());
    at += message->size();
  }
  return 0;
}
