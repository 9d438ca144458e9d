// The host bridge: calls to the host never fail the game; call backs wait for the between-frames delivery
// and reach the active object of that name through its messages by name.
#include "engine/platform/host_bridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/host_applications.h"
#include "support/recorder.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

using testing_support::journal;
using testing_support::Recorder;

// Gives each test its own world and log capture. The journal is shared by all recorders and
// outlives a test, so the constructor empties it.
class HostBridgeTest : public ::testing::Test {
 protected:
  HostBridgeTest() { journal().clear(); }
  // Makes an object that answers to the given name and writes to the journal under its label,
  // which tells two objects of one name apart. Frame entries are switched off so that the journal
  // can be compared whole.
  Recorder& recorder(const std::string& name, const std::string& label) {
    Recorder& r = world.createObject(name).addComponent<Recorder>();
    r.label = label;
    r.recordFrames = false;
    return r;
  }
  testing_support::LogCapture captured;
  // Must stay after captured, because members are initialised in order and this refers into it.
  std::vector<std::string>& logs = captured.lines;
  World world;
};

// A host that fails in every way a real one can.
class FailingHost : public HostApplication {
 public:
  // Throws once as a standard exception, whose text ends up in the log, and once as a plain int,
  // which only a catch-all handler can stop and which has no text to log.
  void call(const std::string& method, const std::vector<std::string>&, HostBridge&) override {
    if (method == "Std") throw std::runtime_error("no such method");
    throw 42;
  }
};

TEST_F(HostBridgeTest, FailuresInsideTheHostAreSwallowed) {
  HostBridge bridge(std::make_unique<FailingHost>());
  bridge.call("Std");
  bridge.call("Other", "a", "b", "c");
  EXPECT_EQ(logs,
            (std::vector<std::string>{"host call Std failed: no such method", "host call Other failed"}));
  // A bridge without a host must take calls too, and the host that does nothing must leave no
  // answer in the queue.
  HostBridge empty(nullptr);
  empty.call("ShowAD_JL");
  auto none = HostBridge::none();
  none->call("ShowAD_JL");
  none->call("SetPolicy", "Policy", "setPolicy", "-1");
  EXPECT_EQ(none->pendingCount(), 0u);
}

TEST_F(HostBridgeTest, CallBacksWaitForTheDeliveryAndGoToTheActiveObject) {
  Recorder& hidden = recorder("Target", "hidden");
  // The inactive object is created first under the same name, so a lookup that ignored the active
  // state could find it and the journal would show "hidden".
  hidden.object().setActive(false);
  recorder("Target", "active");
  // Removes whatever was noted during the setup, so that the journal holds only the effects of the
  // delivery.
  journal().clear();
  auto bridge = HostBridge::none();
  bridge->deliver("Target", "Say", "12345");
  bridge->deliver("Target", "Ping", "ignored");
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(bridge->pendingCount(), 2u);
  // Both messages go out in the order they were queued. "Ping" is journaled without its argument.
  EXPECT_EQ(bridge->deliverPending(world), 2u);
  EXPECT_EQ(journal(), (std::vector<std::string>{"active:Say 12345", "active:Ping"}));
  EXPECT_EQ(bridge->pendingCount(), 0u);
}

TEST_F(HostBridgeTest, MissingObjectIsLoggedOnceAndDropped) {
  auto bridge = HostBridge::none();
  bridge->deliver("ADSS", "RVCallBack", "");
  EXPECT_EQ(bridge->deliverPending(world), 0u);
  // The second delivery finds nothing and adds no log line, because a message with no receiver is
  // dropped and not kept for another try.
  EXPECT_EQ(bridge->deliverPending(world), 0u);
  EXPECT_EQ(logs,
            (std::vector<std::string>{"host call back RVCallBack dropped: no active object named 'ADSS'"}));
  // An object that is there but has no such operation is no error either; it is noted for the script writer.
  recorder("ADSS", "r");
  bridge->deliver("ADSS", "Unknown", "");
  // The count is of messages that reached an active object, so this one counts although no
  // component took it. The message for the missing object above counted as 0.
  EXPECT_EQ(bridge->deliverPending(world), 1u);
  EXPECT_EQ(logs.back(), "host call back Unknown on 'ADSS': no component has that operation");
}

// Answers that the called operation makes the host give at once.
class EchoHost : public HostApplication {
 public:
  // Queues its answer on the bridge while the call is still running, which lets the next test add
  // to the queue in the middle of a delivery.
  void call(const std::string& method, const std::vector<std::string>&, HostBridge& bridge) override {
    bridge.deliver("Target", "Say", method);
  }
};

// The path is: deliverPending hands "Ask" to the Asker, its component calls the host, and the host
// queues "Say first" for the Target. That answer must not run in the same pass, or a host and a
// component answering each other could keep one delivery going without end.
TEST_F(HostBridgeTest, CallBacksQueuedDuringADeliveryWaitForTheNext) {
  struct Caller : ComponentOf<Caller> {
    HostBridge* bridge = nullptr;
    bool receive(std::string_view op, const Value& v) override {
      // False tells the sender that this component does not have the operation.
      if (op != "Ask") return false;
      bridge->call(v.text());
      return true;
    }
  };
  HostBridge bridge(std::make_unique<EchoHost>());
  recorder("Target", "t");
  // The component only borrows the bridge, so the bridge has to live through each delivery made
  // here.
  world.createObject("Asker").addComponent<Caller>().bridge = &bridge;
  journal().clear();
  bridge.deliver("Asker", "Ask", "first");
  // Only the "Ask" counts. The answer it caused is still pending and goes out with the second
  // delivery.
  EXPECT_EQ(bridge.deliverPending(world), 1u);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(bridge.pendingCount(), 1u);
  bridge.deliverPending(world);
  EXPECT_EQ(journal(), (std::vector<std::string>{"t:Say first"}));
}

TEST_F(HostBridgeTest, DevelopmentHostAnswersVideosAndVisibilityRequests) {
  DevHostAnswers answers;
  // These two values are what the host answers for the policy and the email. The other two
  // requests have no entry set here and are answered with "1".
  answers.policy = "-1";
  answers.email = "12345";
  auto bridge = HostBridge::development(answers);
  recorder("ADSS", "ads");
  recorder("Policy", "policy");
  recorder("Email", "email");
  recorder("Delete", "delete");
  recorder("More", "more");
  journal().clear();

  bridge->call("ShowAD_JL");
  // The first two arguments name the object and the operation to call back. The third does not
  // decide the answer: the email request passes "-1" and gets "12345".
  bridge->call("SetPolicy", "Policy", "Say", "-1");
  bridge->call("SetEmail", "Email", "Say", "-1");
  bridge->call("SetZhuXiao", "Delete", "Say", "-1");
  bridge->call("SetMoreGame", "More", "Say", "-1");
  bridge->call("ShowAD_YS");
  bridge->call("Policy");
  EXPECT_TRUE(journal().empty());  // answered "at once" means at the next delivery, between frames
  bridge->deliverPending(world);
  // Seven calls give five call backs: these four and the RVCallBack for ShowAD_JL, which the
  // recorder does not know. ShowAD_YS and Policy are logged but get no answer.
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"policy:Say -1", "email:Say 12345", "delete:Say 1", "more:Say 1"}));
  EXPECT_EQ(logs, (std::vector<std::string>{
                      "host: ShowAD_JL", "host: SetPolicy(Policy, Say, -1)", "host: SetEmail(Email, Say, -1)",
                      "host: SetZhuXiao(Delete, Say, -1)", "host: SetMoreGame(More, Say, -1)",
                      "host: ShowAD_YS", "host: Policy",
                      // The recorder has no "RVCallBack"; the bridge says so.
                      "host call back RVCallBack on 'ADSS': no component has that operation"}));
}

TEST_F(HostBridgeTest, ScriptHostReportsEveryCallAndAnswersNothing) {
  std::vector<std::string> calls;
  // Joins the method and its arguments with bars, so a call without arguments is recorded as the
  // bare name.
  auto bridge = HostBridge::script([&](const std::string& method, const std::vector<std::string>& args) {
    std::string c = method;
    for (const std::string& a : args) c += "|" + a;
    calls.push_back(c);
  });
  bridge->call("ShowAD_JL");
  bridge->call("SetEmail", "Email", "setEmail", "-1");
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowAD_JL", "SetEmail|Email|setEmail|-1"}));
  EXPECT_EQ(bridge->pendingCount(), 0u);
  // Its answers come from the script, through deliver.
  recorder("ADSS", "ads");
  journal().clear();
  bridge->deliver("ADSS", "Ping", "");
  bridge->deliverPending(world);
  EXPECT_EQ(journal(), (std::vector<std::string>{"ads:Ping"}));
}

TEST_F(HostBridgeTest, MakeBuildsEachKind) {
  recorder("ADSS", "ads");
  journal().clear();
  // The listener is handed over for every kind, but only the script host may call it. Only the
  // development host queues an answer to ShowAD_JL by itself, so these two results tell the three
  // kinds apart.
  for (HostKind kind : {HostKind::None, HostKind::Development, HostKind::Script}) {
    int heard = 0;
    auto bridge =
        HostBridge::make(kind, {}, [&](const std::string&, const std::vector<std::string>&) { ++heard; });
    bridge->call("ShowAD_JL");
    EXPECT_EQ(bridge->pendingCount(), kind == HostKind::Development ? 1u : 0u);
    EXPECT_EQ(heard, kind == HostKind::Script ? 1 : 0);
  }
}

}  // namespace
}  // namespace engine
