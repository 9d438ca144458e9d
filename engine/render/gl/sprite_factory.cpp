/*
 * Paints the UI's pictures from shapes at run time instead of loading them. A table gives each
 * sprite name a Recipe with a size, stretch borders and a paint function; makeSprite resolves the
 * name, allocates the enlarged image, wraps it in a Painter and runs that function. Inside a paint
 * function order matters: a later fill lies over earlier ones, and a cut clears what has been
 * painted so far, so holes come after the bodies they pierce. The table and the name list are
 * built on first use and then only read.
 */
#include "engine/render/gl/sprite_factory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/gl/sdf.h"
#include "engine/ui/sprite_names.h"

namespace engine::gl {
namespace {

using sdf::Painter;
using V = glm::vec2;
using C = glm::vec4;

constexpr float kPi = 3.14159265358979f;
// Recipes are sized for 1080p; drawing them at this multiple keeps edges sharp on 4K screens (mipmaps take
// care of smaller ones).
constexpr int kDetail = 2;
const C kWhite{1.0f};

C grey(float l, float a = 1.0f) {
  return {l, l, l, a};
}

// Counter-clockwise for positive degrees with y up: (1, 0) turned by 90 becomes (0, 1). To turn a
// shape, callers turn the sample point the opposite way.
V rotate(V p, float degrees) {
  float r = degrees * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct Recipe {
  int width;
  int height;
  glm::vec4 border;  // pixels
  std::function<void(Painter&)> paint;
  // The default turns a 48-pixel border into 24 canvas units.
  float units = 0.5f;  // canvas units a recipe pixel of a border covers
};

// ---- panels and plain shapes ----

void panel(Painter& g) {
  glm::vec2 e = g.extent();
  // Pulling the box in by a pixel leaves room for the antialiased edge. A shape unit is 64 recipe
  // pixels here, so the 0.68 corner takes about 44 of the border's 48 and the stretched middle
  // stays straight.
  g.fill([&](V p) { return sdf::roundedBox(p, V(0), e - g.pixel(), 0.68f); }, kWhite);
}

// The absolute distance less 0.08 keeps a band on both sides of the box's edge, 0.16 wide. Its
// outer corner radius is 0.6 + 0.08 = 0.68, the same as the filled panel's.
void panelOutline(Painter& g) {
  glm::vec2 e = g.extent();
  g.fill([&](V p) { return std::abs(sdf::roundedBox(p, V(0), e - 0.1f, 0.6f)) - 0.08f; }, kWhite);
}

void button(Painter& g) {
  glm::vec2 e = g.extent();
  // A darker lip under a lighter face, so a tinted button still reads as raised.
  g.fill([&](V p) { return sdf::roundedBox(p, V(0), e - g.pixel(), 0.7f); }, grey(0.62f));
  // The face spans -0.81 to 0.99 in height, which leaves about 0.18 of the lip showing at the
  // bottom. Its shade rises from 0.84 to 1 toward the top.
  g.fillShaded([&](V p) { return sdf::roundedBox(p, V(0, 0.09f), e - V(g.pixel(), 0.1f), 0.66f); },
               [](V p) { return grey(0.84f + 0.16f * (p.y + 1.0f) * 0.5f); });
  g.fill([&](V p) { return sdf::roundedBox(p, V(0, 0.55f), V(e.x - 0.25f, 0.22f), 0.2f); }, grey(1.0f, 0.35f),
         0.12f);
}

// A modal card: a soft drop shadow under a rounded face with a darker rim, so the face reads against any
// scene behind it while the image's colour still tints it. The shadow sits in the nine-slice margin.
void card(Painter& g) {
  glm::vec2 e = g.extent();
  // Margin and radius reach 0.66 units in, about 42 recipe pixels, and the shifts below add at
  // most 0.05, so the corners stay inside the 48-pixel border and are not stretched.
  const float margin = 0.16f, radius = 0.5f;
  const V half = e - V(margin);
  g.fill([&](V p) { return sdf::roundedBox(p, V(0, -0.05f), half, radius); }, C(0, 0, 0, 0.38f), 0.12f);
  g.fill([&](V p) { return sdf::roundedBox(p, V(0, 0.02f), half, radius); }, grey(0.78f));
  // Inset and radius shrink by the same 0.05, which keeps the corners concentric and the rim
  // equally wide all round.
  g.fill([&](V p) { return sdf::roundedBox(p, V(0, 0.02f), half - V(0.05f), radius - 0.05f); }, kWhite);
}

// A corner radius of half the height makes both ends semicircles. The pill and the small bar share
// it, since both are twice as wide as high.
void pill(Painter& g) {
  glm::vec2 e = g.extent();
  g.fill([&](V p) { return sdf::roundedBox(p, V(0), e - g.pixel(), e.y); }, kWhite);
}

void shadow(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0), V(0.55f), 0.4f); }, C(0, 0, 0, 0.55f), 0.6f);
}

void glow(Painter& g) {
  g.fillShaded([](V p) { return sdf::circle(p, V(0), 1.0f); },
               [](V p) {
                 // The picture's corners lie about 1.41 from the centre, where 1 - length is
                 // negative; without the clamp, pow with a fractional exponent would return NaN
                 // for them.
                 float t = std::clamp(1.0f - glm::length(p), 0.0f, 1.0f);
                 // Alpha reaches zero at the circle's edge, so no rim shows; halfway out it is 0.5
                 // to the power 1.6, about 0.33.
                 return grey(1.0f, std::pow(t, 1.6f));
               });
}

void circle(Painter& g) {
  g.fill([&](V p) { return sdf::circle(p, V(0), 1.0f - g.pixel()); }, kWhite);
}

void ring(Painter& g) {
  g.fill([](V p) { return sdf::ring(p, V(0), 0.86f, 0.12f); }, kWhite);
}

// Taking 0.08 off the distance grows the triangle by that much and rounds its corners, so the tip
// at 0.84 reaches 0.92. The plain triangle and the shark marker's dark backing share it.
float triangleUp(V p) {
  return sdf::triangle(p, V(0, 0.84f), V(0.8f, -0.66f), V(-0.8f, -0.66f)) - 0.08f;
}

void triangle(Painter& g) {
  g.fill(triangleUp, kWhite);
}

void square(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0), V(0.8f), 0.16f); }, kWhite);
}

void diamond(Painter& g) {
  const V pts[] = {{0, 0.9f}, {0.9f, 0}, {0, -0.9f}, {-0.9f, 0}};
  g.fill([&](V p) { return sdf::polygon(p, pts) - 0.05f; }, kWhite);
}

void flag(Painter& g) {
  g.fill([](V p) { return sdf::segment(p, V(-0.62f, -0.92f), V(-0.62f, 0.9f), 0.07f); }, grey(0.8f));
  const V pts[] = {{-0.56f, 0.88f}, {0.86f, 0.52f}, {-0.56f, 0.12f}};
  g.fill([&](V p) { return sdf::polygon(p, pts) - 0.03f; }, kWhite);
}

// ---- radar markers: each a different shape, so colour is never the only cue ----

void markerSpot(Painter& g) {
  g.fill([](V p) { return sdf::ring(p, V(0), 0.78f, 0.16f); }, kWhite);
  g.fill([](V p) { return sdf::circle(p, V(0), 0.34f); }, kWhite);
}

void markerShark(Painter& g) {
  g.fill(triangleUp, grey(0.25f));
  g.fill([](V p) { return sdf::triangle(p, V(0, 0.62f), V(0.55f, -0.48f), V(-0.55f, -0.48f)) - 0.04f; },
         kWhite);
}

void markerFinish(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0), V(0.9f), 0.12f); }, grey(0.2f));
  // A chequered flag: four by four squares.
  g.fillShaded([](V p) { return sdf::roundedBox(p, V(0), V(0.76f), 0.06f); },
               [](V p) {
                 // The board is 1.52 wide, four cells of 0.38. floor sends a point just past the
                 // left edge to cell -1, where a cast alone would give 0. At (-0.3, -0.7) the
                 // cells are 1 and 0, an odd sum, so the square is grey.
                 int cx = static_cast<int>(std::floor((p.x + 0.76f) / 0.38f));
                 int cy = static_cast<int>(std::floor((p.y + 0.76f) / 0.38f));
                 return (cx + cy) % 2 == 0 ? kWhite : grey(0.3f);
               });
}

void markerPlayer(Painter& g) {
  // A chevron pointing the way the boat heads (up on a heading-up radar).
  const V pts[] = {{0, 0.9f}, {0.72f, -0.78f}, {0, -0.38f}, {-0.72f, -0.78f}};
  // Growing the outline by 0.1 and then shrinking the face by 0.02 leaves a dark rim 0.12 wide
  // around the chevron.
  g.fill([&](V p) { return sdf::polygon(p, pts) - 0.1f; }, grey(0.25f));
  g.fill([&](V p) { return sdf::polygon(p, pts) + 0.02f; }, kWhite);
}

// ---- controls ----

void wheel(Painter& g) {
  g.fill([](V p) { return sdf::ring(p, V(0), 0.8f, 0.14f); }, grey(0.9f));
  for (int i = 0; i < 12; ++i) {
    // Twelve studs, 30 degrees apart, centred on the rim's outer edge at 0.94; with radius 0.055
    // they end at 0.995, just inside the picture.
    V c = 0.94f * V(std::cos(i * kPi / 6.0f), std::sin(i * kPi / 6.0f));
    g.fill([&](V p) { return sdf::circle(p, c, 0.055f); }, grey(0.9f));
  }
  g.fill([](V p) { return sdf::ring(p, V(0), 0.8f, 0.035f); }, grey(1.0f));
  for (float a : {90.0f, 210.0f, 330.0f}) {
    V end = 0.7f * V(std::cos(a * kPi / 180.0f), std::sin(a * kPi / 180.0f));
    g.fill([&](V p) { return sdf::segment(p, V(0), end, 0.075f); }, grey(0.8f));
  }
  g.fill([](V p) { return sdf::circle(p, V(0), 0.24f); }, grey(0.7f));
  g.fill([](V p) { return sdf::circle(p, V(0), 0.15f); }, grey(0.95f));
}

void lever(Painter& g) {
  glm::vec2 e = g.extent();
  // The picture is twice as high as wide, so e.y is 2: the capsule's ends are centred at 1.1 and
  // reach 1.96. Brightness falls from left to right.
  g.fillShaded([&](V p) { return sdf::segment(p, V(0, -e.y + 0.9f), V(0, e.y - 0.9f), 0.86f); },
               [](V p) { return grey(0.85f + 0.15f * std::clamp(-p.x, -1.0f, 1.0f)); });
  for (float y : {-0.45f, 0.0f, 0.45f})
    g.fill([&](V p) { return sdf::segment(p, V(-0.48f, y), V(0.48f, y), 0.07f); }, grey(0.6f));
}

void handle(Painter& g) {
  glm::vec2 e = g.extent();
  g.fillShaded([&](V p) { return sdf::roundedBox(p, V(0), e - g.pixel(), 0.9f); },
               [](V p) { return grey(0.85f + 0.15f * std::clamp(p.y, -1.0f, 1.0f)); });
  for (float x : {-0.45f, 0.0f, 0.45f})
    g.fill([&](V p) { return sdf::segment(p, V(x, -0.5f), V(x, 0.5f), 0.07f); }, grey(0.6f));
}

void sliderTrack(Painter& g) {
  glm::vec2 e = g.extent();
  g.fill([&](V p) { return sdf::segment(p, V(0, -e.y + 0.6f), V(0, e.y - 0.6f), 0.55f); }, grey(1.0f));
  g.fill([&](V p) { return sdf::segment(p, V(0, -e.y + 0.6f), V(0, e.y - 0.6f), 0.3f); }, grey(0.55f));
}

// One merged distance rather than two fills, so the overlap of shaft and head has no antialiased
// seam.
float arrowRight(V p) {
  float shaft = sdf::segment(p, V(-0.72f, 0), V(0.1f, 0), 0.16f);
  float head = sdf::triangle(p, V(-0.05f, 0.62f), V(0.8f, 0), V(-0.05f, -0.62f)) - 0.05f;
  return sdf::unite(shaft, head);
}

// The returned function outlives this call, so it holds degrees by value. Turning the point back
// turns the arrow forward: for 90, the point (0, 0.8) is looked up at (0.8, 0), the tip, so the
// arrow points up.
std::function<void(Painter&)> arrow(float degrees) {
  return
      [degrees](Painter& g) { g.fill([degrees](V p) { return arrowRight(rotate(p, -degrees)); }, kWhite); };
}

// ---- icons ----

void lock(Painter& g) {
  g.fill([](V p) { return sdf::arc(p, V(0, 0.22f), 0.42f, 0.11f, 0.0f, 180.0f); }, grey(0.8f));
  g.fill([](V p) { return sdf::segment(p, V(-0.42f, 0.22f), V(-0.42f, -0.1f), 0.11f); }, grey(0.8f));
  g.fill([](V p) { return sdf::segment(p, V(0.42f, 0.22f), V(0.42f, -0.1f), 0.11f); }, grey(0.8f));
  g.fill([](V p) { return sdf::roundedBox(p, V(0, -0.38f), V(0.7f, 0.52f), 0.16f); }, kWhite);
  // Cut after the body is filled; a later fill would close the keyhole again.
  g.cut([](V p) {
    return sdf::unite(sdf::circle(p, V(0, -0.26f), 0.13f),
                      sdf::triangle(p, V(0, -0.3f), V(0.11f, -0.66f), V(-0.11f, -0.66f)));
  });
}

// Carries its own gold colours, so it needs a white tint to look as painted.
void coin(Painter& g) {
  g.fill([&](V p) { return sdf::circle(p, V(0), 1.0f - g.pixel()); }, C(0.78f, 0.52f, 0.08f, 1));
  g.fill([](V p) { return sdf::circle(p, V(0), 0.8f); }, C(1.0f, 0.79f, 0.22f, 1));
  g.fill([](V p) { return sdf::star(p, V(0, -0.03f), 5, 0.5f, 0.22f); }, C(0.9f, 0.62f, 0.12f, 1));
  g.fill([](V p) { return sdf::ellipse(p, V(-0.32f, 0.42f), V(0.28f, 0.14f)); }, C(1, 1, 0.9f, 0.45f), 0.1f);
}

// The head is on the left. Tail and fin come first and the body covers their inner ends; the eye
// is cut last, through the body.
void fish(Painter& g) {
  g.fill([](V p) { return sdf::triangle(p, V(0.42f, 0), V(0.96f, 0.5f), V(0.96f, -0.5f)) - 0.03f; },
         grey(0.85f));
  g.fill([](V p) { return sdf::triangle(p, V(-0.3f, 0.3f), V(0.05f, 0.62f), V(0.2f, 0.28f)); }, grey(0.85f));
  g.fill([](V p) { return sdf::ellipse(p, V(-0.14f, 0), V(0.72f, 0.42f)); }, kWhite);
  g.fill([](V p) { return sdf::arc(p, V(-0.28f, 0), 0.34f, 0.035f, -50.0f, 50.0f); }, grey(0.7f));
  g.cut([](V p) { return sdf::circle(p, V(-0.56f, 0.1f), 0.08f); });
}

void anchor(Painter& g) {
  const C c = kWhite;
  g.fill([](V p) { return sdf::ring(p, V(0, 0.7f), 0.15f, 0.06f); }, c);
  g.fill([](V p) { return sdf::segment(p, V(0, 0.55f), V(0, -0.8f), 0.08f); }, c);
  g.fill([](V p) { return sdf::segment(p, V(-0.38f, 0.34f), V(0.38f, 0.34f), 0.07f); }, c);
  g.fill([](V p) { return sdf::arc(p, V(0, -0.2f), 0.62f, 0.08f, 195.0f, 345.0f); }, c);
  g.fill([](V p) { return sdf::triangle(p, V(-0.78f, 0.02f), V(-0.5f, -0.18f), V(-0.78f, -0.36f)); }, c);
  g.fill([](V p) { return sdf::triangle(p, V(0.78f, 0.02f), V(0.5f, -0.18f), V(0.78f, -0.36f)); }, c);
}

void anchorUp(Painter& g) {
  anchor(g);
  g.fill([](V p) { return sdf::segment(p, V(0.72f, 0.2f), V(0.72f, 0.8f), 0.07f); }, kWhite);
  g.fill([](V p) { return sdf::triangle(p, V(0.72f, 0.98f), V(0.94f, 0.66f), V(0.5f, 0.66f)); }, kWhite);
}

void horn(Painter& g) {
  const V bell[] = {{-0.72f, -0.16f}, {-0.72f, 0.16f}, {0.3f, 0.5f},
                    {0.72f, 0.78f},   {0.72f, -0.78f}, {0.3f, -0.5f}};
  g.fill([&](V p) { return sdf::polygon(p, bell); }, kWhite);
  g.fill([](V p) { return sdf::ellipse(p, V(0.74f, 0), V(0.14f, 0.78f)); }, grey(0.8f));
  g.fill([](V p) { return sdf::roundedBox(p, V(-0.82f, 0), V(0.12f, 0.24f), 0.06f); }, grey(0.85f));
}

void pause(Painter& g) {
  g.fill(
      [](V p) {
        return sdf::unite(sdf::roundedBox(p, V(-0.34f, 0), V(0.18f, 0.72f), 0.08f),
                          sdf::roundedBox(p, V(0.34f, 0), V(0.18f, 0.72f), 0.08f));
      },
      kWhite);
}

void play(Painter& g) {
  g.fill([](V p) { return sdf::triangle(p, V(-0.5f, 0.72f), V(0.78f, 0), V(-0.5f, -0.72f)) - 0.08f; },
         kWhite);
}

void star(Painter& g) {
  // Set 0.06 low because a five-pointed star reaches 0.98 up from its centre but only about 0.79
  // down.
  g.fill([](V p) { return sdf::star(p, V(0, -0.06f), 5, 0.98f, 0.42f) - 0.02f; }, kWhite);
}

void home(Painter& g) {
  g.fill([](V p) { return sdf::triangle(p, V(-0.92f, 0.02f), V(0, 0.86f), V(0.92f, 0.02f)) - 0.04f; },
         kWhite);
  g.fill([](V p) { return sdf::roundedBox(p, V(0, -0.42f), V(0.62f, 0.5f), 0.06f); }, kWhite);
  // The door reaches to -0.94, below the walls' end at -0.92, so no sill is left under it.
  g.cut([](V p) { return sdf::roundedBox(p, V(0, -0.62f), V(0.16f, 0.32f), 0.05f); });
}

void retry(Painter& g) {
  g.fill([](V p) { return sdf::arc(p, V(0), 0.6f, 0.14f, 70.0f, 340.0f); }, kWhite);
  // This is the arc's upper end, about (0.21, 0.56), not the arrow's point; the arrowhead is
  // placed around it and points right, into the arc's open quarter.
  V tip = 0.6f * V(std::cos(70.0f * kPi / 180.0f), std::sin(70.0f * kPi / 180.0f));
  g.fill(
      [&](V p) {
        return sdf::triangle(p, tip + V(0.02f, 0.36f), tip + V(0.45f, -0.08f), tip + V(0.02f, -0.36f));
      },
      kWhite);
}

void closeIcon(Painter& g) {
  g.fill(
      [](V p) {
        return sdf::unite(sdf::segment(p, V(-0.62f, -0.62f), V(0.62f, 0.62f), 0.15f),
                          sdf::segment(p, V(-0.62f, 0.62f), V(0.62f, -0.62f), 0.15f));
      },
      kWhite);
}

void check(Painter& g) {
  g.fill(
      [](V p) {
        return sdf::unite(sdf::segment(p, V(-0.7f, 0.02f), V(-0.22f, -0.48f), 0.15f),
                          sdf::segment(p, V(-0.22f, -0.48f), V(0.74f, 0.56f), 0.15f));
      },
      kWhite);
}

// Shared by both sound icons; it ends near x = 0 and leaves the right half free for the waves or
// the cross.
void speaker(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(-0.62f, 0), V(0.18f, 0.24f), 0.04f); }, kWhite);
  const V cone[] = {{-0.5f, 0.24f}, {-0.02f, 0.64f}, {-0.02f, -0.64f}, {-0.5f, -0.24f}};
  g.fill([&](V p) { return sdf::polygon(p, cone) - 0.03f; }, kWhite);
}

void soundOn(Painter& g) {
  speaker(g);
  g.fill([](V p) { return sdf::arc(p, V(-0.02f, 0), 0.36f, 0.07f, -45.0f, 45.0f); }, kWhite);
  g.fill([](V p) { return sdf::arc(p, V(-0.02f, 0), 0.66f, 0.07f, -48.0f, 48.0f); }, kWhite);
}

void soundOff(Painter& g) {
  speaker(g);
  g.fill(
      [](V p) {
        return sdf::unite(sdf::segment(p, V(0.3f, -0.3f), V(0.82f, 0.3f), 0.08f),
                          sdf::segment(p, V(0.3f, 0.3f), V(0.82f, -0.3f), 0.08f));
      },
      kWhite);
}

void shark(Painter& g) {
  g.fill([](V p) { return sdf::triangle(p, V(-0.2f, 0.18f), V(0.08f, 0.72f), V(0.26f, 0.14f)) - 0.02f; },
         kWhite);
  g.fill([](V p) { return sdf::triangle(p, V(0.66f, 0), V(0.98f, 0.46f), V(0.92f, -0.36f)) - 0.02f; },
         kWhite);
  g.fill([](V p) { return sdf::ellipse(p, V(-0.06f, -0.04f), V(0.82f, 0.26f)); }, kWhite);
  g.fill([](V p) { return sdf::triangle(p, V(-0.2f, -0.2f), V(0.05f, -0.5f), V(0.1f, -0.2f)); }, grey(0.85f));
  g.cut([](V p) { return sdf::circle(p, V(-0.6f, 0.02f), 0.05f); });
}

// The hub is painted last to cover the joint of the two halves. At the compass's scale of 0.72 the
// tip is at 0.62, clear of the longest ticks, which begin at 0.66.
void needleShape(Painter& g, float scale) {
  g.fill(
      [&](V p) { return sdf::triangle(p, V(0, 0.86f * scale), V(0.17f * scale, 0), V(-0.17f * scale, 0)); },
      C(0.9f, 0.22f, 0.2f, 1));
  g.fill(
      [&](V p) { return sdf::triangle(p, V(0, -0.86f * scale), V(0.17f * scale, 0), V(-0.17f * scale, 0)); },
      grey(0.92f));
  g.fill([&](V p) { return sdf::circle(p, V(0), 0.07f * scale); }, grey(0.4f));
}

void compass(Painter& g) {
  g.fill([](V p) { return sdf::circle(p, V(0), 0.97f); }, grey(0.15f, 0.55f));
  g.fill([](V p) { return sdf::ring(p, V(0), 0.9f, 0.05f); }, kWhite);
  for (int i = 0; i < 16; ++i) {
    float a = static_cast<float>(i) * kPi / 8.0f;
    V d(std::cos(a), std::sin(a));
    // Every fourth tick, at 0, 90, 180 and 270 degrees, starts farther in and so is longer.
    float inner = i % 4 == 0 ? 0.66f : 0.74f;
    g.fill([&](V p) { return sdf::segment(p, d * inner, d * 0.82f, 0.025f); }, grey(0.9f));
  }
  needleShape(g, 0.72f);
}

void needle(Painter& g) {
  needleShape(g, 1.0f);
}

void radar(Painter& g) {
  g.fill([&](V p) { return sdf::circle(p, V(0), 1.0f - g.pixel()); }, grey(1.0f, 0.82f));
  for (float r : {0.33f, 0.66f})
    g.fill([&](V p) { return sdf::ring(p, V(0), r, 0.012f); }, grey(0.55f, 0.9f));
  g.fill(
      [](V p) {
        return sdf::unite(sdf::segment(p, V(-0.97f, 0), V(0.97f, 0), 0.01f),
                          sdf::segment(p, V(0, -0.97f), V(0, 0.97f), 0.01f));
      },
      grey(0.55f, 0.9f));
  // The rim is painted after the cross, to cover the ends of its lines.
  g.fill([](V p) { return sdf::ring(p, V(0), 0.965f, 0.03f); }, grey(0.35f));
}

void video(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0), V(0.92f, 0.64f), 0.2f); }, kWhite);
  // A hole, not a dark triangle, so whatever lies behind the sprite shows through.
  g.cut([](V p) { return sdf::triangle(p, V(-0.22f, 0.34f), V(0.38f, 0), V(-0.22f, -0.34f)) - 0.03f; });
}

void gift(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0, -0.32f), V(0.72f, 0.56f), 0.06f); }, kWhite);
  g.fill([](V p) { return sdf::roundedBox(p, V(0, 0.34f), V(0.84f, 0.16f), 0.05f); }, kWhite);
  g.fill([](V p) { return sdf::roundedBox(p, V(0, -0.1f), V(0.13f, 0.8f), 0.0f); }, grey(0.6f));
  g.fill([](V p) { return sdf::ring(p, V(-0.22f, 0.62f), 0.16f, 0.06f); }, kWhite);
  g.fill([](V p) { return sdf::ring(p, V(0.22f, 0.62f), 0.16f, 0.06f); }, kWhite);
}

void heart(Painter& g) {
  g.fill(
      [](V p) {
        float a = sdf::circle(p, V(-0.38f, 0.3f), 0.42f);
        float b = sdf::circle(p, V(0.38f, 0.3f), 0.42f);
        float c = sdf::triangle(p, V(-0.78f, 0.16f), V(0.78f, 0.16f), V(0, -0.82f)) - 0.02f;
        return sdf::unite(sdf::unite(a, b), c);
      },
      kWhite);
}

void bolt(Painter& g) {
  const V pts[] = {{0.18f, 0.95f},  {-0.55f, -0.08f}, {-0.05f, -0.08f},
                   {-0.2f, -0.95f}, {0.55f, 0.1f},    {0.05f, 0.1f}};
  g.fill([&](V p) { return sdf::polygon(p, pts) - 0.02f; }, kWhite);
}

void gear(Painter& g) {
  g.fill(
      [](V p) {
        float d = sdf::circle(p, V(0), 0.64f);
        for (int i = 0; i < 8; ++i) {
          // Turning the point back by 45 degrees a step lets one upright tooth stand for all
          // eight. A tooth spans 0.52 to 0.92 from the centre, so its root is buried in the disc
          // of radius 0.64.
          V q = rotate(p, -45.0f * static_cast<float>(i));
          d = sdf::unite(d, sdf::roundedBox(q, V(0, 0.72f), V(0.14f, 0.2f), 0.04f));
        }
        return d;
      },
      kWhite);
  g.cut([](V p) { return sdf::circle(p, V(0), 0.26f); });
}

void question(Painter& g) {
  // At -60 degrees the hook ends at about (0.18, 0.03), where the stem begins, and equal thickness
  // hides the joint.
  g.fill([](V p) { return sdf::arc(p, V(0, 0.34f), 0.36f, 0.13f, -60.0f, 190.0f); }, kWhite);
  g.fill([](V p) { return sdf::segment(p, V(0.18f, 0.03f), V(0, -0.2f), 0.13f); }, kWhite);
  g.fill([](V p) { return sdf::circle(p, V(0, -0.66f), 0.15f); }, kWhite);
}

// The missing quarter makes turning visible when the sprite is rotated; a full ring would look
// still.
void spinner(Painter& g) {
  g.fill([](V p) { return sdf::arc(p, V(0), 0.74f, 0.14f, 0.0f, 270.0f); }, kWhite);
}

void calendar(Painter& g) {
  g.fill([](V p) { return sdf::roundedBox(p, V(0, -0.1f), V(0.84f, 0.76f), 0.14f); }, kWhite);
  g.fill([](V p) { return sdf::roundedBox(p, V(0, 0.5f), V(0.84f, 0.16f), 0.08f); }, grey(0.7f));
  for (float x : {-0.42f, 0.42f})
    g.fill([&](V p) { return sdf::segment(p, V(x, 0.58f), V(x, 0.9f), 0.07f); }, grey(0.85f));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      V at(-0.54f + 0.36f * static_cast<float>(c), 0.08f - 0.3f * static_cast<float>(r));
      g.cut([&](V p) { return sdf::roundedBox(p, at, V(0.1f, 0.09f), 0.03f); });
    }
}

void boat(Painter& g) {
  const V hull[] = {{-0.92f, -0.1f}, {0.92f, -0.1f}, {0.62f, -0.56f}, {-0.66f, -0.56f}};
  g.fill([&](V p) { return sdf::polygon(p, hull) - 0.02f; }, kWhite);
  g.fill([](V p) { return sdf::roundedBox(p, V(-0.18f, 0.16f), V(0.34f, 0.22f), 0.06f); }, grey(0.85f));
  g.fill([](V p) { return sdf::segment(p, V(0.36f, -0.1f), V(0.36f, 0.86f), 0.05f); }, grey(0.85f));
  g.fill([](V p) { return sdf::triangle(p, V(0.41f, 0.82f), V(0.8f, 0.36f), V(0.41f, 0.1f)); }, kWhite);
}

void luckyWheel(Painter& g) {
  g.fillShaded([](V p) { return sdf::circle(p, V(0), 0.92f); },
               [](V p) {
                 // Adding pi moves the angle to 0 to 2 pi, so the cast, which rounds toward zero,
                 // cannot merge the two sectors beside angle 0. A sector boundary points straight
                 // up here, where prizeWheel has a sector's centre.
                 float a = std::atan2(p.y, p.x) + kPi;
                 int sector = static_cast<int>(a / (kPi / 4.0f));
                 return sector % 2 == 0 ? kWhite : grey(0.72f);
               });
  g.fill([](V p) { return sdf::ring(p, V(0), 0.93f, 0.06f); }, grey(0.45f));
  g.fill([](V p) { return sdf::circle(p, V(0), 0.16f); }, grey(0.45f));
}

// Eight prize segments, the first centred straight up and the rest every 45 degrees, light and dark in turn,
// with a rim, studs between the segments and a hub.
void prizeWheel(Painter& g) {
  auto sector = [](V p) {
    // Sector 0 covers 67.5 to 112.5 degrees and the numbers rise counter-clockwise. Straight up, a
    // = 90 gives 742.5, then 22.5 after fmod and sector 0; a = 0 gives 292.5 and sector 6. The 720
    // keeps the sum positive, since fmod keeps a negative sign.
    const float a = std::atan2(p.y, p.x) * 180.0f / kPi;  // -180..180, counter-clockwise from +x
    return static_cast<int>(std::floor(std::fmod(a - 90.0f + 22.5f + 720.0f, 360.0f) / 45.0f));
  };
  g.fillShaded([](V p) { return sdf::circle(p, V(0), 0.9f); },
               [&](V p) { return sector(p) % 2 == 0 ? kWhite : grey(0.7f); });
  for (int k = 0; k < 8; ++k) {
    // The sector boundaries: 112.5 degrees and every 45 from there, matching the 22.5 shift in
    // sector.
    const float a = (90.0f + 22.5f + 45.0f * static_cast<float>(k)) * kPi / 180.0f;
    const V d(std::cos(a), std::sin(a));
    g.fill([&](V p) { return sdf::segment(p, d * 0.2f, d * 0.88f, 0.012f); }, grey(1.0f));
    g.fill([&](V p) { return sdf::circle(p, d * 0.95f, 0.03f); }, grey(1.0f));
  }
  g.fill([](V p) { return sdf::ring(p, V(0), 0.95f, 0.05f); }, grey(0.45f));
  g.fill([](V p) { return sdf::circle(p, V(0), 0.17f); }, grey(0.45f));
  g.fill([](V p) { return sdf::circle(p, V(0), 0.1f); }, grey(0.95f));
}

void plus(Painter& g) {
  g.fill(
      [](V p) {
        return sdf::unite(sdf::segment(p, V(-0.66f, 0), V(0.66f, 0), 0.15f),
                          sdf::segment(p, V(0, -0.66f), V(0, 0.66f), 0.15f));
      },
      kWhite);
}

void minus(Painter& g) {
  g.fill([](V p) { return sdf::segment(p, V(-0.66f, 0), V(0.66f, 0), 0.15f); }, kWhite);
}

// The local static is initialised once even when several threads arrive together. A key must be
// spelled as canonicalSpriteName returns it, because makeSprite looks it up with at. A repeated
// key would silently replace the earlier recipe.
const std::map<std::string, Recipe, std::less<>>& recipes() {
  static const std::map<std::string, Recipe, std::less<>> table = [] {
    const glm::vec4 none(0.0f);
    // 48 pixels on each side of 128 leave a 32-pixel middle to stretch.
    const glm::vec4 panelBorder(48.0f);
    std::map<std::string, Recipe, std::less<>> t;
    t["panel"] = {128, 128, panelBorder, panel};
    t["panel_outline"] = {128, 128, panelBorder, panelOutline};
    t["button"] = {128, 128, panelBorder, button};
    t["card"] = {128, 128, panelBorder, card};
    // Borders of 55 units: bars and counters up to 110 units high keep fully round ends.
    t["pill"] = {256, 128, glm::vec4(63.0f), pill, 55.0f / 63.0f};
    // Borders of 15 on a height of 32 leave two rows to stretch and keep nearly all of the round
    // ends; they come to 7.5 canvas units.
    t["bar"] = {64, 32, glm::vec4(15.0f), pill};
    // Nearly everything is border, with 8 pixels left in the middle, so the blur keeps its width
    // when the shadow is stretched.
    t["shadow"] = {128, 128, glm::vec4(60.0f), shadow};
    t["glow"] = {128, 128, none, glow};
    t["circle"] = {128, 128, none, circle};
    t["dot"] = {64, 64, none, circle};
    t["ring"] = {128, 128, none, ring};
    t["triangle"] = {128, 128, none, triangle};
    t["square"] = {128, 128, none, square};
    t["diamond"] = {128, 128, none, diamond};
    t["flag"] = {128, 128, none, flag};
    t["marker_spot"] = {96, 96, none, markerSpot};
    t["marker_shark"] = {96, 96, none, markerShark};
    t["marker_finish"] = {96, 96, none, markerFinish};
    t["marker_player"] = {96, 96, none, markerPlayer};
    t["wheel"] = {256, 256, none, wheel};
    t["lever"] = {64, 128, none, lever};
    t["handle"] = {128, 64, none, handle};
    // 32 pixels are one shape unit in a picture 64 wide, so a rounded end, which curves over the
    // last 0.6 units, lies inside its border.
    t["slider_track"] = {64, 256, glm::vec4(0.0f, 32.0f, 0.0f, 32.0f), sliderTrack};
    t["arrow_right"] = {128, 128, none, arrow(0.0f)};
    t["arrow_up"] = {128, 128, none, arrow(90.0f)};
    t["arrow_left"] = {128, 128, none, arrow(180.0f)};
    t["arrow_down"] = {128, 128, none, arrow(270.0f)};
    t["lock"] = {128, 128, none, lock};
    t["coin"] = {128, 128, none, coin};
    t["fish"] = {128, 128, none, fish};
    t["anchor"] = {128, 128, none, anchor};
    t["anchor_up"] = {128, 128, none, anchorUp};
    t["horn"] = {128, 128, none, horn};
    t["pause"] = {128, 128, none, pause};
    t["play"] = {128, 128, none, play};
    t["star"] = {128, 128, none, star};
    t["home"] = {128, 128, none, home};
    t["retry"] = {128, 128, none, retry};
    t["close"] = {128, 128, none, closeIcon};
    t["check"] = {128, 128, none, check};
    t["sound_on"] = {128, 128, none, soundOn};
    t["sound_off"] = {128, 128, none, soundOff};
    t["shark"] = {128, 128, none, shark};
    t["compass"] = {256, 256, none, compass};
    t["needle"] = {128, 128, none, needle};
    t["radar"] = {256, 256, none, radar};
    t["video"] = {128, 128, none, video};
    t["gift"] = {128, 128, none, gift};
    t["heart"] = {128, 128, none, heart};
    t["bolt"] = {128, 128, none, bolt};
    t["gear"] = {128, 128, none, gear};
    t["question"] = {128, 128, none, question};
    t["spinner"] = {128, 128, none, spinner};
    t["calendar"] = {128, 128, none, calendar};
    t["boat"] = {128, 128, none, boat};
    t["lucky_wheel"] = {256, 256, none, luckyWheel};
    t["prize_wheel"] = {256, 256, none, prizeWheel};
    t["plus"] = {128, 128, none, plus};
    t["minus"] = {128, 128, none, minus};
    return t;
  }();
  return table;
}

}  // namespace

// Returns a picture for an unknown name too: an empty canonical name clears known and selects the
// panel, so callers must test known to notice a wrong name.
Sprite makeSprite(std::string_view name) {
  std::string canonical = canonicalSpriteName(name);
  Sprite s;
  s.known = !canonical.empty();
  s.name = s.known ? canonical : "panel";
  // Refers into the static table, so nothing is copied. at throws std::out_of_range if a canonical
  // name has no recipe.
  const Recipe& r = recipes().at(s.name);
  s.image = RgbaImage(r.width * kDetail, r.height * kDetail);
  // Borders grow with the image and unitsPerPixel shrinks by the same factor, so their canvas size
  // stays put: a 48-pixel border becomes 96 pixels at 0.25 units, still 24.
  s.border = r.border * static_cast<float>(kDetail);
  s.unitsPerPixel = r.units / static_cast<float>(kDetail);
  // The painter keeps a reference to s.image, so the image must have its final size before this.
  Painter painter(s.image);
  r.paint(painter);
  return s;
}

// Takes its names from the table's keys, so a new recipe appears here by itself, in the map's
// sorted order. The list is static, and the returned reference stays valid after the call.
const std::vector<std::string>& drawnSpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [n, r] : recipes()) v.push_back(n);
    return v;
  }();
  return names;
}

}  // namespace engine::gl
