/*
 * Drives the Kalvo SDK through static Java calls and turns its messages into awaitable results.
 * Init sets up the listener, starts the SDK and polls isTaskFinish, which CallInitComplete sets;
 * OnLogin opens the dialog and returns a task that CallLoginComplete fulfils. Submitting role data
 * and paying send their JSON and return no result. Calls outside Init go through Sdk, which throws
 * until Init has made the Java class.
 */
#include "sdk/KalvoSDK_NativeAPI.h"

#include "framework/CDebug.h"
#include "platform/core/SceneObject.h"

std::shared_ptr<KalvoSDK_NativeAPI> KalvoSDK_NativeAPI::self;

platform::Task<> KalvoSDK_NativeAPI::OnCreate() {
  self = std::shared_ptr<KalvoSDK_NativeAPI>(new KalvoSDK_NativeAPI());
  const std::shared_ptr<KalvoSDK_NativeAPI> bridge = self;
  co_await bridge->Init();
}

platform::Task<> KalvoSDK_NativeAPI::Init() {
  const std::shared_ptr<KalvoSDK_NativeAPI> keep = shared_from_this();
  CDEBUG_LOG("KalvoSDK_NativeAPI: OnInit");
  // Both are reset before the SDK starts, so a completion that arrives during the call is not
  // overwritten.
  isTaskFinish = false;
  m_initFailure = nullptr;

  platform::SceneObject* object = platform::SceneObject::create(kObjectName);
  listener = object->addComponent<KalvoNativeListener>();
  object->keepAcrossSceneLoads();

  // Both actions are in place before the SDK is called, so every message finds its action.
  const std::weak_ptr<KalvoSDK_NativeAPI> weak = keep;
  // The actions hold the bridge weakly: the listener does not keep it alive, and a message after
  // its end does nothing.
  listener->onInitCompleteFunc = [weak] {
    if (auto bridge = weak.lock()) bridge->CallInitComplete();
  };
  listener->onLoginDialogFunc = [weak](const KalvoNativeListener::LoginMsg& msg) {
    if (auto bridge = weak.lock()) bridge->CallLoginComplete(msg);
  };

  m_kalvosdk.emplace(kJavaClass);
  m_kalvosdk->callStatic("intSDK");

  co_await platform::until([this] { return isTaskFinish; });
  // The failure happened inside a message handler, so it is stored there and raised here, where
  // the caller awaiting Init can catch it.
  if (m_initFailure) std::rethrow_exception(m_initFailure);
}

void KalvoSDK_NativeAPI::CallInitComplete() {
  try {
    platform::JavaClass& sdk = Sdk();
    sdk.callStatic("setLogoutListener");
    sdk.callStatic("showIconAfterLogin", true);
    sdk.callStatic("setInitLocation", std::int32_t{1});
  } catch (const platform::JavaError&) {
    // The initialisation ends with the failure (Init raises it).
    m_initFailure = std::current_exception();
  }
  // Set on the failure path too, because Init's wait ends only through this flag.
  isTaskFinish = true;
}

platform::Task<KalvoSDK_NativeAPI::LoginResult> KalvoSDK_NativeAPI::OnLogin() {
  isNative = true;
  task_login.emplace();
  const platform::Task<LoginResult> pending = task_login->task();
  try {
    Sdk().callStatic("openLoginDialog");
  } catch (const platform::JavaError&) {
    // A failed Java call reaches the caller through the task, just like a login outcome, instead
    // of being thrown out of OnLogin.
    task_login->setException(std::current_exception());
  }
  return pending;
}

void KalvoSDK_NativeAPI::CallLoginComplete(const KalvoNativeListener::LoginMsg& msg) {
  using Msg = KalvoNativeListener::LoginMsg;
  LoginResult result;
  switch (msg.status) {
    case Msg::SUCCESS:
      if (msg.loginInfo) {
        result.success = true;
        result.umid = msg.loginInfo->umid;
        result.token = msg.loginInfo->token;
        break;
      }
      // A success without its account (ReadLoginMsg already passes it on as a FAIL) is one.
      [[fallthrough]];
    case Msg::FAIL:
      CDEBUG_LOG("CallLoginDialog: 登录失败");
      result.errorMsg = "登录失败";
      break;
    case Msg::CANCEL:
      CDEBUG_LOG("CallLoginDialog: 取消登录");
      result.errorMsg = "取消登录";
      break;
    case Msg::SWITCH_ACCOUNT_AND_RESTART:
      CDEBUG_LOG("CallLoginDialog: 切换/重新登录");
      result.errorMsg = "切换/重新登录";
      break;
    default:
      // Keeps an unlisted status visible to the caller: 2004 gives "code: 2004".
      result.errorMsg = "code: " + std::to_string(msg.status);
      break;
  }
  // Without an earlier OnLogin there is no task to fulfil, and the outcome is dropped.
  if (!isNative || !task_login) return;
  task_login->setResult(std::move(result));
}

// Unlike in OnLogin, a JavaError leaves this method and OnPay directly, so their callers have to
// handle it.
void KalvoSDK_NativeAPI::OnSubmitGameRoleData(const std::string& role_json) {
  Sdk().callStatic("submitGameRoleData", role_json);
}

void KalvoSDK_NativeAPI::OnPay(const std::string& orderJson) { Sdk().callStatic("openPaymentDialog", orderJson); }

platform::JavaClass& KalvoSDK_NativeAPI::Sdk() {
  if (!m_kalvosdk) throw platform::JavaError(std::string("the Java class ") + kJavaClass + " is not available");
  return *m_kalvosdk;
}
