#pragma once
// Throwaway certificates for tests that talk TLS to a local server: a trusted test CA (written to a PEM
// file that a client adds as its extra CA), a second CA that no client trusts, and server certificates
// for 127.0.0.1 and localhost made good, for the wrong host, expired, or by the unknown CA.
#include <filesystem>
#include <string>

namespace trawler::test {

enum class ServerCertificate { Good, WrongHost, Expired, UnknownCa };

struct PemPair {
  std::string certificate;
  std::string privateKey;
};

class TestPki {
 public:
  // Made on first use, once per test process, in a fresh temporary folder removed at exit.
  static const TestPki& instance();

  // The trusted test CA as a PEM file.
  const std::filesystem::path& caFile() const { return caFile_; }
  const PemPair& server(ServerCertificate which) const;

  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;
  ~TestPki();

 private:
  TestPki();

  std::filesystem::path folder_;
  std::filesystem::path caFile_;
  PemPair good_, wrongHost_, expired_, unknownCa_;
};

}  // namespace trawler::test
