// A list control as the trace logic fills it: the station and level combo
// boxes and the digital block and signal lists. The windows hand in an
// adapter of their wx control (trace/wxchoicelist.h); tests and window-free
// callers use TextChoiceList.
#pragma once

#include <string>
#include <vector>

namespace trace {

class ChoiceList {
 public:
  virtual ~ChoiceList() = default;
  virtual void Clear() = 0;
  virtual void Append(const std::string& text) = 0;
  virtual int Count() const = 0;
  virtual void Select(int index) = 0;  // -1: no selection
  virtual int Selection() const = 0;   // -1: none
  virtual std::string Text(int index) const = 0;
  virtual void Enable(bool on) = 0;
  std::string SelectedText() const {
    const int i = Selection();
    return i >= 0 && i < Count() ? Text(i) : std::string();
  }
};

class TextChoiceList : public ChoiceList {
 public:
  std::vector<std::string> items;
  int selection = -1;
  bool enabled = true;

  void Clear() override {
    items.clear();
    selection = -1;
  }
  void Append(const std::string& text) override { items.push_back(text); }
  int Count() const override { return static_cast<int>(items.size()); }
  void Select(int index) override { selection = index >= 0 && index < Count() ? index : -1; }
  int Selection() const override { return selection; }
  std::string Text(int index) const override { return items.at(static_cast<size_t>(index)); }
  void Enable(bool on) override { enabled = on; }
};

}  // namespace trace
