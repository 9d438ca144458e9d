#pragma once
// The bridge to the host application that embeds the game.
//
// Game to host: a call by method name with no argument or with three strings. The game waits for no
// result and never hears of a failure: no host, no such method, an exception inside the host are all
// swallowed here, so play goes on as if the call had been made.
//
// Host to game: the host names a scene object, an operation and one string. The call back is queued and
// delivered between frames on the main thread (deliverPending), as a message by name to the active object
// of that name. deliver() may be called from any thread, since a real host answers from its own.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class HostBridge;

// One host behind the bridge. call() may throw; the bridge catches everything.
class HostApplication {
 public:
  virtual ~HostApplication() = default;
  // `args` is empty or holds three strings. `bridge` takes the host's answers (HostBridge::deliver).
  virtual void call(const std::string& method, const std::vector<std::string>& args, HostBridge& bridge) = 0;
};

enum class HostKind {
  None,         // every call ignored: a desktop build without a host plays on
  Development,  // logs each call, answers a rewarded video at once and the visibility requests from settings
  Script,       // reports each call to a listener (the headless trace); the script delivers the answers
};

// The development host's answers to the four visibility requests; "-1" hides the control.
struct DevHostAnswers {
  std::string policy = "1";           // "SetPolicy"
  std::string email = "1";            // "SetEmail"
  std::string accountDeletion = "1";  // "SetZhuXiao"
  std::string moreGames = "1";        // "SetMoreGame"
};

class HostBridge {
 public:
  using CallListener = std::function<void(const std::string& method, const std::vector<std::string>& args)>;

  explicit HostBridge(std::unique_ptr<HostApplication> host);
  ~HostBridge();
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  static std::unique_ptr<HostBridge> none();
  static std::unique_ptr<HostBridge> development(DevHostAnswers answers = {});
  // Without a listener each call is logged instead.
  static std::unique_ptr<HostBridge> script(CallListener listener);
  static std::unique_ptr<HostBridge> make(HostKind kind, DevHostAnswers answers = {},
                                          CallListener listener = {});

  // Game to host. Never throws.
  void call(std::string_view method) noexcept;
  void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) noexcept;

  // Host to game: queues `operation` with `argument` for the active object named `objectName`.
  void deliver(std::string objectName, std::string operation, std::string argument);
  // Sends the call backs queued so far, in order; those queued meanwhile wait for the next time. A call
  // back whose object is not there is logged and dropped. Returns how many reached an object.
  std::size_t deliverPending(World& world);
  std::size_t pendingCount() const;

 private:
  struct CallBack {
    std::string object;
    std::string operation;
    std::string argument;
  };
  void invoke(std::string_view method, std::vector<std::string> args) noexcept;

  std::unique_ptr<HostApplication> host_;
  mutable std::mutex mutex_;
  std::deque<CallBack> queue_;
};

}  // namespace engine
