/* A program that binds GetTickCount64, which Windows XP lacks: the import
   check must refuse it (e2e.windows_imports.refuses_vista). */
#include <windows.h>

int main(void) {
    return (int)(GetTickCount64() & 1);
}
