#pragma once
// The settings the path movers share: how `speed` is read, what happens at the end of the path, the path's
// shape and the axes a mover may hold fixed.
namespace trawler {

enum class TimeValue : int { time = 0, speed = 1 };
enum class LoopType : int { none = 0, loop = 1, pingPong = 2, random = 3 };
enum class PathType : int { linear = 0, curved = 1 };

// A set of axes, as flags: Axis::X | Axis::Z.
enum class Axis : int { None = 0, X = 2, Y = 4, Z = 8 };
constexpr Axis operator|(Axis a, Axis b) {
  return static_cast<Axis>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasAxis(Axis set, Axis a) {
  return (static_cast<int>(set) & static_cast<int>(a)) != 0;
}

// The one rotation axis the stepwise mover holds at its start value.
enum class AxisLock : int { none = 0, X = 1, Y = 2, Z = 3 };

}  // namespace trawler
