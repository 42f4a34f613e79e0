#include "app/SandboxPaymentPage.h"

#include <memory>
#include <string>

#include "platform/http/Web.h"
#include "platform/json/JSON.h"

namespace arena {

namespace {

// Runs the page's flow as a task; the object lives across scene loads and the
// task ends with the page (closing it or opening another stops it).
class PaymentPageRunner : public engine::Component {
 public:
  SandboxPaymentWebView* view = nullptr;  // a service: lives as long as the engine

  engine::Task Pay(std::string url, std::string origin, double delay) {
    platform::RequestOptions secret;
    secret.secret = true;  // the page address carries the login token
    auto page = co_await platform::Web().Get(url + "&format=json", secret);
    if (!page.ok()) co_return;
    auto order = platform::JSON::Parse(page.text);
    if (order["status"].Value() != "pending") {
      if (view) view->Deliver(origin, page.text);  // a refusal carries its message at once
      co_return;
    }
    co_await engine::WaitForSeconds(delay);
    std::string callback = url.substr(0, url.find('?'));
    callback = callback.substr(0, callback.rfind('/') + 1) + "callback";
    platform::Form verdict;
    verdict.AddField("order_id", order["order_id"].Value());
    verdict.AddField("result", "success");
    verdict.AddField("format", "json");
    auto result = co_await platform::Web().Post(callback, std::move(verdict), secret);
    if (!result.ok()) co_return;
    if (view) view->Deliver(origin, result.text);
  }
};

engine::Ref<engine::GameObject> g_runner;

}  // namespace

void SandboxPaymentWebView::DidOpen() {
  engine::GameObject* go = g_runner.get();
  if (!go) {
    go = engine::GameObject::New("SandboxPaymentPage");
    go->AddComponent<PaymentPageRunner>();
    engine::DontDestroyOnLoad(go);
    g_runner = go;
  }
  auto* runner = go->GetComponent<PaymentPageRunner>();
  runner->StopAllTasks();
  runner->view = this;
  runner->StartTask(runner->Pay(pageUrl(), pageOrigin(), payDelay));
}

void SandboxPaymentWebView::DidClose() {
  if (auto* go = g_runner.get()) go->GetComponent<PaymentPageRunner>()->StopAllTasks();
}

void InstallSandboxPaymentWebView(engine::Engine& engine) {
  engine.AddServiceAs<platform::WebView>(std::make_unique<SandboxPaymentWebView>());
}

}  // namespace arena
