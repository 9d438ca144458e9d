/*
 * Builds the game's sounds as clip descriptions and shares one clip per name. kRecipes ties each
 * name to a function that fills in a ClipDescription; get runs that function on the first request,
 * passes the result to synthesizeOnFirstUse and keeps the clip in a cache that lives as long as
 * the process. Because rendering normalises the mix to the clip's peak, the levels and gains in a
 * recipe matter only against each other within that clip.
 */
#include "engine/audio/generated_clips.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A bright tone: the first harmonics of a sawtooth.
std::vector<Harmonic> sawish(int count) {
  std::vector<Harmonic> h;
  for (int k = 1; k <= count; ++k) h.push_back({static_cast<float>(k), 1.0f / static_cast<float>(k)});
  return h;
}

// A soft tone: the odd harmonics of a triangle.
const std::vector<Harmonic> kSoft{{1.0f, 1.0f}, {3.0f, 1.0f / 9.0f}, {5.0f, 1.0f / 25.0f}};

ClipDescription engineHum() {
  ClipDescription c{
      .name = "engine", .length = 1.0f, .peak = 0.8f, .seamlessLoop = true, .loopCrossfade = 0.08f};
  SynthNote n;
  n.duration = c.length;
  // 55 Hz and its multiples complete whole cycles in the 1 s loop, so the tail meets the start in
  // phase and the cross-fade does not thin the tone.
  n.frequency = 55.0f;
  n.harmonics = {{1, 1.0f}, {2, 0.6f}, {3, 0.35f}, {4, 0.2f}, {6, 0.1f}};
  n.noiseLevel = 0.12f;
  n.noiseCutoff = 300.0f;
  n.tremoloRate = 10.0f;  // the diesel's chug; whole cycles over the loop
  n.tremoloDepth = 0.35f;
  // No attack or release: the note spans the loop, and a ramp at either end would be heard as a
  // dip at each repeat.
  n.envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};
  c.notes.push_back(n);
  return c;
}

ClipDescription ambience() {
  ClipDescription c{.name = "ambience",
                    .length = 4.0f,
                    .peak = 0.6f,
                    .seamlessLoop = true,
                    .loopCrossfade = 0.5f,
                    .seed = 7};
  SynthNote swell;
  swell.duration = c.length;
  swell.harmonics.clear();
  swell.noiseLevel = 1.0f;
  swell.noiseCutoff = 400.0f;
  // Two whole cycles in the 4 s loop, as surf's 0.25 Hz makes one, so the swell is at the same
  // level on both sides of the seam.
  swell.tremoloRate = 0.5f;
  swell.tremoloDepth = 0.6f;
  swell.envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};
  c.notes.push_back(swell);
  SynthNote surf = swell;
  surf.noiseLevel = 0.35f;
  surf.noiseCutoff = 1500.0f;
  surf.tremoloRate = 0.25f;
  surf.tremoloDepth = 0.8f;
  c.notes.push_back(surf);
  return c;
}

ClipDescription horn() {
  ClipDescription c{.name = "horn", .length = 1.4f};
  SynthNote n;
  n.duration = 1.3f;
  n.harmonics = sawish(8);
  n.tremoloRate = 5.0f;
  n.tremoloDepth = 0.05f;
  n.envelope = {.attack = 0.06f, .decay = 0.1f, .sustain = 0.85f, .release = 0.25f};
  n.frequency = 146.83f;  // two low pipes a third apart
  c.notes.push_back(n);
  n.frequency = 185.0f;
  n.gain = 0.8f;
  c.notes.push_back(n);
  return c;
}

ClipDescription blast() {
  ClipDescription c{.name = "blast", .length = 1.6f, .seed = 3};
  SynthNote crack;
  crack.duration = 1.6f;
  crack.harmonics.clear();
  crack.noiseLevel = 1.0f;
  crack.noiseCutoff = 900.0f;
  crack.envelope = {.attack = 0.003f, .decay = 1.4f, .sustain = 0.0f, .release = 0.1f};
  c.notes.push_back(crack);
  SynthNote rumble = crack;
  rumble.noiseLevel = 0.8f;
  rumble.noiseCutoff = 150.0f;
  rumble.envelope.decay = 1.55f;
  c.notes.push_back(rumble);
  SynthNote thump;
  thump.duration = 1.2f;
  thump.frequency = 110.0f;
  // The sweep is exponential: halfway, at 0.6 s, the pitch is about 62 Hz, not the 72.5 Hz of a
  // straight line.
  thump.endFrequency = 35.0f;
  thump.harmonics = {{1, 1.0f}, {2, 0.4f}};
  thump.toneLevel = 0.8f;
  thump.envelope = {.attack = 0.003f, .decay = 1.0f, .sustain = 0.0f, .release = 0.1f};
  c.notes.push_back(thump);
  return c;
}

ClipDescription gameOver() {
  ClipDescription c{.name = "gameover", .length = 1.3f};
  SynthNote n;
  n.duration = 0.18f;
  n.harmonics = kSoft;
  n.envelope = {.attack = 0.01f, .decay = 0.05f, .sustain = 0.7f, .release = 0.04f};
  addSequence(c, n, 0.0f, 0.2f, {523.25f, 392.0f, 329.63f});
  // addSequence copied n, so it still holds the pattern. The three notes start at 0, 0.2 and 0.4
  // s, which makes 0.6 s the next step.
  n.start = 0.6f;
  n.duration = 0.65f;
  n.frequency = 261.63f;
  n.endFrequency = 246.94f;  // the last note sags a little
  n.envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.25f};
  c.notes.push_back(n);
  return c;
}

ClipDescription coin() {
  ClipDescription c{.name = "coin", .length = 0.45f};
  SynthNote n;
  n.harmonics = {{1, 1.0f}, {2, 0.3f}, {3, 0.1f}};
  n.duration = 0.08f;
  n.frequency = 987.77f;
  n.envelope = {.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.01f};
  c.notes.push_back(n);
  // Starts as the first note ends and runs to the clip's 0.45 s; the release of one and the attack
  // of the other keep the join from clicking.
  n.start = 0.08f;
  n.duration = 0.37f;
  n.frequency = 1318.51f;
  n.envelope = {.attack = 0.002f, .decay = 0.33f, .sustain = 0.0f, .release = 0.03f};
  c.notes.push_back(n);
  return c;
}

ClipDescription click() {
  ClipDescription c{.name = "click", .length = 0.04f, .seed = 5};
  SynthNote n;
  n.duration = 0.04f;
  n.frequency = 1800.0f;
  n.toneLevel = 0.6f;
  n.noiseLevel = 0.5f;
  n.noiseCutoff = 6000.0f;
  n.envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.0f, .release = 0.005f};
  c.notes.push_back(n);
  return c;
}

ClipDescription splash() {
  ClipDescription c{.name = "splash", .length = 0.9f, .seed = 11};
  SynthNote spray;
  spray.duration = 0.9f;
  spray.harmonics.clear();
  spray.noiseLevel = 1.0f;
  spray.noiseCutoff = 2500.0f;
  spray.envelope = {.attack = 0.01f, .decay = 0.8f, .sustain = 0.0f, .release = 0.05f};
  c.notes.push_back(spray);
  SynthNote body = spray;
  // body keeps spray's other settings but, as the second note, draws different noise.
  body.start = 0.05f;
  body.duration = 0.8f;
  body.noiseLevel = 0.7f;
  body.noiseCutoff = 600.0f;
  body.envelope.decay = 0.6f;
  c.notes.push_back(body);
  SynthNote plop;
  plop.duration = 0.3f;
  plop.frequency = 600.0f;
  plop.endFrequency = 150.0f;
  plop.toneLevel = 0.25f;
  plop.envelope = {.attack = 0.005f, .decay = 0.25f, .sustain = 0.0f, .release = 0.04f};
  c.notes.push_back(plop);
  return c;
}

// The harbour's music: a slow accordion-like tune over a drone, eight bars that loop.
ClipDescription harbourMusic() {
  ClipDescription c{
      .name = "harbour_music", .length = 8.0f, .peak = 0.7f, .seamlessLoop = true, .loopCrossfade = 0.2f};
  c.notes.push_back(SynthNote{.duration = c.length,
                              .frequency = 130.81f,
                              .harmonics = {{1, 1.0f}, {2, 0.5f}, {3, 0.25f}},
                              .tremoloRate = 1.0f,
                              .tremoloDepth = 0.3f,
                              .gain = 0.35f,
                              .envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f}});
  const SynthNote tune{.duration = 0.45f,
                       .harmonics = sawish(5),
                       .tremoloRate = 6.0f,
                       .tremoloDepth = 0.2f,
                       .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.7f, .release = 0.1f}};
  // Sixteen notes 0.5 s apart fill the 8 s exactly. The last one ends at 7.95 s, short of the end,
  // so only the drone is carried through the tail.
  addSequence(c, tune, 0.0f, 0.5f,
              {392.0f, 440.0f, 493.88f, 523.25f, 493.88f, 440.0f, 392.0f, 329.63f, 349.23f, 392.0f, 440.0f,
               392.0f, 349.23f, 329.63f, 293.66f, 261.63f});
  return c;
}

// Plain function pointers keep the table constexpr, and no description is built until get asks for
// it.
struct Recipe {
  std::string_view name;
  ClipDescription (*describe)();
};
constexpr Recipe kRecipes[] = {
    {"engine", engineHum},  {"horn", horn},         {"blast", blast},
    {"gameover", gameOver}, {"coin", coin},         {"click", click},
    {"splash", splash},     {"ambience", ambience}, {"harbour_music", harbourMusic},
};

}  // namespace

AudioClipPtr GeneratedClips::get(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr, std::less<>> cache;
  // Held while a recipe runs, which is brief because the samples are rendered later; it also stops
  // two threads from building the same clip twice.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const Recipe& r : kRecipes)
    if (r.name == name)
      return cache.emplace(std::string(name), synthesizeOnFirstUse(r.describe())).first->second;
  // Nothing is cached for an unknown name, so each request for it logs again.
  log("audio: no generated clip named '" + std::string(name) + "'");
  return nullptr;
}

const std::vector<std::string_view>& GeneratedClips::names() {
  // The views point at string literals in kRecipes, so they stay valid for the whole run.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v;
    for (const Recipe& r : kRecipes) v.push_back(r.name);
    return v;
  }();
  return all;
}

}  // namespace engine
