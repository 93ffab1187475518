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

string(LENGTH "${VEXIL_MODULE_KEY}" _key_len)
if(NOT _key_len EQUAL 16)
  message(FATAL_ERROR "VEXIL_MODULE_KEY must be 16 bytes")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/PlatformSettings.h.in ${PROJECT_BINARY_DIR}/generated/platform/PlatformSettings.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${PROJECT_BINARY_DIR}/generated/vexil/BuildSettings.h @ONLY)
