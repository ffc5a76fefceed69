/* Preloaded into the sanitised end-to-end runs (scripts/test-sanitize): keeps
 * every shared library mapped until the process ends, so that the leak check at
 * exit can still name the library a block came from. Mesa unloads its GL
 * driver when the display closes, which would leave its blocks unnamed. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
