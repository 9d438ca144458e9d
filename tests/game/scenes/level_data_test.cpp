/*
 * Checks the level parser on text held here, then the shipped level files and the boat catalogue
 * as data. The bad inputs are all made from one good text by swapping a single piece, so each
 * fails for one known reason. Failure shows as an empty result plus an error string, which the
 * tests print when a level unexpectedly fails to read.
 */
#include "game/scenes/level_data.h"

#include <gtest/gtest.h>

#include "game/scenes/boat_catalogue.h"

using trawler::parseLevel;

namespace {
// The malformed cases search this text for exact fragments, spacing included, so a change here
// must be carried over to them. The two spots show both accepted forms, a bare pair and an object
// with its own radius.
const char* kMinimal = R"({
  "LevelTime": 150, "TargetFishCollection": 5,
  "boat": {"position": [0, -60]},
  "water": [{}],
  "spots": [[10, 20], {"position": [1, 0, 2], "radius": 4}],
  "finish": {"position": [0, 80]}
})";
}

TEST(LevelData, AMinimalFileReadsWithDefaults) {
  std::string err;
  auto d = parseLevel(kMinimal, "level0.json", &err);
  ASSERT_TRUE(d) << err;
  EXPECT_EQ(d->LevelTime, 150);
  EXPECT_EQ(d->SharksToGenerate, 0);
  ASSERT_EQ(d->spots.size(), 2u);
  // A pair is read as x and z, so [10, 20] puts 20 in z, not y.
  EXPECT_FLOAT_EQ(d->spots[0].position.z, 20.0f);
  EXPECT_FLOAT_EQ(d->spots[0].radius, 3.0f);
  EXPECT_FLOAT_EQ(d->spots[1].radius, 4.0f);
  ASSERT_EQ(d->water.size(), 1u);
  EXPECT_FALSE(d->water[0].waveFreq1.has_value());
  EXPECT_FLOAT_EQ(d->water[0].center.y + d->water[0].size.y / 2, 0.0f);  // the default water's top is y = 0
}

TEST(LevelData, MalformedFilesNameTheFileAndTheField) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Replaces the first occurrence only. If the fragment is not found, std::string::replace throws,
  // so a stale case cannot pass unnoticed.
  auto with = [](const std::string& from, const std::string& to) {
    std::string s = kMinimal;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const Case cases[] = {
      {"{nope", "level0.json: not valid JSON"},
      {with(R"("LevelTime": 150, )", ""), "level0.json: LevelTime: missing"},
      {with("150", "\"long\""), "LevelTime: expected a whole number"},
      {with(R"("TargetFishCollection": 5)", R"("TargetFishCollection": 0)"),
       "TargetFishCollection: must lie in"},
      {with("[10, 20]", "[10]"), "spots[0]: expected [x, y, z]"},
      {with(R"("radius": 4)", R"("radius": -4)"), "spots[1].radius: must be above 0"},
      {with(R"("water": [{}])", R"("water": [])"), "water: a level needs at least one body of water"},
      {with(R"("finish": {"position": [0, 80]})", R"("finish": {"place": [0, 80]})"),
       "finish.place: unknown field"},
      {with(R"("water": [{}])", R"("water": [{}], "obstacles": [{"kind": "volcano", "position": [1, 2]}])"),
       "obstacles[0].kind: 'volcano' is not one of rock, buoy, wreck, pier"},
      {with(R"("water": [{}])", R"("water": [{"size": [1, 0, 1]}])"),
       "water[0].size: every side must be above 0"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(parseLevel(c.text, "level0.json", &err)) << c.text;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // rfind with position 0 matches only at the start, so the message has to open with the file
    // name.
    EXPECT_EQ(err.rfind("level0.json", 0), 0u) << err;
  }
}

TEST(LevelData, EveryShippedLevelReadsAndIsPlayable) {
  for (int n = 1; n <= 11; ++n) {
    std::string err;
    auto d = trawler::loadLevelFile(trawler::levelFile(n), &err);
    ASSERT_TRUE(d) << err;
    EXPECT_GT(d->LevelTime, 0) << n;
    // Enough spots for the quota even if every catch were the 1 kg minimum would be unfair; the curve keeps
    // at least one spot per 3 kg of quota plus two to spare (docs/levels.md).
    EXPECT_GE(static_cast<int>(d->spots.size()), d->TargetFishCollection / 3 + 2) << n;
  }
}

TEST(LevelData, BoatsFloatAlikeAndPricesRise) {
  const auto& boats = trawler::boatCatalogue();
  for (std::size_t i = 0; i < boats.size(); ++i) {
    // An equal ratio of mass to volume makes each hull sink to the same share of its volume.
    EXPECT_FLOAT_EQ(boats[i].handling.mass / boats[i].handling.volume, 1.0f / 3.0f) << i;
    // Boats 0 and 1 are not compared, so the second may also be free; prices must rise strictly
    // from the third on.
    if (i >= 2) {
      EXPECT_GT(boats[i].price, boats[i - 1].price) << i;
    }
  }
  EXPECT_EQ(boats[0].price, 0);
}
