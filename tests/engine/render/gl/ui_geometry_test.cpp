#include "engine/render/gl/ui_geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;
using engine::Rect;
using engine::gl::UiVertex;
using M = Image::FillMethod;
using O = Image::FillOrigin;

glm::vec2 centroid(const std::vector<UiVertex>& t) {
  glm::vec2 sum(0.0f);
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    glm::vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
    float w = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    sum += w * (a + b + c) / 3.0f;
    area += w;
  }
  return area > 0 ? sum / area : glm::vec2(0.0f);
}

// A fill covers its amount of the rect, on the side the origin and direction say.
TEST(UiGeometry, FillsCoverTheirAmountOnTheRightSide) {
  const Rect square{-50, -50, 100, 100};
  const struct {
    M method;
    O origin;
    bool clockwise;
    float amount;
    float share;     // of the rect's area
    glm::vec2 side;  // sign of the filled part's centroid (0: centred on that axis)
  } cases[] = {
      {M::Horizontal, O::Left, true, 0.3f, 0.3f, {-1, 0}},
      {M::Horizontal, O::Right, true, 0.3f, 0.3f, {1, 0}},
      {M::Vertical, O::Bottom, true, 0.6f, 0.6f, {0, -1}},
      {M::Vertical, O::Top, true, 0.25f, 0.25f, {0, 1}},
      {M::Radial360, O::Bottom, true, 0.25f, 0.25f, {-1, -1}},  // down, then round to the left
      {M::Radial360, O::Bottom, false, 0.25f, 0.25f, {1, -1}},
      {M::Radial360, O::Top, true, 0.5f, 0.5f, {1, 0}},
      {M::Radial360, O::Left, true, 1.0f, 1.0f, {0, 0}},
      {M::Radial180, O::Bottom, true, 0.5f, 0.5f, {-1, 0}},  // from the left edge over the top
      {M::Radial180, O::Bottom, false, 0.5f, 0.5f, {1, 0}},
      {M::Radial90, O::Bottom, true, 0.5f, 0.5f, {-1, 1}},  // corner bottom-left, starting upward
      {M::Radial90, O::Bottom, false, 0.5f, 0.5f, {1, -1}},
      {M::Radial90, O::Top, true, 1.0f, 1.0f, {0, 0}},
      {M::Radial360, O::Right, true, 0.0f, 0.0f, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                    << static_cast<int>(c.origin) << " clockwise " << c.clockwise
                                    << " amount " << c.amount);
    std::vector<UiVertex> t;
    engine::gl::appendFilled(t, square, c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(engine::gl::coveredArea(t), c.share * 100.0f * 100.0f, 1.0f);
    glm::vec2 m = centroid(t);
    for (int axis = 0; axis < 2; ++axis) {
      if (c.side[axis] > 0) EXPECT_GT(m[axis], 1.0f);
      if (c.side[axis] < 0) EXPECT_LT(m[axis], -1.0f);
      if (c.side[axis] == 0 && c.share > 0.0f) EXPECT_NEAR(m[axis], 0.0f, 1.0f);
    }
  }
}

TEST(UiGeometry, FillUvsFollowThePositions) {
  std::vector<UiVertex> t;
  engine::gl::appendFilled(t, {10, 20, 200, 100}, M::Radial360, O::Bottom, true, 0.7f);
  ASSERT_FALSE(t.empty());
  for (const UiVertex& v : t) {
    EXPECT_NEAR(v.uv.x, (v.position.x - 10.0f) / 200.0f, 1e-4f);
    EXPECT_NEAR(v.uv.y, (v.position.y - 20.0f) / 100.0f, 1e-4f);
  }
}

TEST(UiGeometry, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
  std::vector<UiVertex> t;
  engine::gl::appendSliced(t, {0, 0, 300, 100}, {20, 20, 20, 20}, {0.25f, 0.25f, 0.25f, 0.25f});
  EXPECT_EQ(t.size(), 9u * 6u);
  EXPECT_NEAR(engine::gl::coveredArea(t), 300.0f * 100.0f, 0.5f);
  // The bottom-left corner piece is exactly the border, with the sprite's corner.
  EXPECT_EQ(t[2].position, glm::vec2(20, 20));
  EXPECT_EQ(t[2].uv, glm::vec2(0.25f, 0.25f));

  t.clear();
  engine::gl::appendSliced(t, {0, 0, 30, 30}, {20, 20, 20, 20}, {0.25f, 0.25f, 0.25f, 0.25f});
  EXPECT_NEAR(engine::gl::coveredArea(t), 900.0f, 0.5f);
  EXPECT_EQ(t[2].position, glm::vec2(15, 15));  // the borders meet in the middle instead of overlapping

  // A thin bar: the corners shrink alike in both directions, so its ends stay round, not squashed.
  t.clear();
  engine::gl::appendSliced(t, {0, 0, 300, 20}, {20, 20, 20, 20}, {0.25f, 0.25f, 0.25f, 0.25f});
  EXPECT_NEAR(engine::gl::coveredArea(t), 300.0f * 20.0f, 0.5f);
  EXPECT_EQ(t[2].position, glm::vec2(10, 10));
}

TEST(UiGeometry, TilesRepeatAndTheLastOnesAreCut) {
  std::vector<UiVertex> t;
  engine::gl::appendTiled(t, {0, 0, 250, 100}, {100, 100});
  EXPECT_EQ(t.size(), 3u * 6u);
  EXPECT_NEAR(engine::gl::coveredArea(t), 250.0f * 100.0f, 0.5f);
  EXPECT_FLOAT_EQ(t.back().uv.x, 0.5f);  // the last tile shows half the sprite
}

TEST(UiGeometry, PreservedAspectFitsInside) {
  Rect r = engine::gl::fitAspect({0, 0, 200, 100}, 1.0f);
  EXPECT_EQ(r, (Rect{50, 0, 100, 100}));
  r = engine::gl::fitAspect({0, 0, 100, 200}, 2.0f);
  EXPECT_EQ(r, (Rect{0, 75, 100, 50}));
}

}  // namespace
