#pragma once
// libcurl, loaded on the first web request instead of at program start: a run that makes no request maps
// neither libcurl nor its TLS and protocol libraries, and pays nothing for their global set-up.
#include <curl/curl.h>

namespace engine::net_detail {

struct CurlLibrary {
  CURL* (*easyInit)();
  void (*easyCleanup)(CURL*);
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  const char* (*easyStrerror)(CURLcode);
  CURLM* (*multiInit)();
  CURLMcode (*multiCleanup)(CURLM*);
  CURLMcode (*multiAddHandle)(CURLM*, CURL*);
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
  CURLMcode (*multiPerform)(CURLM*, int*);
  CURLMsg* (*multiInfoRead)(CURLM*, int*);
  // The directory of hashed certificates this libcurl trusts by default (Debian: the system store).
  const char* systemCaDirectory = nullptr;
};

// Loads and sets up libcurl once per process; null, with the reason in `why`, when it cannot. The library
// stays loaded until the process exits (its global clean-up must not run while a client may be alive).
const CurlLibrary* curlLibrary(const char** why);

}  // namespace engine::net_detail
