/* The qpak interface used from plain C: the header compiles as C and the
 * library's exports pack and unpack the worked example. */
#include "qpak/qpak.h"

#include <stdio.h>
#include <string.h>

/* Adds up failed checks over the whole run: check() prints and goes on, and main turns the total
   into the exit status. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* The user pointer must point at an int. Returning 0 lets the packing go on. */
static int32_t count_calls(int32_t done, int32_t total, void* user) {
    (void)done;
    (void)total;
    ++*(int*)user;
    return 0;
}

int main(void) {
    /* The length 12 with its low byte first, six literals, a copy of 5 bytes from distance 6 and a
       last literal: 4 + 6 + 4 + 1 = 15 bytes. */
    static const unsigned char expected[] = {0x0c, 0, 0, 0, 'A', 'A', 'A', 'A', 'A', 'A', 0, 5, 6, 0, 'A'};
    unsigned char src[12];
    unsigned char packed[64];
    unsigned char back[12];
    char banner[QPAK_VERSION_MAX];
    int32_t len = 0;
    int calls = 0;
    QPAK_CWINDOW block;

    memset(src, 'A', sizeof src);
    check(QPAK_GetVersion(banner) == 66147, "version number");
    check(strncmp(banner, "QPAK Version 0.12c ", 19) == 0, "banner");
    check(QPAK_Compress(src, 12, packed, sizeof packed, &len, count_calls, &calls) == QPAK_OK, "compress");
    check(len == 15 && memcmp(packed, expected, 15) == 0, "worked example bytes");
    /* One call at the start of each of the eight tokens (six literals, the copy, the last literal)
       and one final call. */
    check(calls == 9, "progress calls while packing");
    check(QPAK_GetExpandSize(packed) == 12, "expand size");
    check(QPAK_Expand(packed, len, back, NULL, NULL) == QPAK_OK && memcmp(back, src, 12) == 0, "expand");
    check(QPAK_ExpandChecked(packed, len, back, 11) == QPAK_ERR_SMALL, "checked expand refuses a small buffer");
    /* Without its last literal the stream yields only 11 of the 12 bytes its header announces. */
    check(QPAK_ExpandChecked(packed, len - 1, back, 12) == QPAK_ERR_DAMAGED, "checked expand of a cut stream");
    check(QPAK_InitCWindow(&block, (int32_t)sizeof block, NULL, 2) == QPAK_ERR_PARAM, "mode 2");
    check(QPAK_InitCWindow(&block, (int32_t)sizeof block, NULL, QPAK_MODE_COMPRESS) == QPAK_OK, "init block");
    /* Without a Qt application there is no progress window. */
    check(QPAK_CompressWindow(src, 12, packed, sizeof packed, &len, &block) == QPAK_ERR_WINDOW, "no window");
    check(QPAK_ExpandWindow(packed, 15, back, &block) == QPAK_ERR_WINDOW, "no window for expand");
    if (failures == 0) printf("qpak C interface: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
