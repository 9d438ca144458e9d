// The IP-lookup reply: any body must read as a reply with a city or fail with a reason, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/host/address_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto reply = trawler::readAddressResponse(text);
  if (reply) {
    (void)trawler::isRestrictedCity(reply.value().data.city);
  } else if (reply.error().empty()) {
    std::abort();  // a refusal must say why
  }
  return 0;
}
