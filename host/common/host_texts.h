// The fixed texts both hosts share: names, renderer tags and failure texts.
#pragma once

constexpr const char* HOST_WINDOW_CLASS = "Kooll2021";
constexpr const char* HOST_WINDOW_TITLE = "Kooll";
constexpr const char* HOST_LOG_FILE = "koollwgl.log";
constexpr const char* HOST_ERROR_CAPTION = "Error";

// Shown in the title screen's version line; each program picks its own.
constexpr const char* HOST_TAG_NATIVE_GL = "native-gl";
constexpr const char* HOST_TAG_GLIDE = "glide";
// Shown in the title screen's prompt.
constexpr const char* HOST_START_KEY = "SPACE";

// Fatal start-up failures, as shown in the box and the log.
constexpr const char* HOST_FAIL_REGISTER_CLASS = "Failed to register window class";
constexpr const char* HOST_FAIL_CREATE_WINDOW = "Failed to create window";
constexpr const char* HOST_FAIL_GET_DC = "Could not get DC";
constexpr const char* HOST_FAIL_CHOOSE_FORMAT = "Could not find suitable pixel format";
constexpr const char* HOST_FAIL_SET_FORMAT = "Could not set pixel format";
constexpr const char* HOST_FAIL_CREATE_CONTEXT = "Could not create GL context";
constexpr const char* HOST_FAIL_MAKE_CURRENT = "Could not make GL context current";
