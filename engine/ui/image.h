#pragma once
// A picture: a sprite by name, tinted by the colour, drawn whole, nine-sliced, tiled or partly filled.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Where a fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial90: a corner. Radial180: an
  // edge (Bottom, Left, Top, Right). Radial360: Bottom, Right, Top, Left.
  enum class FillOrigin { Bottom = 0, Left = 1, Top = 2, Right = 3 };

  std::string sprite;  // empty: a plain rectangle of the colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // 0..1, the part of a filled image that is drawn.
  float fillAmount() const { return fillAmount_; }
  // Limited to 0..1 (a progress bar can be given progress + 0.1); a value that is not a number reads as 0.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
