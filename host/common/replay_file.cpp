// The replay file's stream (replay_file.h) on the C library's files, alike on
// Linux and Windows.
#include "host/common/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/common/host_log.h"

namespace {

FILE* file;

int file_write(const void* bytes, uint32_t size) {
    if (!file) return 0;
    // Each block reaches the system as it is written: a killed program keeps it.
    return std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0;
}

uint32_t file_read(void* bytes, uint32_t size) {
    return file ? static_cast<uint32_t>(std::fread(bytes, 1, size, file)) : 0;
}

void file_rewind() {
    if (file) std::rewind(file);
}

void file_report(const char* line) {
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    const char* path = host_log_path();
    if (!path) return;
    FILE* log = std::fopen(path, "a");
    if (!log) return;
    std::fprintf(log, "%s\n", line);
    std::fclose(log);
}

int open_file(const char* path, const char* mode, char* why, unsigned why_size) {
    replay_file_close();
    file = std::fopen(path, mode);
    if (!file) std::snprintf(why, why_size, "%s", std::strerror(errno));
    return file != nullptr;
}

}  // namespace

const HostReplayStream replay_file_stream = {file_write, file_read, file_rewind, file_report};

int replay_file_create(const char* path, char* why, unsigned why_size) {
    return open_file(path, "wb", why, why_size);
}

int replay_file_open(const char* path, char* why, unsigned why_size) {
    return open_file(path, "rb", why, why_size);
}

void replay_file_close() {
    if (file) std::fclose(file);
    file = nullptr;
}
