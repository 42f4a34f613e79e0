/*
 * Defines small value types with public fields, plus static helpers; the short bodies are inline
 * and the longer ones are only declared. Blend functions clamp t to [0, 1] unless their name ends
 * in Unclamped. The == operators compare fields exactly, so computed floats are better compared
 * with Mathf::Approximately or a distance. Quaternions are expected to have unit length when they
 * rotate vectors, which the functions that build or blend them keep up by normalising or by using
 * sine and cosine pairs.
 */
#pragma once
// Vectors, quaternions, colours and the numeric helpers the games and screens use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when distances are only compared; the limit must be squared too, so
  // "within 3" becomes a test against 9.
  float sqrMagnitude() const { return x * x + y * y; }
  // Zero-safe: a (near) zero vector normalises to zero rather than NaN.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is expected and lands on the z = 0 plane.
  // The way back is explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    // Vectors of length 1e-5 or less count as zero, so callers that need a direction must allow
    // for a zero result.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both inputs, and swapping them flips the sign. Cross(right, up) is (0, 0, 1),
  // which is forward().
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return a + (b - a) * t;
  }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Lands exactly on the target once it is within maxDelta, so repeated calls arrive instead of
  // circling it. From (0, 0, 0) towards (10, 0, 0) with maxDelta 3 the result is (3, 0, 0). A
  // negative maxDelta moves away, and the 1e-6 test then prevents a division by zero length.
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= maxDelta || m < 1e-6f) return target;
    return cur + d / m * maxDelta;
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  // The defaults form the identity rotation; with w = 0 this would be no rotation at all.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }
  // Degrees; applied as Z, then X, then Y (the usual game-engine convention).
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 eulerAngles() const;  // degrees in [0, 360)
  Quaternion operator*(const Quaternion& q) const;
  Vector3 operator*(Vector3 v) const;
  Quaternion normalized() const;
  // Negating x, y and z inverts a unit quaternion; normalising afterwards makes the result a valid
  // rotation even if this one has drifted in length.
  Quaternion Inverse() const { return Quaternion{-x, -y, -z, w}.normalized(); }
  // For unit quaternions this is the cosine of half the angle between the two rotations, negative
  // when they sit on opposite signs. Lerp, Slerp and Angle rely on that.
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Compares components, so q and -q differ here although they rotate alike; Angle() treats them
  // as equal.
  bool operator==(const Quaternion& o) const = default;
};

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // The smallest normal float, far too small to serve as a tolerance for ordinary values.
  static constexpr float Epsilon = 1.17549435e-38f;
  // NaN fails both comparisons and comes back unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Also works on a descending range: InverseLerp(10, 0, 4) is -6 / -10 = 0.6. An empty range
  // gives 0 instead of dividing by zero.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
  static float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  // Wraps t into [0, length).
  static float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor rounds downwards, so negative input wraps to the positive side: Repeat(-90, 360) is
    // -90 + 360 = 270. The clamp catches rounding that strays outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
  }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // Folds a sawtooth of twice the length into a triangle wave. With length 3, t = 4 gives 3 - |4
    // - 3| = 2, already on the way back down.
    return length - std::fabs(t - length);
  }
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float deltaTime, float maxSpeed = Infinity);
  static float Abs(float v) { return std::fabs(v); }
  // Zero counts as positive, so the result is 1 or -1 and not 0.
  static float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
  static float Sin(float v) { return std::sin(v); }
  static float Cos(float v) { return std::cos(v); }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
  // Rounds towards minus infinity, where a plain cast goes towards zero: -1.5 becomes -2, not -1.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  static bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but does not shrink below 1e-6, so values near
    // zero can still match. Around 1000 it is 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  }
  // The shorter signed turn. From 350 to 10 it is 20; from 10 to 350 the wrapped 340 becomes -20.
  // Exactly half a turn stays at +180.
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    return d > 180.f ? d - 360.f : d;
  }
};

// 32-bit signed arithmetic that wraps like the two's-complement counters the
// score code relies on, without the undefined behaviour of signed overflow.
struct Wrap32 {
  static int32_t Add(int32_t a, int32_t b) {
    // Unsigned addition is defined modulo 2^32, so the largest int32_t plus 1 becomes the
    // smallest. Adding first and casting later would bring the undefined overflow back.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int32_t Mul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  // The smallest int32_t has no positive counterpart and comes back unchanged.
  static int32_t Neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
};

struct Color {
  // Channels are not clamped, so arithmetic on them may leave [0, 1].
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt when malformed.
  static std::optional<Color> FromHtml(std::string_view text);
  // Falls back to white for malformed input; for colours written in code.
  static Color Hex(std::string_view text) { return FromHtml(text).value_or(white()); }
  static Color HSVToRGB(float h, float s, float v);  // each in [0, 1]
  static void RGBToHSV(const Color& c, float& h, float& s, float& v);
  static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace engine
