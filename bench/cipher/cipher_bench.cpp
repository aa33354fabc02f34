// The save cipher against two implementations of the published XXTEA
// algorithm (Wheeler and Needham's corrected block TEA) with the same framing:
// a trailing length word, a key fixed to 16 bytes, little-endian words. The
// reference packs words byte by byte into vectors; the C-style peer works in
// the one output buffer. Before anything is timed all must give the same bytes.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/summary.h"
#include "game/data/rz_encrypt.h"

namespace {

using escape::Bytes;
using escape::RZEncrypt;

// --- The reference, written as the published algorithm reads -------------------------------

namespace reference {

// Encipher adds this to sum once per round and Decipher takes it off again, so both depend on the
// same value.
constexpr std::uint32_t kDelta = 0x9E3779B9u;

// Packs bytes into words, lowest byte first, with zeros in the unused top bytes. The five bytes 01
// 02 03 04 05 become 0x04030201 and 0x00000005, and with includeLength a third word holding 5.
std::vector<std::uint32_t> ToWords(const Bytes& data, bool includeLength) {
    size_t n = (data.size() + 3) / 4;
    std::vector<std::uint32_t> v(includeLength ? n + 1 : n, 0);
    for (size_t i = 0; i < data.size(); ++i) v[i / 4] |= static_cast<std::uint32_t>(data[i]) << ((i % 4) * 8);
    if (includeLength) v[n] = static_cast<std::uint32_t>(data.size());
    return v;
}

// Unpacks words and, with includeLength, cuts the result to the length in the last word.
std::optional<Bytes> ToBytes(const std::vector<std::uint32_t>& v, bool includeLength) {
    size_t n = v.size() * 4;
    if (includeLength) {
        if (v.empty()) return std::nullopt;
        size_t m = v.back();
        // The length must leave 4 to 7 bytes for itself and the padding: of 12 bytes, lengths 5 to
        // 8 pass. The additions stand on the left because n - 7 would wrap for a single word,
        // where n is 4.
        if (m + 7 < n || m + 4 > n) return std::nullopt;
        n = m;
    }
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(v[i / 4] >> ((i % 4) * 8));
    return out;
}

// Keys shorter than 16 bytes are filled with zeros and longer ones cut, so the result is always
// four words, which the index (p & 3) ^ e in MX needs.
std::vector<std::uint32_t> FixKey(const Bytes& key) {
    Bytes k(16, 0);
    for (size_t i = 0; i < key.size() && i < 16; ++i) k[i] = key[i];
    return ToWords(k, false);
}

// Reads z, y, sum, k, p and e from the function that uses it, so those names and their values at
// that moment matter. For p = 5 and e = 2 the key word is k[(5 & 3) ^ 2], that is k[3].
#define MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))

// Changes v in place. Each word is mixed with its neighbours, z before it and y after it, with the
// ends joined into a ring; fewer than two words are left as they are.
void Encipher(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (n < 2) return;
    std::uint32_t z = v[n - 1], y, sum = 0, e, p;
    // Short inputs get more rounds: 2 words get 32, 5 words get 16, and from 53 words on the
    // division gives 0 and 6 remain.
    std::uint32_t q = 6 + 52 / n;
    while (q-- > 0) {
        sum += kDelta;
        e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; p++) {
            y = v[p + 1];
            // z takes the word's new value, so every change feeds into the next word.
            z = v[p] += MX;
        }
        // The last word's right neighbour is word 0, already changed in this round. MX also needs
        // p, which the loop has left at n - 1.
        y = v[0];
        z = v[n - 1] += MX;
    }
}

// Undoes Encipher by running rounds and words backwards. sum starts at the value Encipher ended
// with and reaches 0 exactly after q rounds, since kDelta is odd and q is at most 32.
void Decipher(std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& k) {
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (n < 2) return;
    std::uint32_t z, y = v[0], e, p;
    std::uint32_t q = 6 + 52 / n;
    std::uint32_t sum = q * kDelta;
    while (sum != 0) {
        e = (sum >> 2) & 3;
        for (p = n - 1; p > 0; p--) {
            z = v[p - 1];
            y = v[p] -= MX;
        }
        // Word 0 was enciphered first in the round, while the last word still had its earlier
        // value; the loop has just restored that value. p is 0 here, as MX needs.
        z = v[n - 1];
        y = v[0] -= MX;
        sum -= kDelta;
    }
}

#undef MX

// Empty input stays empty, with no length word. Otherwise 16 bytes make 4 data words plus the
// length, so 20 bytes come out. ToBytes without a length cannot fail, which permits the
// dereference.
Bytes Encrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return data;
    std::vector<std::uint32_t> v = ToWords(data, true);
    Encipher(v, FixKey(key));
    return *ToBytes(v, false);
}

// Returns nullopt when the deciphered last word is no possible length for this many words, as a
// wrong key will usually cause. Input that is not a multiple of 4 bytes is filled up with zeros by
// ToWords.
std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return data;
    std::vector<std::uint32_t> v = ToWords(data, false);
    Decipher(v, FixKey(key));
    return ToBytes(v, true);
}

}  // namespace reference

// --- The C-style peer: the algorithm as plain C code holds it ---------------------------------
//
// The data is copied into the output buffer with memcpy and enciphered there,
// the key is four words on the stack; the one allocation is the output. Word
// loads and stores go through memcpy, the portable C idiom for reading words
// out of a byte buffer (a plain load on little-endian machines).

namespace cstyle {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

// Get and Put copy words in native order, while the reference builds them lowest byte first. The
// two give equal bytes only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the C-style peer reads words in the machine's order");

// The index is widened before the multiplication, because 4 * i in 32 bits would wrap from i =
// 2^30 on.
inline std::uint32_t Get(const std::uint8_t* v, std::uint32_t i) {
    std::uint32_t w;
    std::memcpy(&w, v + 4 * static_cast<size_t>(i), 4);
    return w;
}

inline void Put(std::uint8_t* v, std::uint32_t i, std::uint32_t w) {
    std::memcpy(v + 4 * static_cast<size_t>(i), &w, 4);
}

// Copies at most 16 bytes over a zeroed buffer, giving the same padding and cutting as the
// reference's FixKey.
void FixKey(const Bytes& key, std::uint32_t k[4]) {
    std::uint8_t fixed[16] = {0};
    std::memcpy(fixed, key.data(), key.size() < 16 ? key.size() : 16);
    std::memcpy(k, fixed, 16);
}

#define MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))

// v points to n words stored as bytes, changed in place. Rounds never fall below 6, so the
// do-while can test its counter at the end.
void Encipher(std::uint8_t* v, std::uint32_t n, const std::uint32_t k[4]) {
    if (n < 2) return;
    std::uint32_t y, z = Get(v, n - 1), sum = 0, p, e;
    std::uint32_t rounds = 6 + 52 / n;
    do {
        sum += kDelta;
        e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; p++) {
            y = Get(v, p + 1);
            // MX still sees the old z, the previous word, because the right side is evaluated
            // before z is overwritten.
            z = Get(v, p) + MX;
            Put(v, p, z);
        }
        y = Get(v, 0);
        z = Get(v, n - 1) + MX;
        Put(v, n - 1, z);
    } while (--rounds);
}

// Counts the rounds down instead of waiting for sum to reach 0 as the reference does; the number
// of rounds is the same.
void Decipher(std::uint8_t* v, std::uint32_t n, const std::uint32_t k[4]) {
    if (n < 2) return;
    std::uint32_t y = Get(v, 0), z, p, e;
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = rounds * kDelta;
    do {
        e = (sum >> 2) & 3;
        for (p = n - 1; p > 0; p--) {
            z = Get(v, p - 1);
            y = Get(v, p) - MX;
            Put(v, p, y);
        }
        // p has come down to 0, and the last word has already been deciphered in this round.
        z = Get(v, n - 1);
        y = Get(v, 0) - MX;
        Put(v, 0, y);
        sum -= kDelta;
    } while (--rounds);
}

#undef MX

Bytes Encrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return {};
    std::uint32_t k[4];
    FixKey(key, k);
    const size_t n = data.size();
    // One more word than the data fills, for the length: 5 bytes need 2 + 1 words, so out has 12
    // bytes, with data in 0 to 4, padding in 5 to 7 and the length in 8 to 11.
    const size_t words = (n + 3) / 4 + 1;
    Bytes out(words * 4);
    std::memcpy(out.data(), data.data(), n);
    Put(out.data(), static_cast<std::uint32_t>(words - 1), static_cast<std::uint32_t>(n));
    Encipher(out.data(), static_cast<std::uint32_t>(words), k);
    return out;
}

std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key) {
    if (data.empty()) return Bytes{};
    // The length word cannot frame more (and the word count stays in range).
    if (data.size() > 0xFFFFFFFCu) return std::nullopt;
    std::uint32_t k[4];
    FixKey(key, k);
    const size_t words = (data.size() + 3) / 4;
    Bytes out(words * 4);
    std::memcpy(out.data(), data.data(), data.size());
    Decipher(out.data(), static_cast<std::uint32_t>(words), k);
    const size_t whole = words * 4;
    const size_t m = Get(out.data(), static_cast<std::uint32_t>(words - 1));
    // The same window as in the reference's ToBytes. A single word is not deciphered at all and
    // passes only if it is 0.
    if (m + 7 < whole || m + 4 > whole) return std::nullopt;
    // Drops the padding and the length word by shrinking in place, so no second buffer is needed.
    out.resize(m);
    return out;
}

}  // namespace cstyle

// --- The measurements ------------------------------------------------------------------------

constexpr std::int64_t kSizes[] = {16, 64, 256, 1 << 10, 4 << 10, 16 << 10, 1 << 20};

// Built on the first call and then returned by reference, so the timed loops do not pay for making
// the key.
const Bytes& Key() {
    static const Bytes key = escape::ToBytes("com.rz.escape");
    return key;
}

// The seed is fixed, so equal sizes give equal bytes and all the benchmarks work on the input that
// Agree compared. The byte comes from bits 16 to 23, since the low bits of such a generator repeat
// after short periods.
Bytes Plain(size_t n) {
    Bytes b(n);
    std::uint32_t s = 12345;
    for (auto& c : b) {
        s = s * 1103515245u + 12345u;
        c = static_cast<std::uint8_t>(s >> 16);
    }
    return b;
}

// Every implementation must agree with the others before any is timed.
bool Agree(size_t n, std::string& why) {
    Bytes plain = Plain(n);
    Bytes ours = RZEncrypt::Encrypt(plain, Key());
    Bytes theirs = reference::Encrypt(plain, Key());
    Bytes plainC = cstyle::Encrypt(plain, Key());
    // Both are compared with the reference, which makes all three equal to each other.
    if (ours != theirs || plainC != theirs) {
        why = "enciphered bytes differ at " + std::to_string(n) + " B";
        return false;
    }
    auto back = RZEncrypt::Decrypt(ours, Key());
    auto refBack = reference::Decrypt(theirs, Key());
    auto cBack = cstyle::Decrypt(theirs, Key());
    if (!back || !refBack || !cBack || *back != plain || *refBack != plain || *cBack != plain) {
        why = "deciphered bytes differ at " + std::to_string(n) + " B";
        return false;
    }
    return true;
}

// Counts the plain bytes for encrypting and decrypting alike, without padding or length word, so
// both throughputs have the same base.
void Report(benchmark::State& state, size_t n) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}

// Runs Agree at this size outside the timed loop, so a disagreement skips the benchmark with the
// reason instead of giving a time.
void EncryptOurs(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    std::string why;
    if (!Agree(n, why)) return state.SkipWithError(why.c_str());
    Bytes plain = Plain(n);
    // DoNotOptimize keeps the compiler from dropping a result nobody reads. Creating and freeing
    // the returned value is part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(RZEncrypt::Encrypt(plain, Key()));
    Report(state, n);
}

void EncryptReference(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Bytes plain = Plain(n);
    for (auto _ : state) benchmark::DoNotOptimize(reference::Encrypt(plain, Key()));
    Report(state, n);
}

void EncryptCStyle(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Bytes plain = Plain(n);
    for (auto _ : state) benchmark::DoNotOptimize(cstyle::Encrypt(plain, Key()));
    Report(state, n);
}

void DecryptOurs(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    std::string why;
    if (!Agree(n, why)) return state.SkipWithError(why.c_str());
    // Sealed once before timing; Agree has just shown that the peers produce these same bytes.
    Bytes sealed = RZEncrypt::Encrypt(Plain(n), Key());
    for (auto _ : state) benchmark::DoNotOptimize(RZEncrypt::Decrypt(sealed, Key()));
    Report(state, n);
}

void DecryptReference(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Bytes sealed = reference::Encrypt(Plain(n), Key());
    for (auto _ : state) benchmark::DoNotOptimize(reference::Decrypt(sealed, Key()));
    Report(state, n);
}

void DecryptCStyle(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Bytes sealed = cstyle::Encrypt(Plain(n), Key());
    for (auto _ : state) benchmark::DoNotOptimize(cstyle::Decrypt(sealed, Key()));
    Report(state, n);
}

// Shifts drop any remainder, which suits kSizes because its larger entries are whole KB or MB:
// 4096 becomes "4 KB".
std::string SizeName(std::int64_t n) {
    if (n >= (1 << 20)) return std::to_string(n >> 20) + " MB";
    if (n >= (1 << 10)) return std::to_string(n >> 10) + " KB";
    return std::to_string(n) + " B";
}

// Finds each result by a name such as "Encrypt/RZEncrypt/16", so the parts joined here must match
// the names registered in main and the sizes in kSizes.
void Summarise(const escape::bench::Results& r) {
    using namespace escape::bench;
    PrintHeading("Cipher: RZEncrypt speed-up (peer time / RZEncrypt time; [lowest .. highest] over the repetitions)");
    for (const char* op : {"Encrypt", "Decrypt"}) {
        for (std::int64_t n : kSizes) {
            std::string arg = "/";
            arg += std::to_string(n);
            std::string oursName = std::string(op) + "/RZEncrypt" + arg;
            std::string refName = std::string(op) + "/reference" + arg;
            std::string cName = std::string(op) + "/C-style" + arg;
            double ours = r.Ns(oursName);
            // For example 1024 bytes in 512 ns are 2 bytes per ns, which is 2000 MB/s.
            double mbps = static_cast<double>(n) / ours * 1e3;  // bytes per ns -> MB/s
            std::string label = std::string(op) + " " + SizeName(n);
            PrintFigure(label + ": RZEncrypt", ours, "ns", r.NsRange(oursName));
            PrintFigure(label + ": C-style peer", r.Ns(cName), "ns", r.NsRange(cName));
            PrintFigure(label + ": RZEncrypt throughput", mbps, "MB/s");
            // Peer time over own time, so 2 means RZEncrypt takes half as long.
            double overRef = r.Ns(refName) / ours;
            Range overRefSpread = Ratio(r.NsRange(refName), r.NsRange(oursName));
            // Against the reference, 16 and 64 B have the target 1.2 and 4 KB upwards 1.0, while
            // 256 B and 1 KB are printed without one. The C-style peer below has a target at every
            // size.
            if (n <= 64 || n >= 4096)
                PrintTarget(label + ": over the reference", overRef, "x", false, n <= 64 ? 1.2 : 1.0, overRefSpread);
            else
                PrintFigure(label + ": over the reference", overRef, "x", overRefSpread);
            PrintTarget(label + ": over the C-style peer", r.Ns(cName) / ours, "x", false, n <= 64 ? 1.2 : 1.0,
                        Ratio(r.NsRange(cName), r.NsRange(oursName)));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Each Arg becomes the size that range(0) returns and the "/16" style ending of the
    // benchmark's name, which Summarise looks up.
    auto sizes = [](benchmark::internal::Benchmark* b) {
        for (std::int64_t n : kSizes) b->Arg(n);
    };
    using escape::bench::WithSpread;
    WithSpread(benchmark::RegisterBenchmark("Encrypt/RZEncrypt", EncryptOurs))->Apply(sizes);
    WithSpread(benchmark::RegisterBenchmark("Encrypt/C-style", EncryptCStyle))->Apply(sizes);
    WithSpread(benchmark::RegisterBenchmark("Encrypt/reference", EncryptReference))->Apply(sizes);
    WithSpread(benchmark::RegisterBenchmark("Decrypt/RZEncrypt", DecryptOurs))->Apply(sizes);
    WithSpread(benchmark::RegisterBenchmark("Decrypt/C-style", DecryptCStyle))->Apply(sizes);
    WithSpread(benchmark::RegisterBenchmark("Decrypt/reference", DecryptReference))->Apply(sizes);
    return escape::bench::RunAndSummarise(argc, argv, Summarise);
}
