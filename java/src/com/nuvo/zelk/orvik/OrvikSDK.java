package com.nuvo.zelk.orvik;

import com.vexil.stub.Stub;

/**
 * Stand-in for the Orvik aggregation SDK behind the engine's Orvik SDK wrapper. The wrapper
 * names the scene object that receives the answers ({@link #setListenerObject}); messages are
 * named after the listener's operations ("onInitSuccess", "onInitFailed", ...), each with one
 * text (a JSON record, or empty).
 *
 * <p>Settings: "orvik.init" (answer mode, see Stub); "orvik.initResult" ("success", the default,
 * or "failed"); "orvik.initError" (the errMsg of a failed initialisation).
 */
public final class OrvikSDK {
  private OrvikSDK() {}

  private static volatile String listenerObject;

  public static void setListenerObject(String objectName) {
    Stub.record("OrvikSDK.setListenerObject(" + objectName + ")");
    listenerObject = objectName;
  }

  public static void init() {
    Stub.record("OrvikSDK.init()");
    final String target = listenerObject;
    if (target == null) throw new IllegalStateException("OrvikSDK.init before setListenerObject");
    Stub.answer("orvik.init", "OrvikSDK.init", () -> {
      if (Stub.setting("orvik.initResult", "success").equals("failed")) {
        String error = Stub.setting("orvik.initError", "stand-in initialisation failure");
        Stub.send(target, "onInitFailed", "{\"errCode\":-1,\"errMsg\":" + Stub.quote(error) + "}");
      } else {
        Stub.send(target, "onInitSuccess", "");
      }
    });
  }
}
