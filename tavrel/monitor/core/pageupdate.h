// One update of a drive-monitor page, split between the threads: the page
// hands the sheet a task (window thread), the sheet's worker runs it and
// brings back a reading by value, and the page shows the reading (window
// thread). A task only holds what it owns or shares (the page's data
// object by shared_ptr, values), so that a worker that outlives its window
// touches nothing that is gone.
#pragma once

#include <functional>
#include <memory>

#include "monitor/core/driveanswers.h"
#include "monitor/core/monitorids.h"
#include "monitor/core/sheetstate.h"

namespace monitor {

// What a page's update brought back from the drive. Pages derive their
// readings from it to carry what they show.
struct PageReading {
  virtual ~PageReading() = default;
  int connection = 0;              // the connection that was read
  int result = kUpdateOtherState;  // kUpdateRead, kUpdateFailed or kUpdateOtherState
  bool readFailed = false;         // the read was tried and failed: the page asks whether to retry
  ReadFailure failure = ReadFailure::kNoAnswer;  // what the failed read met
};
using PageReadingPtr = std::shared_ptr<const PageReading>;

// Runs on the sheet's worker thread.
using PageUpdateTask = std::function<PageReadingPtr(const StationRequest& request)>;

// The frame every reading page's update shares: a connected station is
// read (read() gives the reading, marked readFailed when the read failed);
// a station that is not connected answers kUpdateFailed and any other
// state kUpdateOtherState, both without a read.
template <class Reading>
PageReadingPtr UpdateByState(const StationRequest& request,
                             const std::function<std::shared_ptr<Reading>(int16_t station)>& read) {
  switch (ActionFor(request.state)) {
    case StationAction::Read: {
      std::shared_ptr<Reading> reading = read(request.station);
      reading->connection = request.connection;
      reading->result = reading->readFailed ? kUpdateFailed : kUpdateRead;
      return reading;
    }
    case StationAction::AnswerFailed: {
      auto reading = std::make_shared<Reading>();
      reading->connection = request.connection;
      reading->result = kUpdateFailed;
      return reading;
    }
    default: {
      auto reading = std::make_shared<Reading>();
      reading->connection = request.connection;
      return reading;
    }
  }
}

// The task of a page whose data object reads its drive with ReadFromDrive
// (0 for success) and tells a short reply apart: prepare sets the data up
// for the read (may be null), fill takes what the page shows after a good
// read. The task shares the data object, so the data outlive the page.
template <class Reading, class Data>
PageUpdateTask DataReadTask(std::shared_ptr<Data> data, std::function<void(Data&)> prepare,
                            std::function<void(Data&, Reading&)> fill) {
  return [data, prepare, fill](const StationRequest& request) {
    return UpdateByState<Reading>(request, [&](int16_t station) {
      auto reading = std::make_shared<Reading>();
      data->SetStation(station);
      if (prepare) prepare(*data);
      reading->readFailed = data->ReadFromDrive() != 0;
      if (reading->readFailed)
        reading->failure = FailureAfterRead(*data, station, data->ShortReply());
      if (!reading->readFailed) fill(*data, *reading);
      return reading;
    });
  };
}

}  // namespace monitor
