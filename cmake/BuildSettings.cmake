# Build settings: addresses and keys that differ per build, never literals in code.
set(VEXIL_LOGIN_SERVER_IP "10.0.0.1" CACHE STRING "Default login server address on the root object")
set(VEXIL_TEST_SERVER "http://127.0.0.1:8080" CACHE STRING "Download root the update settings default to")
# 16 ASCII bytes: the key the hot-update modules are encrypted with. Set per release build.
set(VEXIL_MODULE_KEY "VexilModuleKey16" CACHE STRING "AES-128 key of the stored hot-update modules")
set(VEXIL_CJK_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font for the native screens")
set(VEXIL_APP_VERSION "1.0.0" CACHE STRING "The app's version text")
set(VEXIL_HOT_REMOTE_IP "http://192.168.0.10:80" CACHE STRING "Private-network address the downloaded code's HotPlatform.remoteIP names")
set(VEXIL_DEFAULT_JDK "/usr/lib/jvm/default-java" CACHE PATH "JDK whose libjvm the Java bridge loads when JAVA_HOME is not set")
set(VEXIL_JAVA_CLASSPATH "${PROJECT_BINARY_DIR}/lib/vexil-sdk.jar" CACHE STRING "Class path of the Java VM (the SDK classes); VEXIL_JAVA_CLASSPATH in the environment overrides it")
set(VEXIL_PRODUCT_NAME "Vexil Launcher" CACHE STRING "The app's product name")
set(VEXIL_APP_IDENTIFIER "com.vexil.launcher" CACHE STRING "The app's package identifier")
set(VEXIL_COMPANY_NAME "Vexil" CACHE STRING "The app's company name")
# Web requests (platform): when a transfer counts as dead (a connection failure), and how large a
# body held in memory may grow.
set(VEXIL_NET_CONNECT_TIMEOUT_MS 15000 CACHE STRING "Longest connection set-up of a web request, in ms")
set(VEXIL_NET_LOW_SPEED_BYTES 1 CACHE STRING "A web request under this many bytes a second ...")
set(VEXIL_NET_LOW_SPEED_SECONDS 30 CACHE STRING "... for this many seconds is ended as dead")
set(VEXIL_MEMORY_BODY_LIMIT_MB 64 CACHE STRING "Largest body held in memory: a manifest or a reply, in MiB")
# The system's bodies.
set(VEXIL_MODULE_BODY_LIMIT_MB 512 CACHE STRING "Largest hot-update module body, in MiB")
# A bundle body may pass its manifest Size: up to FACTOR x Size + SLACK MiB, then it is refused.
set(VEXIL_BUNDLE_BODY_FACTOR 2 CACHE STRING "Bundle body bound: this many times the manifest Size ...")
set(VEXIL_BUNDLE_BODY_SLACK_MB 16 CACHE STRING "... plus this many MiB")
# The update flow: bundle requests in flight at once (1: strictly one after the other), and how
# many finished bundles may wait for the frame thread beyond them.
set(VEXIL_FLOW_IN_FLIGHT 8 CACHE STRING "Bundle requests of the update flow in flight at once")
set(VEXIL_FLOW_READ_AHEAD 64 CACHE STRING "Finished bundles that may wait for the frame thread")

string(LENGTH "${VEXIL_MODULE_KEY}" _key_len)
if(NOT _key_len EQUAL 16)
  message(FATAL_ERROR "VEXIL_MODULE_KEY must be 16 bytes")
endif()
if(VEXIL_FLOW_IN_FLIGHT LESS 1)
  message(FATAL_ERROR "VEXIL_FLOW_IN_FLIGHT must be at least 1")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/PlatformSettings.h.in ${PROJECT_BINARY_DIR}/generated/platform/PlatformSettings.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${PROJECT_BINARY_DIR}/generated/vexil/BuildSettings.h @ONLY)
