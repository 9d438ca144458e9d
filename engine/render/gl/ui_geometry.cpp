#include "engine/render/gl/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

// The point where the ray from `c` at `angle` (radians) leaves the rect.
glm::vec2 rayToRect(const Rect& r, glm::vec2 c, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  return c + d * std::max(t, 0.0f);
}

glm::vec2 uvOf(const Rect& r, glm::vec2 p) {
  return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f};
}

// A fan from `c` over the angles [from, to] (radians, from < to), walking the rect's corners in between.
void appendFan(std::vector<UiVertex>& out, const Rect& r, glm::vec2 c, float from, float to) {
  if (to - from <= 1e-6f) return;
  std::vector<float> angles{from};
  // Corner directions seen from c; every one strictly inside the range bends the outline.
  const glm::vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  std::vector<float> bends;
  for (glm::vec2 k : corners) {
    glm::vec2 d = k - c;
    if (glm::length(d) < 1e-6f) continue;
    float a = std::atan2(d.y, d.x);
    for (float turn = -4.0f * kPi; turn <= 4.0f * kPi; turn += 2.0f * kPi)
      if (a + turn > from && a + turn < to) bends.push_back(a + turn);
  }
  std::sort(bends.begin(), bends.end());
  angles.insert(angles.end(), bends.begin(), bends.end());
  angles.push_back(to);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 a = rayToRect(r, c, angles[i]);
    glm::vec2 b = rayToRect(r, c, angles[i + 1]);
    out.push_back({c, uvOf(r, c)});
    out.push_back({a, uvOf(r, a)});
    out.push_back({b, uvOf(r, b)});
  }
}

}  // namespace

void appendQuad(std::vector<UiVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  out.push_back({p0, uv0});
  out.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}});
  out.push_back({p1, uv1});
  out.push_back({p0, uv0});
  out.push_back({p1, uv1});
  out.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}});
}

Rect fitAspect(const Rect& r, float aspect) {
  if (aspect <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void appendSliced(std::vector<UiVertex>& out, const Rect& r, glm::vec4 b, glm::vec4 uvb) {
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  // One factor for both axes, so a rounded corner stays round (a thin pill keeps half-circle ends).
  const float fit = std::min((b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f,
                             (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f);
  const float sx = fit, sy = fit;
  const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
  const float us[4] = {0.0f, uvb.x, 1.0f - uvb.z, 1.0f};
  const float vs[4] = {0.0f, uvb.y, 1.0f - uvb.w, 1.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      appendQuad(out, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
}

void appendTiled(std::vector<UiVertex>& out, const Rect& r, glm::vec2 tile) {
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  if (tile.x < r.width * 0.01f || tile.y < r.height * 0.01f) {
    appendQuad(out, r.min(), r.max(), {0, 0}, {1, 1});
    return;
  }
  for (float y = r.y; y < r.y + r.height - 1e-4f; y += tile.y)
    for (float x = r.x; x < r.x + r.width - 1e-4f; x += tile.x) {
      glm::vec2 p1(std::min(x + tile.x, r.x + r.width), std::min(y + tile.y, r.y + r.height));
      appendQuad(out, {x, y}, p1, {0, 0}, {(p1.x - x) / tile.x, (p1.y - y) / tile.y});
    }
}

void appendFilled(std::vector<UiVertex>& out, const Rect& r, Image::FillMethod method,
                  Image::FillOrigin origin, bool clockwise, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  if (method == M::Horizontal) {
    float w = r.width * amount;
    float x0 = origin == O::Right ? r.x + r.width - w : r.x;
    glm::vec2 p0(x0, r.y), p1(x0 + w, r.y + r.height);
    appendQuad(out, p0, p1, uvOf(r, p0), uvOf(r, p1));
    return;
  }
  if (method == M::Vertical) {
    float h = r.height * amount;
    float y0 = origin == O::Top ? r.y + r.height - h : r.y;
    glm::vec2 p0(r.x, y0), p1(r.x + r.width, y0 + h);
    appendQuad(out, p0, p1, uvOf(r, p0), uvOf(r, p1));
    return;
  }

  // Radial fills: a centre, the angular range the full fill covers (counter-clockwise from `low`), and the
  // end the sweep starts at. Clockwise starts at the range's counter-clockwise end.
  glm::vec2 centre = r.centre();
  float low = 0.0f, span = 2.0f * kPi;
  const float q = kPi / 2.0f;
  const int o = static_cast<int>(origin);
  if (method == M::Radial90) {
    const glm::vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    centre = corners[o];
    const float lows[4] = {0.0f, -q, -2.0f * q, q};  // the quarter that lies inside the rect
    low = lows[o];
    span = q;
  } else if (method == M::Radial180) {
    const glm::vec2 mids[4] = {
        {centre.x, r.y}, {r.x, centre.y}, {centre.x, r.y + r.height}, {r.x + r.width, centre.y}};
    centre = mids[o];
    const float lows[4] = {0.0f, -q, 2.0f * q, q};
    low = lows[o];
    span = 2.0f * q;
  } else {
    const float starts[4] = {-q, 2.0f * q, q, 0.0f};  // toward the bottom, left, top or right side
    low = starts[o];
    span = 4.0f * q;
  }
  const float sweep = span * amount;
  if (method == M::Radial360) {
    // The range starts at the origin either way; clockwise runs to lower angles.
    if (clockwise)
      appendFan(out, r, centre, low - sweep, low);
    else
      appendFan(out, r, centre, low, low + sweep);
    return;
  }
  if (clockwise)
    appendFan(out, r, centre, low + span - sweep, low + span);
  else
    appendFan(out, r, centre, low, low + sweep);
}

float coveredArea(const std::vector<UiVertex>& t) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    glm::vec2 a = t[i].position, b = t[i + 1].position, c = t[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine::gl
