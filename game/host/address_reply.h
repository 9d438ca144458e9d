#pragma once
// The IP-lookup service's reply: {"code":0,"data":{"country":...,"province":...,"city":"深圳市","ip":...,
// "server_time":...}}, and the cities the region check restricts.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/json_reader.h"

namespace trawler {

struct AddressData {
  std::string country;
  std::string province;
  std::string city;
  std::string ip;
  std::int64_t server_time = 0;
};

struct AddressResponseBody {
  std::int64_t code = 0;
  AddressData data;
};

// `data.city` must be there as a string. The fields the game does not use may be absent, but one that is
// present must have its type.
engine::JsonResult<AddressResponseBody> readAddressResponse(std::string_view text);

// Exactly "深圳市", "成都市" or "南京市".
bool isRestrictedCity(std::string_view city);

}  // namespace trawler
