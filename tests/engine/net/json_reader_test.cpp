/*
 * Checks parseJson and the typed readers that follow a dotted path into a JSON document. Each
 * table row names a text, a path and a reader; read calls that reader and outcome flattens its
 * result to one string, so values and errors are compared the same way. The other tests cover
 * malformed text, very deep nesting and valueOr. Failures must come back as results with a
 * message, not as exceptions.
 */
#include "engine/net/json_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

// Selects which reader a row calls; it is not the type of the value in the text, since many rows
// ask for the wrong one on purpose.
enum class Kind { String, Int, Number, Bool, Object, Array };

struct ReadCase {
  const char* text;
  const char* path;
  Kind kind;
  // The value as text, or the whole error after a leading '!'.
  std::string expected;
  // True only where a key or index is absent. A value of the wrong type, a null included, is an
  // error but not missing.
  bool missing = false;
};

// The value is touched only when the result is ok. Callers spell out T because it cannot be
// deduced from a lambda passed as the function pointer.
template <typename T>
std::string outcome(const JsonResult<T>& r, bool& missing, std::string (*show)(const T&)) {
  missing = r.missing();
  return r.ok() ? show(r.value()) : "!" + r.error();
}

std::string read(const nlohmann::json& j, const char* path, Kind kind, bool& missing) {
  switch (kind) {
    case Kind::String:
      return outcome<std::string>(readString(j, path), missing, [](const std::string& v) { return v; });
    case Kind::Int:
      return outcome<std::int64_t>(readInt(j, path), missing,
                                   [](const std::int64_t& v) { return std::to_string(v); });
    // Dumping through json keeps the decimal point, so an integer 2 read as a number shows as
    // "2.0" and differs visibly from an Int read.
    case Kind::Number:
      return outcome<double>(readNumber(j, path), missing,
                             [](const double& v) { return nlohmann::json(v).dump(); });
    case Kind::Bool:
      return outcome<bool>(readBool(j, path), missing,
                           [](const bool& v) { return std::string(v ? "true" : "false"); });
    case Kind::Object:
    case Kind::Array: {
      // Both readers yield a pointer to a node rather than a copy, so the document must outlive
      // the result.
      auto r = kind == Kind::Object ? readObject(j, path) : readArray(j, path);
      return outcome<const nlohmann::json*>(r, missing,
                                            [](const nlohmann::json* const& v) { return v->dump(); });
    }
  }
  return "?";
}

constexpr const char* kReply =
    R"({"code":0,"data":{"country":"中国","city":"深圳市","server_time":1709679540}})";
constexpr const char* kDays =
    R"({"specialDays":[{"holiday":true,"date":"2024-01-01"},{"holiday":false,"date":"2024-02-04","after":true}]})";

// An error names the path up to the segment where the walk stopped: data.city.name fails at
// data.city, because that is a string. specialDays has two entries, so index 2 is missing, while
// -1 is no index and is treated as a key. 9223372036854775807 is the largest signed 64-bit
// integer, and one more is out of range. Objects dump with their keys sorted, so city comes before
// country whatever the order in the text.
const ReadCase kReadCases[] = {
    {kReply, "data.city", Kind::String, "深圳市"},
    {kReply, "data.server_time", Kind::Int, "1709679540"},
    {kReply, "code", Kind::Int, "0"},
    {kReply, "data.province", Kind::String, "!data.province: missing", true},
    {kReply, "data.city", Kind::Int, "!data.city: expected integer, found string"},
    {kReply, "data.city.name", Kind::String, "!data.city: expected object, found string"},
    {kReply, "data", Kind::Object, R"({"city":"深圳市","country":"中国","server_time":1709679540})"},
    {kReply, "data", Kind::Array, "!data: expected array, found object"},
    {R"({"data":{"city":5}})", "data.city", Kind::String, "!data.city: expected string, found integer"},
    {R"({"data":{"city":null}})", "data.city", Kind::String, "!data.city: expected string, found null"},
    {R"({"data":"x"})", "data.city", Kind::String, "!data: expected object, found string"},
    {R"({"data":null})", "data.city", Kind::String, "!data: expected object, found null"},
    {R"({})", "data.city", Kind::String, "!data: missing", true},
    {R"([1,2])", "data", Kind::String, "!(root): expected object, found array"},
    {R"("hello")", "", Kind::String, "hello"},
    // Arrays: an index segment reaches into them; a key does not.
    {kDays, "specialDays.1.date", Kind::String, "2024-02-04"},
    {kDays, "specialDays.0.holiday", Kind::Bool, "true"},
    {kDays, "specialDays.0.after", Kind::Bool, "!specialDays.0.after: missing", true},
    {kDays, "specialDays.2.date", Kind::String, "!specialDays.2: missing", true},
    {kDays, "specialDays.date", Kind::String, "!specialDays: expected object, found array"},
    {kDays, "specialDays.-1", Kind::String, "!specialDays: expected object, found array"},
    {kDays, "specialDays", Kind::Object, "!specialDays: expected object, found array"},
    // Numbers: integers are whole and fit in 64 bits; any number reads as a number.
    {R"({"n":-7})", "n", Kind::Int, "-7"},
    {R"({"n":9223372036854775807})", "n", Kind::Int, "9223372036854775807"},
    {R"({"n":9223372036854775808})", "n", Kind::Int, "!n: out of range"},
    {R"({"n":3.0})", "n", Kind::Int, "!n: expected integer, found number"},
    {R"({"n":"3"})", "n", Kind::Int, "!n: expected integer, found string"},
    {R"({"n":1.5})", "n", Kind::Number, "1.5"},
    {R"({"n":2})", "n", Kind::Number, "2.0"},
    {R"({"n":true})", "n", Kind::Number, "!n: expected number, found bool"},
    {R"({"b":false})", "b", Kind::Bool, "false"},
    {R"({"b":1})", "b", Kind::Bool, "!b: expected bool, found integer"},
    {R"({"b":"true"})", "b", Kind::Bool, "!b: expected bool, found string"},
    // Paths the caller got wrong are errors too, not crashes.
    {kReply, "data..city", Kind::String, "!data..city: bad path"},
    {kReply, ".data", Kind::String, "!.data: bad path"},
    {kReply, "data.", Kind::String, "!data.: bad path"},
};

TEST(JsonReader, ReadsFieldsOrNamesTheFaultyPath) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(std::string(c.text) + " @ " + c.path);
    auto parsed = parseJson(c.text);
    // This must stop the test on failure, since the document is read right after it.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    bool missing = false;
    EXPECT_EQ(read(parsed.value(), c.path, c.kind, missing), c.expected);
    EXPECT_EQ(missing, c.missing);
  }
}

TEST(JsonReader, MalformedTextIsAnErrorNotAnException) {
  // 100000 arrays opened and never closed: the parser must report the early end instead of running
  // out of stack. The string has to outlive texts, which keeps only a pointer into it.
  const std::string deepOpen(100000, '[');
  const char* texts[] = {"",
                         "   ",
                         "not json",
                         "{",
                         R"({"a":1} trailing)",
                         "[1,]",
                         R"({"a":'x'})",
                         "{\"a\":\"\xff\"}",
                         deepOpen.c_str()};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    JsonResult<nlohmann::json> r = parseJson(text);
    EXPECT_FALSE(r.ok());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(r.error().rfind("not JSON: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find("line 1"), std::string::npos) << "the position is kept: " << r.error();
  }
}

TEST(JsonReader, DeeplyNestedTextParsesAndIsReleased) {
  // Replies are capped in size, not in depth; neither parsing nor freeing may recurse per level.
  const std::string text = std::string(60000, '[') + std::string(60000, ']');
  JsonResult<nlohmann::json> r = parseJson(text);
  ASSERT_TRUE(r.ok()) << r.error();
  // Three steps down 60000 nested arrays still land on an array, which shows that the levels were
  // really built.
  EXPECT_TRUE(readArray(r.value(), "0.0.0").ok());
}

// A value that was read wins over the fallback, so rest gives 3 and not -1; wage is absent and
// gives -1.
TEST(JsonReader, ValueOrFallsBackOnlyOnFailure) {
  auto j = parseJson(R"({"rest":3})").value();
  EXPECT_EQ(readInt(j, "rest").valueOr(-1), 3);
  EXPECT_EQ(readInt(j, "wage").valueOr(-1), -1);
}

}  // namespace
}  // namespace engine
