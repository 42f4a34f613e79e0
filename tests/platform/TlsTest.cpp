// TLS verification of the real transport against a loopback HTTPS server
// whose certificate a test authority signed.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/Services.h"
#include "tests/support/TempDir.h"

using namespace platform;

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// Builds a small certificate authority and two server certificates at run time, then fetches a
// page over HTTPS to see which of them CurlTransport accepts. SetUp writes the PEM files into a
// temporary folder. Fetch starts a server with one of the certificates, sends a single GET with
// the given authority file and shuts everything down again. The keys and certificates are held by
// smart pointers that call OpenSSL's free functions.
Key NewKey() { return Key(EVP_EC_gen("P-256"), &EVP_PKEY_free); }

// A certificate for `name` (an authority when `issuer` is null) with the
// subject alternative names `san`, e.g. "IP:127.0.0.1".
Cert NewCert(EVP_PKEY* key, const char* name, const char* san, X509* issuer, EVP_PKEY* issuerKey) {
  Cert c(X509_new(), &X509_free);
  // The field counts from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(c.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.get()), issuer ? 2 : 1);
  // Valid from an hour ago to an hour ahead, so small clock differences do not matter.
  X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c.get()), 3600);
  X509_set_pubkey(c.get(), key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(c.get()), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  // Without an issuer the certificate names itself, which together with signing by its own key
  // makes it a self-signed root.
  X509_set_issuer_name(c.get(), issuer ? X509_get_subject_name(issuer) : X509_get_subject_name(c.get()));
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer ? issuer : c.get(), c.get(), nullptr, nullptr, 0);
  auto add = [&](int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(c.get(), ext, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
  };
  add(NID_basic_constraints, issuer ? "critical,CA:FALSE" : "critical,CA:TRUE");
  add(NID_key_usage, issuer ? "critical,digitalSignature" : "critical,keyCertSign,cRLSign");
  if (san) add(NID_subject_alt_name, san);
  X509_sign(c.get(), issuerKey ? issuerKey : key, EVP_sha256());
  return c;
}

// Either part may be null and is then left out, so certificate and key can go to separate files.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (cert) PEM_write_X509(f, cert);
  if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
}

struct Tls : ::testing::Test {
  // Declared before caFile, whose initializer uses it.
  platform_test::TempDir dir;
  std::string caFile = dir / "ca.pem";

  void SetUp() override {
    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), "Arena Test Authority", nullptr, nullptr, nullptr);
    WritePem(caFile, ca.get(), nullptr);
    // One server certificate for 127.0.0.1, one for another host name.
    for (auto [file, san] : {std::pair{"loopback", "IP:127.0.0.1"}, std::pair{"other", "DNS:other.test"}}) {
      Key key = NewKey();
      Cert cert = NewCert(key.get(), file, san, ca.get(), caKey.get());
      WritePem(dir / (std::string(file) + ".crt"), cert.get(), nullptr);
      WritePem(dir / (std::string(file) + ".key"), nullptr, key.get());
    }
  }

  // One GET through a fresh transport to a server with the named certificate.
  WebResult Fetch(const std::string& cert, const std::string& caBundle) {
    httplib::SSLServer srv((dir / (cert + ".crt")).c_str(), (dir / (cert + ".key")).c_str());
    srv.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    const int port = srv.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { srv.listen_after_bind(); });
    while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    WebResult result;
    {
      // This scope ends the engine and its transport before the server is stopped.
      engine::Engine e;
      HttpSettings s;
      s.caBundle = caBundle;
      auto* web = e.AddServiceAs<WebTransport>(std::make_unique<CurlTransport>(s));
      engine::Future<WebResult> f = web->Send({"GET", "https://127.0.0.1:" + std::to_string(port) + "/hello", {}, {}});
      // Drives the transfer directly for up to 10 seconds instead of stepping frames; the future
      // may still be open afterwards, hence the check before reading it.
      static_cast<CurlTransport*>(web)->Drain(10);
      if (f.ready()) result = f.await_resume();
      else result = WebResult::NetworkError("no answer in 10 s");
    }
    srv.stop();
    serving.join();
    return result;
  }
};

}  // namespace

TEST_F(Tls, ThePeerAndItsNameAreVerified) {
  // The system's trust store does not know the test authority.
  WebResult untrusted = Fetch("loopback", "");
  EXPECT_TRUE(untrusted.isNetworkError);
  // The flag alone proves little, since Fetch also reports its own time-out as a network error;
  // the text ties the failure to the certificate.
  EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
  // Trusted authority, but the certificate names another host.
  WebResult wrongName = Fetch("other", caFile);
  EXPECT_TRUE(wrongName.isNetworkError);
  // The message names the host that was asked for, which the certificate for other.test does not
  // cover.
  EXPECT_NE(wrongName.error.find("127.0.0.1"), std::string::npos) << wrongName.error;
  // Trusted authority and the right name.
  WebResult good = Fetch("loopback", caFile);
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.text, "hello");
}
