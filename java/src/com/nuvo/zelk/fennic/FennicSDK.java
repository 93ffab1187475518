package com.nuvo.zelk.fennic;

import com.vexil.stub.Stub;

/**
 * Stand-in for the Fennic channel SDK. Answers go to the scene object "FennicSDKObj": for each
 * permission asked, "checkPermissionOnNext" and then "checkPermissionGranted" or
 * "checkPermissionDenied"; last "checkPermissionComplete".
 *
 * <p>Settings: "fennic.check" (answer mode, see Stub); "fennic.permission" ("granted", the
 * default, or "denied").
 */
public final class FennicSDK {
  private FennicSDK() {}

  private static final String TARGET = "FennicSDKObj";

  public static void checkPermission(String permissionsJson) {
    Stub.record("FennicSDK.checkPermission(" + permissionsJson + ")");
    Stub.answer("fennic.check", "FennicSDK.checkPermission", () -> {
      boolean granted = !Stub.setting("fennic.permission", "granted").equals("denied");
      Stub.send(TARGET, "checkPermissionOnNext", permissionsJson);
      Stub.send(TARGET, granted ? "checkPermissionGranted" : "checkPermissionDenied", permissionsJson);
      Stub.send(TARGET, "checkPermissionComplete",
          granted ? "{\"granted\":" + permissionsJson + ",\"denied\":[]}"
                  : "{\"granted\":[],\"denied\":" + permissionsJson + "}");
    });
  }
}
