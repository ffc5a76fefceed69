// The fixed texts every host shares: names and the host's failure texts.
#pragma once

constexpr const char* HOST_WINDOW_CLASS = "Kooll2021";
constexpr const char* HOST_WINDOW_TITLE = "Kooll";
constexpr const char* HOST_LOG_FILE = "koollwgl.log";
constexpr const char* HOST_ERROR_CAPTION = "Error";

// Shown in the title screen's prompt.
constexpr const char* HOST_START_KEY = "SPACE";

// Fatal start-up failures, as shown in the box and the log.
constexpr const char* HOST_FAIL_REGISTER_CLASS = "Failed to register window class";
constexpr const char* HOST_FAIL_CREATE_WINDOW = "Failed to create window";
