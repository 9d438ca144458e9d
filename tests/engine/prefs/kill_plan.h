#pragma once
// What step i of the kill test's writer writes, shared by the writer (prefs_writer) and the test
// that kills it, so the test knows every value a returned step stored. Steps overwrite a few keys
// over and over, with ints, strings of varying length (some over several pages) and purchases:
// "totalCoins" and "TRAINS" set together in one transaction, as the game buys a boat.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace prefs_kill {

struct Value {
  bool isInt = true;
  std::int32_t i = 0;
  std::string s;
  bool operator==(const Value&) const = default;
};
using Sets = std::vector<std::pair<std::string, Value>>;  // more than one: one transaction

inline std::string textOf(std::int64_t step) {
  std::string t = "step " + std::to_string(step) + ":";
  t.append(static_cast<std::size_t>((step * 7919) % 9000), static_cast<char>('a' + step % 26));
  return t;
}

inline Sets setsOf(std::int64_t step) {
  const auto n = static_cast<std::int32_t>(step);
  switch (step % 4) {
    case 0:
      return {{"int" + std::to_string(step % 5), {true, n, {}}}};
    case 1:
      return {{"text" + std::to_string(step % 3), {false, 0, textOf(step)}}};
    case 2:
      return {{"totalCoins", {true, n, {}}}, {"TRAINS", {false, 0, "1#" + std::to_string(step)}}};
    default:
      return {{"int" + std::to_string(step % 5), {true, -n, {}}}};
  }
}

// Runs step i on the store; false when the store reported that it did not store it.
inline bool apply(engine::PreferenceStore& store, std::int64_t step) {
  const Sets sets = setsOf(step);
  auto write = [&](const std::pair<std::string, Value>& kv) {
    if (kv.second.isInt)
      store.setInt(kv.first, kv.second.i);
    else
      store.setString(kv.first, kv.second.s);
  };
  if (sets.size() == 1) {
    write(sets[0]);
    return !store.lastWriteFailed();
  }
  auto tx = store.transaction();
  for (const auto& kv : sets) write(kv);
  return tx.commit();
}

using Model = std::map<std::string, Value>;
inline void apply(Model& model, std::int64_t step) {
  for (const auto& [key, value] : setsOf(step)) model[key] = value;
}

}  // namespace prefs_kill
