#include "engine/math/batch.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/math/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::math {

#if defined(__SSE2__)

namespace {

// Every operation below is one IEEE add, subtract, multiply, divide or square root per lane, as the scalar
// code does it, in the scalar code's order and grouping (GLM's: a vec3 dot is (x + y) + z, a quaternion dot
// (w + x) + (y + z)). Nothing may be merged or reordered, or the bits change.
using V = __m128;
constexpr int kLanes = 4;

V splat(float v) {
  return _mm_set1_ps(v);
}
V add(V a, V b) {
  return _mm_add_ps(a, b);
}
V sub(V a, V b) {
  return _mm_sub_ps(a, b);
}
V mul(V a, V b) {
  return _mm_mul_ps(a, b);
}
V div(V a, V b) {
  return _mm_div_ps(a, b);
}
// m ? a : b, lane by lane.
V select(V m, V a, V b) {
  return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b));
}

struct V3 {
  V x, y, z;
};
struct Q {
  V x, y, z, w;
};

V dot(const V3& a, const V3& b) {
  return add(add(mul(a.x, b.x), mul(a.y, b.y)), mul(a.z, b.z));
}
V3 cross(const V3& a, const V3& b) {
  return {sub(mul(a.y, b.z), mul(b.y, a.z)), sub(mul(a.z, b.x), mul(b.z, a.x)),
          sub(mul(a.x, b.y), mul(b.x, a.y))};
}
V3 scale(const V3& a, V s) {
  return {mul(a.x, s), mul(a.y, s), mul(a.z, s)};
}
V dot(const Q& a, const Q& b) {
  return add(add(mul(a.w, b.w), mul(a.x, b.x)), add(mul(a.y, b.y), mul(a.z, b.z)));
}
Q select(V m, const Q& a, const Q& b) {
  return {select(m, a.x, b.x), select(m, a.y, b.y), select(m, a.z, b.z), select(m, a.w, b.w)};
}
Q identity() {
  return {splat(0.0f), splat(0.0f), splat(0.0f), splat(1.0f)};
}

// glm::normalize of a quaternion: the identity when its length is not above zero.
Q normalize(const Q& q) {
  const V len = _mm_sqrt_ps(dot(q, q));
  const V inv = div(splat(1.0f), len);
  const Q n{mul(q.x, inv), mul(q.y, inv), mul(q.z, inv), mul(q.w, inv)};
  return select(_mm_cmple_ps(len, splat(0.0f)), identity(), n);
}

// Loads and stores go through registers, lane by lane or four rows transposed, never through a small array
// written in parts and read whole (which stalls the processor until the parts are written out).
V3 load(const glm::vec3* v, std::size_t n) {
  if (n >= kLanes)
    return {_mm_setr_ps(v[0].x, v[1].x, v[2].x, v[3].x), _mm_setr_ps(v[0].y, v[1].y, v[2].y, v[3].y),
            _mm_setr_ps(v[0].z, v[1].z, v[2].z, v[3].z)};
  // Lanes past the end work on a harmless direction; nothing reads them back.
  glm::vec3 e[kLanes];
  for (std::size_t k = 0; k < kLanes; ++k) e[k] = k < n ? v[k] : glm::vec3(0.0f, 0.0f, 1.0f);
  return load(e, kLanes);
}
static_assert(sizeof(glm::quat) == 4 * sizeof(float) && offsetof(glm::quat, x) == 0 &&
                  offsetof(glm::quat, w) == 3 * sizeof(float),
              "a quaternion is x, y, z, w, packed");
Q load(const glm::quat* q, std::size_t n) {
  if (n < kLanes) {
    glm::quat e[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k) e[k] = k < n ? q[k] : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return load(e, kLanes);
  }
  // Each row holds one quaternion as it lies in memory, x y z w.
  V r0 = _mm_loadu_ps(&q[0].x), r1 = _mm_loadu_ps(&q[1].x), r2 = _mm_loadu_ps(&q[2].x),
    r3 = _mm_loadu_ps(&q[3].x);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  return {r0, r1, r2, r3};
}
void store(const V3& v, glm::vec3* out, std::size_t n) {
  alignas(16) float x[kLanes], y[kLanes], z[kLanes];
  _mm_store_ps(x, v.x);
  _mm_store_ps(y, v.y);
  _mm_store_ps(z, v.z);
  for (std::size_t k = 0; k < n && k < kLanes; ++k) out[k] = glm::vec3(x[k], y[k], z[k]);
}
void store(const Q& q, glm::quat* out, std::size_t n) {
  V r0 = q.x, r1 = q.y, r2 = q.z, r3 = q.w;
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  if (n >= kLanes) {
    _mm_storeu_ps(&out[0].x, r0);
    _mm_storeu_ps(&out[1].x, r1);
    _mm_storeu_ps(&out[2].x, r2);
    _mm_storeu_ps(&out[3].x, r3);
    return;
  }
  const V rows[kLanes] = {r0, r1, r2, r3};
  for (std::size_t k = 0; k < n; ++k) _mm_storeu_ps(&out[k].x, rows[k]);
}

// lookRotation, four at a time.
Q lookRotation4(const V3& in, const V3& upIn) {
  const V len = _mm_sqrt_ps(dot(in, in));
  const V none = _mm_cmplt_ps(len, splat(1e-9f));
  const V3 f{div(in.x, len), div(in.y, len), div(in.z, len)};
  V3 right = cross(upIn, f);
  V rightLen = _mm_sqrt_ps(dot(right, right));
  const V parallel = _mm_cmplt_ps(rightLen, splat(1e-6f));
  if (_mm_movemask_ps(parallel) != 0) {
    const V absY = _mm_andnot_ps(splat(-0.0f), f.y);
    const V useY = _mm_cmplt_ps(absY, splat(0.9f));
    const V3 alt{select(useY, splat(0.0f), splat(1.0f)), select(useY, splat(1.0f), splat(0.0f)), splat(0.0f)};
    const V3 other = cross(alt, f);
    right = {select(parallel, other.x, right.x), select(parallel, other.y, right.y),
             select(parallel, other.z, right.z)};
    rightLen = _mm_sqrt_ps(dot(right, right));
  }
  // glm::normalize: times one over the length (the same root the test above took, where right stayed).
  right = scale(right, div(splat(1.0f), rightLen));
  const V3 up = cross(f, right);

  // glm::quat_cast of the matrix with columns right, up, f; m[c][r] is column c, row r.
  const V m00 = right.x, m01 = right.y, m02 = right.z;
  const V m10 = up.x, m11 = up.y, m12 = up.z;
  const V m20 = f.x, m21 = f.y, m22 = f.z;
  const V fourX = sub(sub(m00, m11), m22);
  const V fourY = sub(sub(m11, m00), m22);
  const V fourZ = sub(sub(m22, m00), m11);
  const V fourW = add(add(m00, m11), m22);
  V biggest = fourW;
  const V isX = _mm_cmpgt_ps(fourX, biggest);
  biggest = select(isX, fourX, biggest);
  const V isY = _mm_cmpgt_ps(fourY, biggest);
  biggest = select(isY, fourY, biggest);
  const V isZ = _mm_cmpgt_ps(fourZ, biggest);
  biggest = select(isZ, fourZ, biggest);
  const V big = mul(_mm_sqrt_ps(add(biggest, splat(1.0f))), splat(0.5f));
  const V mult = div(splat(0.25f), big);
  const V a = mul(sub(m12, m21), mult), b = mul(sub(m20, m02), mult), c = mul(sub(m01, m10), mult);
  const V d = mul(add(m01, m10), mult), e = mul(add(m20, m02), mult), g = mul(add(m12, m21), mult);
  // The last larger one wins, as the scalar chain of ifs leaves it.
  const Q fromW{a, b, c, big}, fromX{big, d, e, a}, fromY{d, big, g, b}, fromZ{e, g, big, c};
  const Q q = select(isZ, fromZ, select(isY, fromY, select(isX, fromX, fromW)));
  return select(none, identity(), normalize(q));
}

}  // namespace

void lookRotations(const glm::vec3* forward, const glm::vec3& up, glm::quat* out, std::size_t n) {
  const V3 upV{splat(up.x), splat(up.y), splat(up.z)};
  for (std::size_t i = 0; i < n; i += kLanes)
    store(lookRotation4(load(forward + i, n - i), upV), out + i, n - i);
}

void slerps(const glm::quat* a, const glm::quat* b, const float* t, glm::quat* out, std::size_t n) {
  constexpr float kNearlyOne = 1.0f - std::numeric_limits<float>::epsilon();
  for (std::size_t i = 0; i < n; i += kLanes) {
    const std::size_t m = n - i;
    alignas(16) float tt[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k) tt[k] = k < m ? clamp01(t[i + k]) : 0.0f;
    const Q qa = load(a + i, m);
    const Q qb = load(b + i, m);
    V cosTheta = dot(qa, qb);
    // The other way round the sphere is the shorter one: flip b and the cosine.
    const V flip = _mm_and_ps(_mm_cmplt_ps(cosTheta, splat(0.0f)), splat(-0.0f));
    const Q z{_mm_xor_ps(qb.x, flip), _mm_xor_ps(qb.y, flip), _mm_xor_ps(qb.z, flip), _mm_xor_ps(qb.w, flip)};
    cosTheta = _mm_xor_ps(cosTheta, flip);
    const int linear = _mm_movemask_ps(_mm_cmpgt_ps(cosTheta, splat(kNearlyOne)));

    // The weights of a and z and the divisor, lane by lane: glm's linear mix near cos θ = 1 (divided by one,
    // which changes no bit), else its sines, with two of three skipped at t = 0 as math::slerp does.
    alignas(16) float cosArr[kLanes];
    float wa[kLanes], wz[kLanes], div_[kLanes];
    _mm_store_ps(cosArr, cosTheta);
    for (int k = 0; k < kLanes; ++k) {
      const float tk = tt[k];
      if (linear & (1 << k)) {
        wa[k] = 1.0f - tk;
        wz[k] = tk;
        div_[k] = 1.0f;
        continue;
      }
      const float angle = std::acos(cosArr[k]);
      const float s = std::sin(angle);
      div_[k] = s;
      if (tk != 0.0f) {
        wa[k] = std::sin((1.0f - tk) * angle);
        wz[k] = std::sin(tk * angle);
      } else {
        wa[k] = s;
        wz[k] = tk * angle;
      }
    }
    const V sa = _mm_setr_ps(wa[0], wa[1], wa[2], wa[3]), sz = _mm_setr_ps(wz[0], wz[1], wz[2], wz[3]);
    const V s = _mm_setr_ps(div_[0], div_[1], div_[2], div_[3]);
    const Q q{div(add(mul(qa.x, sa), mul(z.x, sz)), s), div(add(mul(qa.y, sa), mul(z.y, sz)), s),
              div(add(mul(qa.z, sa), mul(z.z, sz)), s), div(add(mul(qa.w, sa), mul(z.w, sz)), s)};
    store(normalize(q), out + i, m);
  }
}

void unitsAndForwards(const glm::quat* q, glm::quat* unit, glm::vec3* forward, std::size_t n) {
  const V3 ahead{splat(0.0f), splat(0.0f), splat(1.0f)};
  for (std::size_t i = 0; i < n; i += kLanes) {
    const Q u = normalize(load(q + i, n - i));
    // glm's rotation of a vector: v + (uv w + uuv) 2, with uv = q × v and uuv = q × uv.
    const V3 axis{u.x, u.y, u.z};
    const V3 uv = cross(axis, ahead);
    const V3 uuv = cross(axis, uv);
    const V two = splat(2.0f);
    const V3 f{add(ahead.x, mul(add(mul(uv.x, u.w), uuv.x), two)),
               add(ahead.y, mul(add(mul(uv.y, u.w), uuv.y), two)),
               add(ahead.z, mul(add(mul(uv.z, u.w), uuv.z), two))};
    store(u, unit + i, n - i);
    store(f, forward + i, n - i);
  }
}

#else

void lookRotations(const glm::vec3* forward, const glm::vec3& up, glm::quat* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = lookRotation(forward[i], up);
}

void slerps(const glm::quat* a, const glm::quat* b, const float* t, glm::quat* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = slerp(a[i], b[i], t[i]);
}

void unitsAndForwards(const glm::quat* q, glm::quat* unit, glm::vec3* forward, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    unit[i] = glm::normalize(q[i]);
    forward[i] = unit[i] * glm::vec3(0.0f, 0.0f, 1.0f);
  }
}

#endif

}  // namespace engine::math
