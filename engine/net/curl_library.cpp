/*
 * Opens libcurl at run time, fills a table of function pointers from it and runs its global
 * set-up, all on the first call to curlLibrary. The outcome, good or bad, lives in one static for
 * the rest of the process, so callers share the same table or the same reason for failure.
 */
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace engine::net_detail {
namespace {

// The soname of libcurl's ABI 4 (Debian's libcurl4 packages), the one the headers describe.
constexpr const char* kSoname = "libcurl.so.4";

template <class F>
bool bind(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

// Owns the text of the reason, so the pointer handed out through `why` stays valid after the call.
struct Loaded {
  CurlLibrary lib{};
  bool ok = false;
  std::string why;
};

Loaded load() {
  Loaded r;
  // RTLD_NOW resolves every undefined symbol here, so an incomplete library fails at this check
  // and not in the middle of a request.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    r.why = std::string("libcurl could not be loaded (") + (e ? e : kSoname) + ")";
    return r;
  }
  CurlLibrary& l = r.lib;
  CURLcode (*globalInit)(long) = nullptr;
  curl_version_info_data* (*versionInfo)(CURLversion) = nullptr;
  const bool bound =
      bind(handle, "curl_global_init", globalInit) && bind(handle, "curl_version_info", versionInfo) &&
      bind(handle, "curl_easy_init", l.easyInit) && bind(handle, "curl_easy_cleanup", l.easyCleanup) &&
      bind(handle, "curl_easy_setopt", l.easySetopt) && bind(handle, "curl_easy_getinfo", l.easyGetinfo) &&
      bind(handle, "curl_easy_strerror", l.easyStrerror) && bind(handle, "curl_multi_init", l.multiInit) &&
      bind(handle, "curl_multi_cleanup", l.multiCleanup) &&
      bind(handle, "curl_multi_add_handle", l.multiAddHandle) &&
      bind(handle, "curl_multi_remove_handle", l.multiRemoveHandle) &&
      bind(handle, "curl_multi_perform", l.multiPerform) &&
      bind(handle, "curl_multi_info_read", l.multiInfoRead);
  if (!bound) {
    r.why = std::string(kSoname) + " lacks a function the game calls";
    return r;
  }
  // Must succeed before the table is handed out, since the easy and multi functions rely on this
  // set-up.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    r.why = "libcurl did not start";
    return r;
  }
  const curl_version_info_data* info = versionInfo(CURLVERSION_NOW);
  l.systemCaDirectory = info != nullptr ? info->capath : nullptr;
  r.ok = true;
  return r;
}

}  // namespace

const CurlLibrary* curlLibrary(const char** why) {
  static std::once_flag once;
  static Loaded loaded;
  // A failed load counts as done too: later calls return null with the same reason and don't try
  // again.
  std::call_once(once, [] { loaded = load(); });
  if (!loaded.ok && why) *why = loaded.why.c_str();
  return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace engine::net_detail
