// The sandbox server's request handling: the first line names the endpoint
// (admin/store/<line>, or a full path when it starts with '/'), the rest is
// the url-encoded form posted to it over loopback.
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "sandbox/Sandbox.h"

namespace {

struct Server {
  arena::sandbox::Sandbox sandbox;
  std::unique_ptr<httplib::Client> client;
  Server() {
    sandbox.SetLog([](const std::string&) {});
    const int port = sandbox.Start(0);
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
  }
};

Server& TheServer() {
  static Server* s = new Server();  // lives for the whole run
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  std::string endpoint = in.substr(0, nl);
  std::string body = nl == std::string::npos ? std::string() : in.substr(nl + 1);
  for (char& c : endpoint)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) c = '_';
  std::string path = !endpoint.empty() && endpoint[0] == '/' ? endpoint : "/admin/store/" + endpoint;
  auto r = TheServer().client->Post(path, body, "application/x-www-form-urlencoded");
  (void)r;
  return 0;
}
