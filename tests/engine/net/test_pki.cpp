/*
 * Builds a small certificate tree with OpenSSL the first time the shared instance is asked for:
 * two self-signed CAs, three server certificates signed by the first and one by the second. Each
 * server certificate gets a fresh key and is kept in memory as PEM text; the first CA's
 * certificate goes to disk, where a client can read it by path. The CA keys last no longer than
 * the constructor, so nothing can be signed later. A failed check there throws out of instance(),
 * and the next call starts again.
 */
#include "engine/net/test_pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace trawler::test {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

constexpr long kDay = 24 * 60 * 60;
constexpr const char* kGoodNames = "DNS:localhost,IP:127.0.0.1";

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation failed");
  return key;
}

// The context lets OpenSSL work out values such as "hash" and "keyid" from the keys of the subject
// and issuer. X509_add_ext stores a copy, so the extension made here still has to be freed.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "bad extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

struct CertSpec {
  const char* commonName;
  bool isCa = false;
  const char* altNames = nullptr;  // leaf only
  // The start lies a day back so that a small clock difference cannot make a new certificate look
  // not yet valid.
  long notBefore = -kDay;          // seconds from now
  long notAfter = 30 * kDay;
};

// Signs `key`'s certificate with issuerKey; a null issuer makes it self-signed.
Cert makeCert(const CertSpec& want, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey) {
  // Shared by all calls so that no issuer repeats a serial number: the two CAs get 1 and 2, the
  // server certificates 3 to 6.
  static long serial = 1;
  Cert cert(X509_new());
  check(cert != nullptr, "out of memory");
  X509* c = cert.get();
  // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  X509_gmtime_adj(X509_getm_notBefore(c), want.notBefore);
  X509_gmtime_adj(X509_getm_notAfter(c), want.notAfter);
  // Must come before the extensions, because the subject key identifier is a hash of this key.
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(want.commonName), -1, -1, 0);
  X509* signer = issuer != nullptr ? issuer : c;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  // The order matters for a self-signed certificate: the authority identifier added next is taken
  // from the signer's subject identifier, and there the signer is this certificate.
  addExtension(c, signer, NID_subject_key_identifier, "hash");
  addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
  if (want.isCa) {
    addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
    addExtension(c, signer, NID_ext_key_usage, "serverAuth");
    addExtension(c, signer, NID_subject_alt_name, want.altNames);
  }
  // Signing comes last because the signature covers all the fields set above. Success returns the
  // signature's length, hence "> 0" and not "== 1".
  check(X509_sign(c, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
  return cert;
}

// The pointer leads into the BIO's own buffer, which has no terminating zero, so the text is
// copied by length while the BIO is alive.
std::string readBio(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string certPem(X509* cert) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  check(PEM_write_bio_X509(bio.get(), cert) == 1, "PEM write failed");
  return readBio(bio.get());
}

std::string keyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  // With no cipher given, the key is written unencrypted and loads without a password.
  check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "PEM write failed");
  return readBio(bio.get());
}

PemPair leaf(const CertSpec& want, X509* ca, EVP_PKEY* caKey) {
  Key key = newKey();
  Cert cert = makeCert(want, key.get(), ca, caKey);
  return {certPem(cert.get()), keyPem(key.get())};
}

}  // namespace

const TestPki& TestPki::instance() {
  static TestPki pki;
  return pki;
}

TestPki::TestPki() {
  std::string pattern = (std::filesystem::temp_directory_path() / "trawler-pki-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
  check(mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
  folder_ = pattern;

  Key caKey = newKey();
  Cert ca = makeCert({.commonName = "Trawler Test CA", .isCa = true}, caKey.get(), nullptr, nullptr);
  Key otherKey = newKey();
  Cert other = makeCert({.commonName = "Unknown Test CA", .isCa = true}, otherKey.get(), nullptr, nullptr);

  good_ = leaf({.commonName = "localhost", .altNames = kGoodNames}, ca.get(), caKey.get());
  wrongHost_ = leaf({.commonName = "wrong.invalid", .altNames = "DNS:wrong.invalid"}, ca.get(), caKey.get());
  // Valid from ten days ago until yesterday, with good names and the trusted CA, so the date is
  // the one thing wrong.
  expired_ =
      leaf({.commonName = "localhost", .altNames = kGoodNames, .notBefore = -10 * kDay, .notAfter = -kDay},
           ca.get(), caKey.get());
  unknownCa_ = leaf({.commonName = "localhost", .altNames = kGoodNames}, other.get(), otherKey.get());

  caFile_ = folder_ / "test-ca.pem";
  // The temporary stream is closed at the end of this statement, so the file is complete before a
  // client can ask for it.
  std::ofstream(caFile_) << certPem(ca.get());
}

TestPki::~TestPki() {
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

const PemPair& TestPki::server(ServerCertificate which) const {
  switch (which) {
    case ServerCertificate::WrongHost:
      return wrongHost_;
    case ServerCertificate::Expired:
      return expired_;
    case ServerCertificate::UnknownCa:
      return unknownCa_;
    // Leaves the switch for the shared return below; with no default label, a compiler can warn
    // when a new enumerator is not handled.
    case ServerCertificate::Good:
      break;
  }
  return good_;
}

}  // namespace trawler::test
