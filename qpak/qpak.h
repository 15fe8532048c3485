/*
 * qpak: packing and unpacking of byte buffers (shared library libqpak.so).
 *
 * Packed stream, all numbers little-endian:
 *   Int32  length in bytes of the unpacked data
 *   tokens until the end of the stream (no end marker, no checksum):
 *     1..255        literal: this byte is the next output byte
 *     00 00         one output byte of value 0
 *     00 L D(UInt16) copy L (1..255) bytes from D bytes back in the output
 * The compressor emits back-references only with 5 <= L <= 255, D <= 65534
 * and L < D.
 *
 * Every function returns a status (0 success, negative failure) unless noted.
 * The functions keep no state between calls and may be called from any thread,
 * except the window variants, which must run on the thread of the running Qt
 * Widgets application (they process its events while they work).
 */
#ifndef QPAK_QPAK_H
#define QPAK_QPAK_H

#include <stdint.h>

#if defined(_WIN32)
#define QPAK_API __declspec(dllexport)
#else
#define QPAK_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status values. */
#define QPAK_OK 0
#define QPAK_ERR_SMALL (-1)   /* destination buffer too small */
#define QPAK_ERR_CANCEL (-2)  /* cancelled by the progress callback or the cancel button */
#define QPAK_ERR_PARAM (-3)   /* bad parameter block request or bad argument */
#define QPAK_ERR_WINDOW (-4)  /* the progress window could not be created */
#define QPAK_ERR_DAMAGED (-5) /* the packed stream is damaged */
#define QPAK_ERR_MEMORY (-6)  /* working memory could not be allocated */

/* Value returned by QPAK_GetVersion. */
#define QPAK_VERSION_NUMBER 66147
/* Room a QPAK_GetVersion buffer must provide (the banner with its NUL is shorter). */
#define QPAK_VERSION_MAX 128

/* Modes of QPAK_InitCWindow. */
#define QPAK_MODE_COMPRESS 0
#define QPAK_MODE_EXPAND 1

/* Bits of QPAK_CWINDOW.flags. */
#define QPAK_FLAG_HIDE_CANCEL 1   /* hide the cancel button */
#define QPAK_FLAG_DISABLE_OWNER 2 /* disable the owner window while the operation runs */

/* Bit of QPAK_CWINDOW.cancel set when the cancel button is pressed. */
#define QPAK_CANCEL_PRESSED 1

/*
 * Progress callback: called with the bytes done so far and the total; any
 * non-zero result cancels the operation, which then returns QPAK_ERR_CANCEL.
 */
typedef int32_t (*QPAK_PROGRESS)(int32_t done, int32_t total, void* user);

/*
 * Progress parameter block of the window variants, filled by
 * QPAK_InitCWindow and owned by the caller.  The handles are pointer sized,
 * so the block is sizeof(QPAK_CWINDOW) bytes (80 on a 32-bit system).
 */
typedef struct QPAK_CWINDOW {
    int32_t size;        /* sizeof(QPAK_CWINDOW) */
    void* owner;         /* owner window: a QWidget*, or NULL for none */
    void* dialog;        /* the progress dialog (a QDialog*) while a window variant runs */
    int32_t flags;       /* QPAK_FLAG_*, default QPAK_FLAG_DISABLE_OWNER */
    char caption[40];    /* caption of the progress window, NUL-terminated UTF-8 */
    int32_t reserved[2]; /* 0 */
    int32_t done;        /* bytes done so far */
    int32_t total;       /* total bytes */
    int32_t permille;    /* last per-mille value drawn */
    int32_t cancel;      /* QPAK_CANCEL_PRESSED when the cancel button was pressed */
} QPAK_CWINDOW;

/*
 * Writes the NUL-terminated banner "QPAK Version 0.12c ..." into buffer
 * (which must hold QPAK_VERSION_MAX bytes) when buffer is not NULL.
 * Returns QPAK_VERSION_NUMBER either way.
 */
QPAK_API int32_t QPAK_GetVersion(char* buffer);

/*
 * Packs source_length bytes of source into destination (capacity
 * destination_capacity bytes).  On success stores the stream's total length,
 * header included, in *out_length and returns QPAK_OK.  The stream never fills
 * the destination completely: a stream of exactly destination_capacity bytes
 * fails with QPAK_ERR_SMALL (the destination then holds a partial stream and
 * *out_length is not set).  callback may be NULL.
 */
QPAK_API int32_t QPAK_Compress(const void* source, int32_t source_length, void* destination,
                               int32_t destination_capacity, int32_t* out_length, QPAK_PROGRESS callback, void* user);

/* The unpacked length held in the first four bytes of a stream (0 for NULL). */
QPAK_API int32_t QPAK_GetExpandSize(const void* stream);

/*
 * Unpacks stream_length bytes of stream into destination, which must hold at
 * least QPAK_GetExpandSize(stream) bytes.  Returns QPAK_OK, QPAK_ERR_CANCEL, or
 * QPAK_ERR_DAMAGED when a token would write past the unpacked length, reach
 * before the start of the output or is cut off at the end of the stream, or
 * when the tokens produce fewer bytes than the header announces.  Nothing is
 * ever written outside the unpacked length.
 */
QPAK_API int32_t QPAK_Expand(const void* stream, int32_t stream_length, void* destination, QPAK_PROGRESS callback,
                             void* user);

/*
 * QPAK_Expand for a destination of known capacity: returns QPAK_ERR_SMALL,
 * writing nothing, when the unpacked length exceeds destination_capacity.
 */
QPAK_API int32_t QPAK_ExpandChecked(const void* stream, int32_t stream_length, void* destination,
                                    int32_t destination_capacity);

/*
 * Fills a progress parameter block for mode QPAK_MODE_COMPRESS or
 * QPAK_MODE_EXPAND.  Returns QPAK_ERR_PARAM, leaving the block untouched,
 * unless block_size is sizeof(QPAK_CWINDOW) and the mode is one of the two.
 */
QPAK_API int32_t QPAK_InitCWindow(QPAK_CWINDOW* block, int32_t block_size, void* owner_window, int32_t mode);

/*
 * QPAK_Compress and QPAK_Expand with a progress window over the block's owner
 * window.  They need a running Qt Widgets application on the calling thread
 * and return QPAK_ERR_WINDOW when there is none.
 */
QPAK_API int32_t QPAK_CompressWindow(const void* source, int32_t source_length, void* destination,
                                     int32_t destination_capacity, int32_t* out_length, QPAK_CWINDOW* block);
QPAK_API int32_t QPAK_ExpandWindow(const void* stream, int32_t stream_length, void* destination, QPAK_CWINDOW* block);

#ifdef __cplusplus
}
#endif

#endif /* QPAK_QPAK_H */
