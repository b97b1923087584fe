// What the main window hosts of the areas without naming their windows:
// parameter editing's new-data dialog and its function-code information
// window. tavrel/areas.cpp fills it from the areas.
#pragma once

#include <functional>
#include <string>

class wxWindow;

struct NewDataResult {
  int source = 0;  // 0 initial data, 1 an existing file, 2 a drive
  int fileKind = 0;
  std::string initDataPath;
  int region = 0;
  int groupCount = 0;  // of the drive read; 0 when the drive was not read
};

struct AreaTools {
  // Runs the new-data dialog with the drive preset; false on Cancel.
  std::function<bool(wxWindow* parent, NewDataResult& result)> runNewDataDialog;
  // The information window, hidden and placed as it was saved; null when
  // it could not be made.
  std::function<wxWindow*(wxWindow* parent)> createInfoWindow;
  std::function<void(wxWindow* info)> saveInfoPlacement;
};
