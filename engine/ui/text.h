#pragma once
// A text label. The text is UTF-8 of any script (Chinese included) and is stored as given; the renderer
// shapes and draws it with a font that has the glyphs.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  std::string text;
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
};

}  // namespace engine
