/*
 * Plays named clips through slots that each carry their own clock, weight and fade. play(),
 * crossFade() and stop() only change slot values; update() later advances the playing slots, adds
 * each one's sample to the mixer and applies the blend once. A stopped slot has its clock, weight
 * and fade at 0. Slots never hold a null clip, because addClip() turns it away, so the code below
 * uses s.clip unchecked.
 */
#include "engine/anim/clip_player.h"

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

ClipPlayer::ClipPlayer(const ClipPlayer& o)
    : ComponentOf<ClipPlayer>(o),
      defaultClip_(o.defaultClip_),
      playOnEnable_(o.playOnEnable_),
      wrap_(o.wrap_),
      speed_(o.speed_) {
  // Only name and clip are given, so the remaining fields take their defaults and the slot starts
  // out stopped.
  for (const Slot& s : o.slots_) slots_.push_back({s.name, s.clip});
}

ClipPlayer::~ClipPlayer() {
  if (system_) system_->detach(*this);
}

void ClipPlayer::addClip(AnimationClipPtr clip) {
  if (!clip) return;
  // Copied out first, because the clip pointer is moved from in the call below.
  std::string name = clip->name();
  addClip(std::move(clip), std::move(name));
}

void ClipPlayer::addClip(AnimationClipPtr clip, std::string name) {
  if (!clip) return;
  // Replacing in place resets the playback fields and keeps the slot's position, which matters as
  // play() without a default takes the first slot.
  if (Slot* s = find(name)) {
    *s = Slot{std::move(name), std::move(clip)};
    return;
  }
  slots_.push_back({std::move(name), std::move(clip)});
}

bool ClipPlayer::hasClip(std::string_view name) const {
  return find(name) != nullptr;
}

ClipPlayer::Slot* ClipPlayer::find(std::string_view name) {
  for (Slot& s : slots_)
    if (s.name == name) return &s;
  return nullptr;
}

const ClipPlayer::Slot* ClipPlayer::find(std::string_view name) const {
  for (const Slot& s : slots_)
    if (s.name == name) return &s;
  return nullptr;
}

ClipPlayer::Slot* ClipPlayer::require(std::string_view name) {
  Slot* s = find(name);
  if (!s) log("clip player on '" + object().name() + "': no clip named '" + std::string(name) + "'");
  return s;
}

ClipWrap ClipPlayer::wrapOf(const Slot& s) const {
  return s.clip->wrap() == ClipWrap::Default ? wrap_ : s.clip->wrap();
}

bool ClipPlayer::play(std::string_view name) {
  Slot* target = require(name);
  // Returning before the loop means an unknown name leaves whatever is playing untouched.
  if (!target) return false;
  for (Slot& s : slots_) {
    if (&s == target) continue;
    s.playing = false;
    s.time = s.weight = s.target = s.fadeRate = 0.0f;
  }
  // A clip that was fading out keeps its time but goes straight to full weight.
  if (!target->playing) target->time = 0.0f;
  target->playing = true;
  target->weight = target->target = 1.0f;
  target->fadeRate = 0.0f;
  return true;
}

bool ClipPlayer::play() {
  if (!defaultClip_.empty()) return play(defaultClip_);
  if (slots_.empty()) return false;
  return play(slots_.front().name);
}

bool ClipPlayer::crossFade(std::string_view name, float seconds) {
  // Written as a negated test so that NaN also ends up in play().
  if (!(seconds > 0.0f)) return play(name);
  Slot* target = require(name);
  if (!target) return false;
  // Weight per second for a full 0 to 1 fade: 0.5 s gives a rate of 2, so a clip already down at
  // weight 0.4 is gone after 0.2 s.
  const float rate = 1.0f / seconds;
  for (Slot& s : slots_) {
    if (&s == target || !s.playing) continue;
    s.target = 0.0f;
    s.fadeRate = rate;
  }
  // A clip already playing, even one fading out, keeps its time and weight and climbs from there,
  // so the pose does not jump.
  if (!target->playing) {
    target->playing = true;
    target->time = 0.0f;
    target->weight = 0.0f;
  }
  target->target = 1.0f;
  target->fadeRate = rate;
  return true;
}

void ClipPlayer::stop() {
  for (Slot& s : slots_) {
    s.playing = false;
    s.time = s.weight = s.target = s.fadeRate = 0.0f;
  }
}

void ClipPlayer::stop(std::string_view name) {
  if (Slot* s = find(name)) {
    s->playing = false;
    s->time = s->weight = s->target = s->fadeRate = 0.0f;
  }
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  const Slot* s = find(name);
  return s && s->playing;
}

bool ClipPlayer::isPlaying() const {
  for (const Slot& s : slots_)
    if (s.playing) return true;
  return false;
}

float ClipPlayer::weight(std::string_view name) const {
  const Slot* s = find(name);
  return s && s->playing ? s->weight : 0.0f;
}

float ClipPlayer::time(std::string_view name) const {
  const Slot* s = find(name);
  return s && s->playing ? s->time : 0.0f;
}

void ClipPlayer::update(float dt) {
  if (!isActiveAndEnabled() || !isPlaying()) return;
  mixer_.begin();
  for (Slot& s : slots_) {
    if (!s.playing) continue;
    s.time += dt * speed_;
    if (s.fadeRate > 0.0f) {
      // Fades run on plain dt, so speed_ changes how fast clips play but not how long a fade
      // lasts.
      s.weight = math::moveTowards(s.weight, s.target, s.fadeRate * dt);
      if (s.weight == s.target) s.fadeRate = 0.0f;
    }
    const ClipTime at = wrapClipTime(s.time, s.clip->length(), wrapOf(s));
    mixer_.add(transform(), *s.clip, at.time, s.weight);
    // A clip that has faded out, or a Once clip past its end, stops after this last sample.
    if ((s.weight <= 0.0f && s.target <= 0.0f) || at.ended) {
      // The sample is already in the mixer, so the slot can be cleared now. Once no slot plays,
      // the next update() returns early and leaves the pose alone.
      s.playing = false;
      s.time = s.weight = s.target = s.fadeRate = 0.0f;
    }
  }
  const UnseenTest* unseen = system_ ? system_->unseenTest() : nullptr;
  mixer_.apply(unseen, unseen ? world().componentSetVersion() : 0);
}

void ClipPlayer::onEnable() {
  if (AnimationSystem* anim = world().services().animation) anim->attach(*this);
  // Disabling does not stop the slots, so a clip that was playing carries on here instead of
  // giving way to the default one.
  if (playOnEnable_ && !isPlaying()) play();
}

void ClipPlayer::onDisable() {
  if (system_) system_->detach(*this);
}

}  // namespace engine
