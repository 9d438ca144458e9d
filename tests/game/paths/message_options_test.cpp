// The per-waypoint message records: fitting them to a path and sending them.
#include <gtest/gtest.h>

#include "path_test_world.h"

using path_testing::Journal;
using path_testing::PathWorld;
using testing_support::LogCapture;
using trawler::MessageOptions;
using trawler::ValueType;

namespace {

class Messages : public PathWorld {};

// Each entry first appends a blank to every list, then fills in only its name and type. A payload
// set later by index therefore lines up with its message: entry 2 takes text[2].
MessageOptions record(std::initializer_list<std::pair<const char*, ValueType>> entries) {
  MessageOptions m;
  for (const auto& [name, type] : entries) {
    m.AddBlank();
    m.message.back() = name;
    m.type.back() = type;
  }
  return m;
}

}  // namespace

TEST(MessageFitting, RecordsAreAppendedWithOneBlankMessageOrDroppedFromTheEnd) {
  std::vector<MessageOptions> m(5);
  m[0] = record({{"Horn", ValueType::None}});
  trawler::InitializeMessageOptions(m, 2);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].message, std::vector<std::string>{"Horn"});
  trawler::InitializeMessageOptions(m, 4);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[3].message, std::vector<std::string>{""});
  EXPECT_EQ(m[3].size(), 1u);
  EXPECT_EQ(m[3].type[0], ValueType::None);
}

TEST(MessageFitting, GetMessageOptionGrowsTheRecordItIsAskedFor) {
  std::vector<MessageOptions> m;
  // The arguments are the waypoint count, the waypoint and the message index. Count 3 stretches
  // the empty list to three records, and index 2 needs a record of three entries.
  MessageOptions* r = trawler::GetMessageOption(m, 3, 1, 2);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(r, &m[1]);
  EXPECT_EQ(r->size(), 3u);
  EXPECT_EQ(r->vect3.size(), 3u);                                // every list grows together
  EXPECT_EQ(trawler::GetMessageOption(m, 3, 1, 0)->size(), 3u);  // never shrinks

  LogCapture log;
  // Indices 3 and -1 lie just outside 0 … 2. Each gives null and adds one log line.
  EXPECT_EQ(trawler::GetMessageOption(m, 3, 3, 0), nullptr);
  EXPECT_EQ(trawler::GetMessageOption(m, 3, -1, 0), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(MessageFitting, StopsGainZerosForMissingWaypointsAndKeepTheirValues) {
  std::vector<float> stops{0.0f, 3.0f};
  trawler::FitStops(stops, 4);
  EXPECT_EQ(stops, (std::vector<float>{0, 3, 0, 0}));
  // A smaller waypoint count does not trim the stops, unlike the message records, which are cut to
  // the count.
  trawler::FitStops(stops, 1);
  EXPECT_EQ(stops.size(), 4u);
}

TEST_F(Messages, EachNamedMessageGoesWithTheArgumentOfItsType) {
  engine::SceneObject& o = walker();
  engine::SceneObject& pier = world.createObject("Pier");
  MessageOptions m = record({{"Ping", ValueType::None},
                             {"", ValueType::Text},  // no name: skipped
                             {"Say", ValueType::Text},
                             {"Arrive", ValueType::Numeric},
                             {"Vec2", ValueType::Vector2},
                             {"Vec3", ValueType::Vector3},
                             {"Obj", ValueType::Object},
                             {"NoSuchOperation", ValueType::None}});
  // The payloads use the entry's own index, counting the nameless entry 1, so "Say" is 2 and "Obj"
  // is 6.
  m.text[2] = "hello";
  m.num[3] = 4.0f;
  m.vect2[4] = {1.5f, 2.5f};
  m.vect3[5] = {0.0f, 0.0f, 7.0f};
  m.obj[6] = &pier;
  std::vector<MessageOptions> all{MessageOptions{}, m};
  trawler::SendMessages(all, 2, 1, o);
  // Eight entries give six texts: the nameless one and NoSuchOperation leave no trace, and the
  // rest keep their order.
  EXPECT_EQ(journal(o).texts(), (std::vector<std::string>{"ping", "say hello", "4", "vec2 1.500000 2.500000",
                                                          "vec3 7.000000", "obj Pier"}));
}

TEST_F(Messages, NothingIsSentUnlessThereIsExactlyOneRecordPerWaypoint) {
  engine::SceneObject& o = walker();
  std::vector<MessageOptions> all = arrivals(3);
  trawler::SendMessages(all, 4, 0, o);
  trawler::SendMessages(all, 2, 0, o);
  // Here the count fits, but waypoint 5 lies outside the three records.
  trawler::SendMessages(all, 3, 5, o);
  EXPECT_TRUE(journal(o).heard.empty());
  trawler::SendMessages(all, 3, 2, o);
  EXPECT_EQ(journal(o).texts(), std::vector<std::string>{"2"});
}

TEST_F(Messages, ListsLeftShortByTheSceneReadAsBlank) {
  engine::SceneObject& o = walker();
  MessageOptions m;
  m.message = {"Say", "Arrive"};
  // Filling two lists by hand bypasses AddBlank, so the record has two messages but no payload
  // entries.
  m.type = {ValueType::Text, ValueType::Numeric};  // no text, num, … lists at all
  std::vector<MessageOptions> all{m};
  trawler::SendMessages(all, 1, 0, o);
  // The missing text is sent as an empty string, hence the trailing space, and the missing number
  // as 0.
  EXPECT_EQ(journal(o).texts(), (std::vector<std::string>{"say ", "0"}));
  m.AddBlank();  // levels the lists first: the blank is entry 2 of each
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m.text.size(), 3u);
  EXPECT_EQ(m.message[2], "");
}
