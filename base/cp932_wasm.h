#pragma once
// The WebAssembly build's decoder of Windows' Shift_JIS: the browser's (and
// node's) TextDecoder "shift_jis", which is that code page. Included by
// base/file_text.cpp alone, so that the definitions come with the decoder that
// calls them wherever the engine is linked.
#include <emscripten.h>

// clang-format off
EM_JS(int, nk_cp932_to_utf8, (const char* bytes, int length, char* out, int capacity), {
    let text;
    try {
        text = new TextDecoder('shift_jis', { fatal: true }).decode(HEAPU8.subarray(bytes, bytes + length));
    } catch (e) {
        return -1;
    }
    return stringToUTF8(text, out, capacity);
});
// The character (a BMP code point) of one or two bytes, or -1 when refused.
EM_JS(int, nk_cp932_char, (const char* bytes, int length), {
    let text;
    try {
        text = new TextDecoder('shift_jis', { fatal: true }).decode(HEAPU8.subarray(bytes, bytes + length));
    } catch (e) {
        return -1;
    }
    return text.length === 1 ? text.charCodeAt(0) : -1;
});
// clang-format on
