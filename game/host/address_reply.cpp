/*
 * Turns the text of a location reply into an AddressResponseBody and tests a city name against the
 * restricted ones. Reading stops at the first failure, so a caller gets a complete body or an
 * error, not a partly filled one.
 */
#include "game/host/address_reply.h"

#include <nlohmann/json.hpp>

#include "game/host/json_optional.h"

namespace trawler {

engine::JsonResult<AddressResponseBody> readAddressResponse(std::string_view text) {
  using Result = engine::JsonResult<AddressResponseBody>;
  auto root = engine::parseJson(text);
  if (!root) return Result::failure(root.error());
  const nlohmann::json& j = root.value();

  AddressResponseBody body;
  // Read apart from the optional fields because its failure also passes on the missing flag, which
  // theirs does not.
  auto city = engine::readString(j, "data.city");
  if (!city) return Result::failure(city.error(), city.missing());
  body.data.city = city.value();

  std::string error;
  // The chain stops at the first field that fails, so error describes that one.
  if (!readOptional(engine::readInt(j, "code"), body.code, error) ||
      !readOptional(engine::readString(j, "data.country"), body.data.country, error) ||
      !readOptional(engine::readString(j, "data.province"), body.data.province, error) ||
      !readOptional(engine::readString(j, "data.ip"), body.data.ip, error) ||
      !readOptional(engine::readInt(j, "data.server_time"), body.data.server_time, error))
    return Result::failure(error);
  return Result::success(std::move(body));
}

bool isRestrictedCity(std::string_view city) {
  return city == "深圳市" || city == "成都市" || city == "南京市";
}

}  // namespace trawler
