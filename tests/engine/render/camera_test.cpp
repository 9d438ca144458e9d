/*
 * Checks how a camera turns world points into viewport and screen points and back, builds rays
 * from screen points, and guards its settings. The fixture hands the world a 1920 by 1080 screen,
 * and camera() adds a posed camera object to that world for the tests to question. Results carry x
 * to the right, y up from the bottom, and the distance along the camera's forward axis in z. The
 * last tests cover the lookup of the main camera, which depends on tags, on active state and on
 * the order in which objects were created.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/math/math.h"

using engine::Camera;

namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    screen.setSize(1920, 1080);
    world.services().screen = &screen;
  }
  // Each call adds one more camera and keeps the earlier ones, so loops over poses pile cameras up
  // in the world. Tests that look up the main camera depend on this creation order.
  Camera& camera(const glm::vec3& position = glm::vec3(0.0f), const glm::vec3& euler = glm::vec3(0.0f)) {
    auto& o = world.createObject("Camera");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
  // Declared before the world, which holds a pointer to it, so the screen is destroyed after the
  // world.
  engine::Screen screen;
  engine::World world;
};

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
};
// The pitch of 90 degrees matters because forward is then parallel to world up, where a view built
// from a fixed up vector has no defined heading.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},      {{5, 2, -3}, {0, 90, 0}},
    {{-4, 10, 7}, {35, 200, 0}}, {{1, 1, 1}, {90, 0, 0}},  // the minimap: straight down
    {{0, 3, 0}, {10, 45, 30}},
};

}  // namespace

TEST_F(CameraTest, PointStraightAheadIsTheScreenCentre) {
  for (bool ortho : {false, true}) {
    for (const Pose& pose : kPoses) {
      Camera& cam = camera(pose.position, pose.euler);
      cam.setOrthographic(ortho);
      const glm::vec3 ahead = pose.position + cam.transform().forward() * 12.0f;
      // The depth is the 12 units walked along forward, in both projections. The tolerance here is
      // in pixels; the viewport check below works in fractions of the picture and so needs a much
      // smaller one.
      expectNear(cam.worldToScreenPoint(ahead), {960, 540, 12}, 1e-2f);
      expectNear(cam.worldToViewportPoint(ahead), {0.5f, 0.5f, 12}, 1e-5f);
    }
  }
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheVerticalFieldOfView) {
  Camera& cam = camera();
  cam.setFieldOfView(60.0f);
  // Half the visible height at distance 10 is tan(30) * 10, about 5.77 units, which must land on
  // the top edge. The horizontal half is 16/9 of that, about 10.26, and must land on the right
  // edge.
  const float half = std::tan(glm::radians(30.0f)) * 10.0f;
  expectNear(cam.worldToScreenPoint({0, half, 10}), {960, 1080, 10}, 1e-2f);
  expectNear(cam.worldToScreenPoint({half * 16.0f / 9.0f, 0, 10}), {1920, 540, 10}, 1e-2f);
  // x right, y up: a point up and to the right lands up and to the right.
  const glm::vec3 s = cam.worldToScreenPoint({1, 1, 10});
  EXPECT_GT(s.x, 960.0f);
  EXPECT_GT(s.y, 540.0f);
  // A point behind the camera still gets coordinates, so the sign of z is what tells it from a
  // visible one.
  EXPECT_LT(cam.worldToViewportPoint({0, 0, -5}).z, 0.0f);  // behind
}

TEST_F(CameraTest, OrthographicSizeMapsWorldUnitsToPixels) {
  Camera& cam = camera({0, 10, 0}, {90, 0, 0});  // looking down, like the minimap
  cam.setOrthographic(true);
  cam.setOrthographicSize(20.0f);  // 40 world units over 1080 pixels
  // The orthographic size is half the visible height, which gives 27 pixels per unit: x = 10 lands
  // at 960 + 270 = 1230, and z = -20 lands on the bottom edge.
  const float perUnit = 1080.0f / 40.0f;
  // Looking down with no heading, screen right is world +x and screen up is world +z.
  expectNear(cam.worldToScreenPoint({10, 0, 0}), {960 + 10 * perUnit, 540, 10}, 1e-2f);
  expectNear(cam.worldToScreenPoint({0, 0, -20}), {960, 0, 10}, 1e-2f);
  // This point is 5 units up, so only 5 below the camera: its depth is 5, while its offset stays 5
  // * 27 = 135 pixels.
  expectNear(cam.worldToScreenPoint({0, 5, 5}), {960, 540 + 5 * perUnit, 5}, 1e-2f);  // depth does not scale
}

TEST_F(CameraTest, TargetTextureSetsAspectAndPixels) {
  Camera& cam = camera({0, 10, 0}, {90, 0, 0});
  cam.setOrthographic(true);
  cam.setOrthographicSize(20.0f);
  // The texture replaces the screen as the source of both aspect and pixel size. With a half
  // height of 20 and an aspect of 2 the half width is 40, so (40, 20) is the corner at pixel (256,
  // 128).
  cam.setTargetTexture("Minimap", 256, 128);
  EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
  expectNear(cam.worldToScreenPoint({40, 0, 20}), {256, 128, 10}, 1e-3f);  // the texture's top right
  cam.clearTargetTexture();
  EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
  // Without a screen service the default size stands in.
  world.services().screen = nullptr;
  EXPECT_EQ(cam.targetSize(), glm::vec2(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
}

TEST_F(CameraTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
  Camera& cam = camera();
  // The right half and lower half of the screen: x runs from 960 to 1920 and y from 0 to 540, so
  // the centre is (1440, 270). Both sides are halved, so the aspect does not change.
  cam.setRect({0.5f, 0.0f, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
  expectNear(cam.worldToScreenPoint({0, 0, 10}), {1440, 270, 10}, 1e-2f);
  // In x, 0.75 to 1.75 is cut at 1 and leaves a width of 0.25; in y, -1 to 2 is cut to 0 to 1.
  cam.setRect({0.75f, -1.0f, 1.0f, 3.0f});  // clipped to the screen
  EXPECT_FLOAT_EQ(cam.rect().width, 0.25f);
  EXPECT_FLOAT_EQ(cam.rect().height, 1.0f);
  // Starting at the right edge, this rectangle has no width left after clipping, so it is refused.
  EXPECT_THROW(cam.setRect({1.0f, 0.0f, 0.5f, 0.5f}), std::invalid_argument);
}

TEST_F(CameraTest, ScreenPointToRayThroughTheCentreIsForward) {
  for (bool ortho : {false, true}) {
    for (const Pose& pose : kPoses) {
      Camera& cam = camera(pose.position, pose.euler);
      cam.setOrthographic(ortho);
      const engine::Ray ray = cam.screenPointToRay({960, 540});
      expectNear(ray.direction, cam.transform().forward(), 1e-5f);
      // Rays start on the near plane, not at the camera's position, in both projections.
      expectNear(ray.origin, pose.position + cam.transform().forward() * cam.nearClip(), 1e-4f);
    }
  }
  // Off centre, a perspective ray passes through the world point that projects there.
  Camera& cam = camera({2, 1, 0}, {0, 30, 0});
  const glm::vec3 target(5, 3, 14);
  const glm::vec3 s = cam.worldToScreenPoint(target);
  const engine::Ray ray = cam.screenPointToRay({s.x, s.y});
  // The dot product gives the distance to the ray's closest point to the target, so a ray that
  // misses shows up as the gap between the two.
  const float along = glm::dot(target - ray.origin, ray.direction);
  expectNear(ray.pointAt(along), target, 1e-3f);
}

TEST_F(CameraTest, ViewportAndWorldPointsRoundTrip) {
  for (bool ortho : {false, true}) {
    Camera& cam = camera({3, 4, -2}, {20, 70, 5});
    cam.setOrthographic(ortho);
    // The last point lies outside the picture: the conversions must not clamp to the visible
    // range.
    for (const glm::vec3& v :
         {glm::vec3(0.5f, 0.5f, 10), glm::vec3(0.1f, 0.9f, 3), glm::vec3(1.2f, -0.3f, 50)}) {
      const glm::vec3 w = cam.viewportToWorldPoint(v);
      expectNear(cam.worldToViewportPoint(w), v, 1e-3f);
      const glm::vec3 s = cam.viewportToScreenPoint(v);
      // Going through screen space must reach the same world point as the direct way from the
      // viewport.
      expectNear(cam.screenToWorldPoint(s), w, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ProjectionIsTheOpenGlOneBehindAMirror) {
  Camera& cam = camera({1, 2, 3}, {10, 20, 0});
  cam.setClipPlanes(0.5f, 200.0f);
  const glm::mat4 gl = glm::perspectiveRH_NO(glm::radians(60.0f), cam.aspect(), 0.5f, 200.0f);
  const glm::mat4 p = cam.projectionMatrix();
  // The right-hand matrix acts on a point first. It takes camera space, which looks along +z, to
  // the OpenGL eye space that perspectiveRH_NO expects, which looks along -z.
  const glm::mat4 expected = gl * Camera::glEyeFromCamera();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(p[c][r], expected[c][r], 1e-5f);
  // The near plane lands at depth -1 and the far plane at +1, as OpenGL clips.
  auto ndcDepth = [&](float distance) {
    const glm::vec4 clip =
        cam.worldToClip() * glm::vec4(cam.transform().position() + cam.transform().forward() * distance, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f);
  EXPECT_NEAR(ndcDepth(200.0f), 1.0f, 1e-3f);
}

TEST_F(CameraTest, RefusesSettingsThatCannotProject) {
  Camera& cam = camera();
  EXPECT_THROW(cam.setFieldOfView(0.0f), std::invalid_argument);
  // The field of view must lie strictly between 0 and 180 degrees: at 180 the tangent of the half
  // angle has no finite value.
  EXPECT_THROW(cam.setFieldOfView(180.0f), std::invalid_argument);
  EXPECT_THROW(cam.setOrthographicSize(0.0f), std::invalid_argument);
  EXPECT_THROW(cam.setClipPlanes(0.0f, 10.0f), std::invalid_argument);
  EXPECT_THROW(cam.setFarClip(0.1f), std::invalid_argument);
  EXPECT_THROW(cam.setTargetTexture("Minimap", 0, 64), std::invalid_argument);
  EXPECT_THROW(cam.setTargetTexture("", 64, 64), std::invalid_argument);
  // These read the values back after the refusals above, so a setter has to check before it stores
  // anything.
  EXPECT_FLOAT_EQ(cam.fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(cam.farClip(), 1000.0f);
  EXPECT_FALSE(cam.drawsToTexture());
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
  Camera& cam = camera();
  cam.setCullingMask(1u << 5);
  EXPECT_TRUE(cam.drawsLayer(5));
  EXPECT_FALSE(cam.drawsLayer(0));
  // Layers 32 and -1 have no bit in a 32-bit mask, and shifting by such amounts is undefined in
  // C++, so they must simply count as not drawn.
  EXPECT_FALSE(cam.drawsLayer(32));
  EXPECT_FALSE(cam.drawsLayer(-1));
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& untagged = camera();
  Camera& hidden = camera();
  hidden.object().setTag("MainCamera");
  hidden.object().setActive(false);
  Camera& off = camera();
  off.object().setTag("MainCamera");
  off.setEnabled(false);
  Camera& mainCam = camera();
  mainCam.object().setTag("MainCamera");
  Camera& later = camera();
  later.object().setTag("MainCamera");
  (void)untagged;

  // The untagged camera, the one on an inactive object and the disabled one are passed over. Of
  // the two left, the one created first wins.
  EXPECT_EQ(Camera::main(world), &mainCam);
  // Once active again, this camera wins because it was created before mainCam.
  hidden.object().setActive(true);
  EXPECT_EQ(Camera::main(world), &hidden);
  world.destroy(hidden.object());
  EXPECT_EQ(Camera::main(world), &mainCam);  // destroyed this frame: gone from lookups at once
}

TEST_F(CameraTest, MainIsRightStraightAfterASceneLoad) {
  world.scenes().add("A", [](engine::World& w) {
    auto& o = w.createObject("Cam A");
    o.setTag("MainCamera");
    o.addComponent<Camera>().setDepth(1.0f);
  });
  world.scenes().add("B", [](engine::World& w) {
    auto& o = w.createObject("Cam B");
    o.setTag("MainCamera");
    o.addComponent<Camera>().setDepth(2.0f);
  });
  ASSERT_TRUE(world.loadSceneNow("A"));
  ASSERT_NE(Camera::main(world), nullptr);
  EXPECT_EQ(Camera::main(world)->object().name(), "Cam A");
  world.loadScene("B");
  // A frame runs between the request for scene B and the lookup. An answer remembered from scene A
  // would show up here as the wrong name.
  world.frame(1.0f / 60.0f);
  ASSERT_NE(Camera::main(world), nullptr);
  EXPECT_EQ(Camera::main(world)->object().name(), "Cam B");
}
