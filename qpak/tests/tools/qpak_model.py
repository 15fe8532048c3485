#!/usr/bin/env python3
"""Plain model of the qpak stream used as an oracle by the tests.

    qpak_model.py compress IN OUT   pack the bytes of IN into OUT
    qpak_model.py expand IN OUT     unpack the stream IN into OUT
    qpak_model.py batch DIR         for every DIR/NAME.raw write DIR/NAME.model
                                    (packed), for every DIR/NAME.qpak write
                                    DIR/NAME.back (unpacked)

The compressor follows the match search step by step (a ring of 256 token
start positions per byte value, newest first, ties keep the newer, distance
below 65535, a copy ends before the current position) without any shortcut,
so that it checks the optimised library byte for byte.
"""
import struct
import sys

RING = 256


def find(src, n, p, rings, heads, counts):
    b = src[p]
    ring, cnt, head = rings[b], counts[b], heads[b]
    best, best_c = 0, None
    for k in range(cnt):
        idx = (cnt - 1 - k) if cnt < RING else (head - 1 - k) % RING
        c = ring[idx]
        if p - c >= 65535:
            break
        j = 1
        while True:
            if c + j >= p:
                length = j - 1
                break
            if p + j == n:
                length = j
                break
            if src[c + j] != src[p + j]:
                length = j
                break
            j += 1
        if length > best:
            best, best_c = length, c
        if best >= 255:
            break
    if cnt < RING:
        ring.append(p)
        counts[b] = cnt + 1
    else:
        ring[head] = p
        heads[b] = (head + 1) % RING
    if best >= 5:
        return best, p - best_c
    return 0, 0


def compress(src):
    n = len(src)
    rings = [[] for _ in range(256)]
    heads = [0] * 256
    counts = [0] * 256
    out = bytearray(struct.pack('<i', n))
    i = 0
    while i < n:
        length, dist = find(src, n, i, rings, heads, counts)
        if length >= 5:
            length = min(length, 255)
            out += bytes([0, length]) + struct.pack('<H', dist)
            i += length
        elif src[i] == 0:
            out += b'\0\0'
            i += 1
        else:
            out.append(src[i])
            i += 1
    return bytes(out)


def expand(stream):
    total = struct.unpack('<i', stream[:4])[0]
    out = bytearray()
    pos = 4
    while pos < len(stream):
        c = stream[pos]
        if c:
            out.append(c)
            pos += 1
        elif stream[pos + 1] == 0:
            out.append(0)
            pos += 2
        else:
            length = stream[pos + 1]
            dist = struct.unpack('<H', stream[pos + 2:pos + 4])[0]
            start = len(out) - dist
            for j in range(length):
                out.append(out[start + j])
            pos += 4
    if len(out) != total:
        raise SystemExit('length %d differs from header %d' % (len(out), total))
    return bytes(out)


def batch(folder):
    import os
    for name in sorted(os.listdir(folder)):
        base, ext = os.path.splitext(name)
        if ext not in ('.raw', '.qpak'):
            continue
        with open(os.path.join(folder, name), 'rb') as f:
            data = f.read()
        if ext == '.raw':
            result, out = compress(data), base + '.model'
        else:
            result, out = expand(data), base + '.back'
        with open(os.path.join(folder, out), 'wb') as f:
            f.write(result)


def main():
    if sys.argv[1] == 'batch':
        batch(sys.argv[2])
        return
    mode, src_path, dst_path = sys.argv[1:4]
    with open(src_path, 'rb') as f:
        data = f.read()
    result = compress(data) if mode == 'compress' else expand(data)
    with open(dst_path, 'wb') as f:
        f.write(result)


if __name__ == '__main__':
    main()
