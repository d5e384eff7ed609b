#pragma once
// The structure-aware mode of the fuzz targets: besides libFuzzer's own byte
// mutations, now and then nest a fragment of the input inside itself or repeat
// it many times, so that inputs reach the depth and size limits, which single
// byte changes would take far too long to build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

inline std::size_t nestOrRepeat(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                unsigned seed) {
    std::minstd_rand rng(seed);
    if (size < 2 || rng() % 4 != 0) return LLVMFuzzerMutate(data, size, maxSize);
    // A fragment [b, e) of the input: repeat it, or put the text around it
    // around itself again (open + ... + close, nested k times).
    const std::size_t b = rng() % size;
    const std::size_t e = b + 1 + rng() % std::min<std::size_t>(size - b, 64);
    const std::size_t k = 2 + rng() % 2000;
    std::string out(reinterpret_cast<const char*>(data), b);
    const std::string frag(reinterpret_cast<const char*>(data) + b, e - b);
    const std::string rest(reinterpret_cast<const char*>(data) + e, size - e);
    if (rng() % 2 == 0) {
        for (std::size_t i = 0; i < k && out.size() + frag.size() + rest.size() <= maxSize; ++i)
            out += frag;
        out += rest;
    } else {
        const std::size_t half = frag.size() / 2;
        const std::string open = frag.substr(0, half), close = frag.substr(half);
        std::size_t n = 0;
        while (n < k && out.size() + (n + 1) * frag.size() + rest.size() <= maxSize) ++n;
        for (std::size_t i = 0; i < n; ++i) out += open;
        for (std::size_t i = 0; i < n; ++i) out += close;
        out += rest;
    }
    const std::size_t len = std::min(out.size(), maxSize);
    std::memcpy(data, out.data(), len);
    return len;
}

#define NKALO_NESTING_MUTATOR                                                            \
    extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, \
                                                   std::size_t maxSize, unsigned seed) { \
        return nestOrRepeat(data, size, maxSize, seed);                                  \
    }
