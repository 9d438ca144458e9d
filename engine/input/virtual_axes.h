#pragma once
// Named axes in -1..1 (the throttle "Vertical", ...). Each axis sums the values of its sources (on-screen
// hold buttons, a lever, the keyboard, a controller stick, the script), so two controls held at once add
// up, and the sum is limited to -1..1.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class VirtualAxes {
 public:
  // Each source's value is limited to -1..1 too. A value that is not a finite number is refused with a log
  // line and the source keeps its value.
  bool set(std::string_view axis, std::string_view source, float value);
  void clear(std::string_view axis, std::string_view source);
  void clearAll() {
    axes_.clear();
    ++revision_;
  }
  // 0 for an axis nobody feeds.
  float value(std::string_view axis) const;
  // The value one source gives, 0 when it gives none.
  float sourceValue(std::string_view axis, std::string_view source) const;
  // Counts the calls that may have changed a source (set, clear, clearAll), so a reader can tell that
  // nothing did since it last looked.
  unsigned long long revision() const { return revision_; }

 private:
  std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes_;
  unsigned long long revision_ = 0;
};

}  // namespace engine
