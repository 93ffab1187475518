package com.nuvo.zelk.kalvo;

import com.vexil.stub.Stub;

/**
 * Stand-in for the Kalvo channel SDK. Answers go to the scene object "KalvoSDKObj".
 *
 * <p>Settings: "kalvo.init", "kalvo.login", "kalvo.role", "kalvo.pay" (answer modes, see Stub);
 * "kalvo.loginStatus" (default 2000); "kalvo.loginText" (the whole login message, as given).
 */
public final class DabroSDK {
  private DabroSDK() {}

  private static final String TARGET = "KalvoSDKObj";

  public static void intSDK() {
    Stub.record("DabroSDK.intSDK()");
    Stub.answer("kalvo.init", "DabroSDK.intSDK", () -> Stub.send(TARGET, "onInitComplete", "{\"code\":0}"));
  }

  public static void setLogoutListener() {
    Stub.record("DabroSDK.setLogoutListener()");
  }

  public static void showIconAfterLogin(boolean show) {
    Stub.record("DabroSDK.showIconAfterLogin(" + show + ")");
  }

  public static void setInitLocation(int location) {
    Stub.record("DabroSDK.setInitLocation(" + location + ")");
  }

  public static void openLoginDialog() {
    Stub.record("DabroSDK.openLoginDialog()");
    Stub.answer("kalvo.login", "DabroSDK.openLoginDialog",
        () -> Stub.send(TARGET, "onLoginDialogCallback", loginMessage()));
  }

  public static void submitGameRoleData(String roleJson) {
    Stub.record("DabroSDK.submitGameRoleData(" + roleJson + ")");
    Stub.answer("kalvo.role", "DabroSDK.submitGameRoleData",
        () -> Stub.send(TARGET, "onSubmitGameRoleResult", "{\"code\":0}"));
  }

  public static void openPaymentDialog(String orderJson) {
    Stub.record("DabroSDK.openPaymentDialog(" + orderJson + ")");
    Stub.answer("kalvo.pay", "DabroSDK.openPaymentDialog", () -> {
      Stub.send(TARGET, "onPaymentCallback", "{\"code\":0}");
      Stub.send(TARGET, "onServerPayCallback", "{\"code\":0}");
    });
  }

  private static String loginMessage() {
    String text = Stub.setting("kalvo.loginText", null);
    if (text != null) return text;
    int status = Integer.parseInt(Stub.setting("kalvo.loginStatus", "2000"));
    if (status != 2000) return "{\"status\":" + status + "}";
    return "{\"status\":2000,\"loginInfo\":{\"umid\":" + Stub.quote(Stub.setting("kalvo.umid", "kalvo-umid-0001"))
        + ",\"userName\":\"stand-in\",\"nickName\":\"Stand-in player\",\"token\":"
        + Stub.quote(Stub.setting("kalvo.token", "KT-5d41402abc4b2a76b9719d911017c592")) + "}}";
  }
}
