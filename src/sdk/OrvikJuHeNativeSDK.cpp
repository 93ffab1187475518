/*
 * Starts the Orvik SDK only after the user has accepted the package's privacy agreement. OnCraete
 * awaits Init, which awaits the gate, which in turn awaits the HTTP fetch and the dialog. The
 * dialog and the SDK answer through callbacks that only set flags, and the waiting coroutines poll
 * those flags with platform::until. None of these waits has a time-out.
 */
#include "sdk/OrvikJuHeNativeSDK.h"

#include <boost/json/object.hpp>
#include <chrono>
#include <stdexcept>

#include "framework/CDebug.h"
#include "launcher/base/NativePrivacyAgreementUI.h"
#include "launcher/base/PackageInfo.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Preferences.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequest.h"
#include "sdk/OrvikGameJuHeNativeListener.h"
#include "sdk/OrvikSdkWrapper.h"

namespace {

constexpr std::chrono::seconds kAttemptTimeout{3};
// Counts the repeats after the first attempt: 10 allows 11 attempts, about 33 seconds if each one
// runs into the 3 second limit.
constexpr std::int32_t kRetries = 10;

bool privacyDialogExists() { return static_cast<bool>(NativePrivacyAgreementUI::self); }

}  // namespace

std::shared_ptr<OrvikJuHeNativeSDK> OrvikJuHeNativeSDK::self;

// The acceptance is kept per package: package 12 uses "UserAcceptPrivacy_12", so it does not count
// for package 13.
std::string OrvikJuHeNativeSDK::PrivacyKey(std::int32_t packageId) {
  return "UserAcceptPrivacy_" + std::to_string(packageId);
}

platform::Task<> OrvikJuHeNativeSDK::OnCraete() {
  // The constructor is private, so std::make_shared cannot be used here.
  self = std::shared_ptr<OrvikJuHeNativeSDK>(new OrvikJuHeNativeSDK());
  // The local copy keeps the object alive across the await even if `self` is replaced.
  const std::shared_ptr<OrvikJuHeNativeSDK> bridge = self;
  co_await bridge->Init();
}

platform::Task<> OrvikJuHeNativeSDK::Init() {
  // Needs an owning shared_ptr to exist already, which OnCraete provides. It keeps `this` valid
  // for the lambda polled below.
  const std::shared_ptr<OrvikJuHeNativeSDK> keep = shared_from_this();
  CDEBUG_LOG("OrvikJuHeNativeSDK: InitSDK");
  isTaskFinish = false;

  if (co_await TryShowCustomPrivacy()) {
    platform::SceneObject* object = platform::SceneObject::create(kObjectName);
    auto* listener = object->addComponent<OrvikGameJuHeNativeListener>();
    object->keepAcrossSceneLoads();
    Orvik::OrvikSdkWrapper& wrapper = Orvik::OrvikSdkWrapper::getInstance();
    wrapper.setListener(listener);
    wrapper.init();
    // A strong pointer in the callback would make the listener's persistent object an owner of the
    // bridge.
    const std::weak_ptr<OrvikJuHeNativeSDK> weak = keep;
    listener->onInitFunc = [weak](bool isSuccess, const std::string& msg) {
      if (auto bridge = weak.lock()) bridge->CallInit(isSuccess, msg);
    };
    co_await platform::until([this] { return isTaskFinish; });
    co_return;
  }

  // Reached on a refusal as well as on a failed fetch. The dialog object may not exist yet, and it
  // is dereferenced next.
  co_await platform::until(privacyDialogExists);
  NativePrivacyAgreementUI::self->ShowError("隐私协议", "获取协议内容失败！", [](bool) { platform::Application::quit(); });
}

void OrvikJuHeNativeSDK::CallInit(bool isSuccess, const std::string& msg) {
  if (!isSuccess) platform::Log::write(platform::LogLevel::Error, "Native Init OrvikSDK Failed: " + msg);
  // Set on failure too, otherwise Init would wait for ever; a failed initialisation is logged but
  // does not fail the task.
  isTaskFinish = true;
}

platform::Task<bool> OrvikJuHeNativeSDK::TryShowCustomPrivacy() {
  std::shared_ptr<Game::Package::PackageInfo> info;
  try {
    info = Game::Package::PackageInfo::Create(true);
  } catch (const platform::JsonError&) {
    info = nullptr;
  }
  if (!info) {
    // Neither the key nor the address can be formed: the gate fails like a failed fetch.
    CDEBUG_LOG_ERROR("OrvikJuHeNativeSDK: the app package holds no readable package configuration");
    co_return false;
  }
  // Only the key's presence counts, not its value.
  if (platform::Preferences::hasKey(PrivacyKey(info->PackageID))) co_return true;

  boost::json::object body;
  body["package_no"] = info->PackageID;
  const std::string url = info->WebServer.value_or("") + "/privacy";
  const std::string reply = co_await HttpPostAsync(url, platform::serializeJson(body), kRetries);
  // Compares the text, so a server reply of exactly "Empty" also counts as a failed fetch.
  if (reply == kEmpty) co_return false;
  CDEBUG_LOG("PrivacyAgreementDataStr = " + reply);

  std::optional<PrivacyAgreementData> agreement;
  try {
    agreement = platform::fromJsonStrict<PrivacyAgreementData>(reply);
  } catch (const platform::JsonError&) {
    agreement.reset();
  }
  // The order matters: each optional is tested before it is read. A reply with code 1 is rejected
  // even if it carries data.
  if (!agreement || !agreement->data || agreement->code != 0) co_return false;

  const std::string title = agreement->data->title.value_or("");
  const std::string content = agreement->data->content.value_or("");
  // Shared with the dialog's callback, which may outlive this routine.
  struct Answer {
    // Tells "no answer yet" from a refusal, since `accepted` is false in both cases.
    bool answered = false;
    bool accepted = false;
  };
  const auto answer = std::make_shared<Answer>();

  co_await platform::until(privacyDialogExists);
  NativePrivacyAgreementUI::self->Show(title, content, [answer](bool accepted) {
    answer->answered = true;
    answer->accepted = accepted;
  });
  // The wait's condition holds a plain pointer: the frame's `answer` keeps the state alive, and
  // g++ 12 may destroy a lambda made inside a co_await expression twice.
  const Answer* state = answer.get();
  co_await platform::until([state] { return state->answered; });

  // A refusal stores nothing, so the next start asks again.
  if (answer->accepted) platform::Preferences::setInt(PrivacyKey(info->PackageID), 1);
  co_return answer->accepted;
}

// The strings are taken by value because a coroutine's reference parameters could dangle once it
// is suspended.
platform::Task<std::string> OrvikJuHeNativeSDK::HttpPostAsync(std::string url, std::string jsonBody,
                                                              std::int32_t HttpRequestTimes) {
  CDEBUG_LOG("[Web]Post=>" + url + "\n" + jsonBody);
  // Thrown outside the try block, so an empty body reaches the caller and is not retried.
  if (jsonBody.empty()) throw std::invalid_argument("为空串不允许发送！！！");

  std::string failure;
  try {
    auto request = platform::WebRequest::postJson(url, jsonBody);
    request->setTimeout(kAttemptTimeout);
    request->send();
    co_await request;
    if (request->result() == platform::WebResult::Success) {
      const std::string reply = request->text();
      CDEBUG_LOG("Response: " + reply);
      co_return reply;
    }
    failure = request->error();
  } catch (const std::exception& error) {
    failure = error.what();
  }

  // The retry stands after the try block because C++ forbids co_await inside a catch handler. Each
  // retry is a nested call whose reply passes back through all its callers.
  if (HttpRequestTimes > 0) {
    --HttpRequestTimes;
    CDEBUG_LOG("HttpRequestTimes = " + std::to_string(HttpRequestTimes));
    co_return co_await HttpPostAsync(url, jsonBody, HttpRequestTimes);
  }
  // Only the call with no retries left gets here, so the errors of earlier attempts are not
  // logged.
  CDEBUG_LOG_ERROR(failure);
  CDEBUG_LOG_ERROR("调用接口返回错误:[" + url + "]");
  co_return std::string(kEmpty);
}
